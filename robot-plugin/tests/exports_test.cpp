// What the robot manager finds in the library before it creates anything.
#include <cstring>
#include <string>

#include "robot-plugin/tests/host_harness.h"

namespace robotplugin::testing {
namespace {

// The pointers are only compared with null and never called, so void* serves for functions of
// different signatures.
TEST(PluginExports, TheHostFindsEveryEntryPointByName) {
  const PluginLibrary library;
  // Has to be an ASSERT: with glibc a null handle means RTLD_DEFAULT, and dlsym would then search
  // the test program and its global libraries instead of the plug-in.
  ASSERT_TRUE(library.loaded()) << ::dlerror();
  for (const char* name : {"NERO_PLUGIN_GetPluginName", "NERO_PLUGIN_GetVersion",
                           "NERO_PLUGIN_GetInterfaceVersion", "NERO_PLUGIN_GetPluginType",
                           "NERO_PLUGIN_SetVendorInformations", "nerorobodriver_createdriver",
                           "nerorobodriver_configuredriver", "nerorobodriverV2_createdriver",
                           "nerorobodriverV2_configuredriver", "nerorobodriver_firmwarecheck"})
    EXPECT_NE(library.entry<void*>(name), nullptr) << name;
  // Nothing else is offered: no interface-version setter, and none of the code linked in.
  for (const char* name : {"NERO_PLUGIN_SetInterfaceVersion",
                           "_ZN8platform3bus11sendMessageESt17basic_string_viewIcSt11char_"
                           "traitsIcEEiNSt6chrono8durationIlSt5ratioILl1ELl1000EEEE"})
    EXPECT_EQ(library.entry<void*>(name), nullptr) << name;
}

TEST(PluginExports, NameVersionAndTypeAreFixed) {
  const PluginLibrary library;
  ASSERT_TRUE(library.loaded()) << ::dlerror();
  // Copies the returned C string into a std::string, so that EXPECT_EQ compares characters and not
  // two addresses.
  const auto text = [&](const char* name) {
    return std::string(library.entry<NeroPluginTextFn>(name)());
  };
  const auto number = [&](const char* name) { return library.entry<NeroPluginNumberFn>(name)(); };

  // The plug-in's name has no trailing spaces; the window title its steps look for has two.
  EXPECT_EQ(text("NERO_PLUGIN_GetPluginName"), "Mirabant Controller");
  EXPECT_EQ(std::string(framework::ControllerWindowTitle), "Mirabant Controller  ");
  EXPECT_EQ(text("NERO_PLUGIN_GetPluginType"), "NeroCDRobo");
  EXPECT_EQ(number("NERO_PLUGIN_GetVersion"), 65536);
  EXPECT_EQ(number("NERO_PLUGIN_GetInterfaceVersion"), 5);

  // No result is looked at: the test passes this step when both calls return, the one with a
  // pointer and the one with null.
  const int vendor = 42;
  library.entry<NeroPluginSetVendorFn>("NERO_PLUGIN_SetVendorInformations")(&vendor);
  library.entry<NeroPluginSetVendorFn>("NERO_PLUGIN_SetVendorInformations")(nullptr);
}

TEST(PluginExports, FirmwareCheckGivesItsTextOnlyForAPortInOrder) {
  const PluginLibrary library;
  ASSERT_TRUE(library.loaded()) << ::dlerror();
  const auto firmwareCheck = library.entry<RoboFirmwareCheckFn>("nerorobodriver_firmwarecheck");
  CallLog log;
  FakePort inOrder(log, 0);
  FakePort busy(log, 3);
  const struct {
    const char* name;
    robohost::HostPort* port;
    bool hasText;
  } cases[] = {{"port in order", &inOrder, true},
               {"port not in order", &busy, false},
               {"no port", nullptr, false}};
  for (const auto& c : cases) {
    // The check belongs to the caller, here the unique_ptr, which deletes it at the end of each
    // round.
    const std::unique_ptr<robohost::CNeroRoboFirmwareCheck> check(firmwareCheck(c.port));
    ASSERT_NE(check, nullptr) << c.name;
    // Asks twice, so that the second round meets whatever the first did to its text: it must read
    // "Mirabant  1.0" again although the first copy was filled with x. Without a text both rounds
    // must give null.
    for (int call = 0; call < 2; ++call) {
      char* text = const_cast<char*>(check->GetFirmwareText());
      if (!c.hasText) {
        EXPECT_EQ(text, nullptr) << c.name;
        continue;
      }
      ASSERT_NE(text, nullptr) << c.name;
      EXPECT_STREQ(text, "Mirabant  1.0") << c.name;
      // Each call hands out a fresh copy: what a caller did to the last one does not show.
      std::memset(text, 'x', std::strlen(text));
    }
    EXPECT_EQ(check->Reserved5(), 0) << c.name;
  }
  // GetFirmwareText was called four times on the two checks with a port, yet only two status
  // questions may be logged: a check asks its port once, however often its text is fetched.
  EXPECT_EQ(log.take(), (std::vector<std::string>{"port status", "port status"}));
}

TEST(PluginExports, FirmwareAndPrinterNamesAreRecognisedExactly) {
  const PluginLibrary library;
  ASSERT_TRUE(library.loaded()) << ::dlerror();
  const std::unique_ptr<robohost::CNeroRoboFirmwareCheck> check(
      library.entry<RoboFirmwareCheckFn>("nerorobodriver_firmwarecheck")(nullptr));
  const struct {
    const char* text;
    int firmware;
    int printer;
  } cases[] = {
      {"Mirabant  1.0", 1, 0},
      {"Mirabant 1.0", 0, 0},  // one space instead of two
      {"mirabant  1.0", 0, 0},
      {"Mirabant  1.0 ", 0, 0},
      {"Mirabant Robo Printer", 0, 1},
      {"Mirabant Robo Printer2", 0, 0},
      {"", 0, 0},
      {nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    // Building a std::string from a null pointer is undefined, so the null case gets a printable
    // label; the check itself still receives the null.
    const std::string shown = c.text ? c.text : "<null>";
    EXPECT_EQ(check->IsKnownFirmware(c.text), c.firmware) << shown;
    EXPECT_EQ(check->IsKnownPrinter(c.text), c.printer) << shown;
  }
}

}  // namespace
}  // namespace robotplugin::testing
