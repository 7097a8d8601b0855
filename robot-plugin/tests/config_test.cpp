// The configuration dialog the plug-in builds with the host's dialog services.
#include <map>
#include <string>

#include "robot-plugin/tests/host_harness.h"

namespace robotplugin::testing {
namespace {

using Log = std::vector<std::string>;

// Logs each Enable under the key the box was added with, so "enable Parallelize 0" shows which box
// was switched and to what.
class FakeControl final : public robohost::HostControl {
 public:
  FakeControl(CallLog& log, std::string key) : log_(log), key_(std::move(key)) {}
  void Enable(int on) override { log_.add("enable " + key_ + " " + std::to_string(on)); }

 private:
  CallLog& log_;
  std::string key_;
};

class FakeButtonRow final : public robohost::HostButtonRow {
 public:
  explicit FakeButtonRow(CallLog& log) : log_(log) {}
  // All five arguments go into one entry in call order: width 100, flags 0, style 3, key OK,
  // caption OK reads "button 100 0 3 OK OK".
  void AddButton(int width, int flags, int style, const char* key, const char* caption) override {
    log_.add("button " + std::to_string(width) + " " + std::to_string(flags) + " " +
             std::to_string(style) + " " + key + " " + caption);
  }

 private:
  CallLog& log_;
};

/// What the user does while the dialog runs: set a stored value (optional) and fire a key.
struct UserAction {
  std::string key;
  // Goes straight into the settings map and not through WriteValue, so every "write" entry in a
  // log comes from the plug-in and not from the played user.
  std::optional<std::pair<std::string, int>> setting;
};

// Needed ahead of its definition because the two fakes refer to each other: the dialog keeps a
// reference to the configuration, which holds the dialog by value.
class FakeConfiguration;

class FakeUserDialog final : public robohost::HostUserDialog {
 public:
  FakeUserDialog(CallLog& log, FakeConfiguration& host) : log_(log), host_(host), row_(log) {}
  bool givesRow = true;

  robohost::HostControl* AddCheckBox(int before, const char* key, const char* caption,
                                     int after) override {
    log_.add("check box " + std::to_string(before) + " " + key + " " + caption + " " +
             std::to_string(after));
    // The vector holds pointers, so a control handed out earlier keeps its address when a later
    // box makes the vector grow. Boxes of earlier runs stay in it until the dialog is destroyed.
    return &boxes_.emplace_back(std::make_unique<FakeControl>(log_, key)).operator*();
  }
  robohost::HostButtonRow* AddButtonRow(int kind) override {
    log_.add("button row " + std::to_string(kind));
    return givesRow ? &row_ : nullptr;
  }
  void Run() override;
  void Close() override {
    log_.add("close");
    // Only raises a flag. The event handler that called Close() runs to its end first, and Run()
    // then stops before its next action.
    closed_ = true;
  }
  // Deletes nothing: the dialog is a member of FakeConfiguration and serves the next configure()
  // call again.
  void Release(int value) override { log_.add("release dialog " + std::to_string(value)); }

 private:
  CallLog& log_;
  FakeConfiguration& host_;
  FakeButtonRow row_;
  std::vector<std::unique_ptr<FakeControl>> boxes_;
  bool closed_ = false;
};

class FakeConfiguration final : public robohost::HostConfiguration {
 public:
  // The dialog receives a configuration that is still being built, so its constructor may only
  // store the reference. It is given the parameter, since log_ is declared after dialog and not
  // yet bound at that point.
  explicit FakeConfiguration(CallLog& log) : dialog(log, *this), log_(log) {}

  // Equals the name the plug-in asks with, so a title test needs a different value to show that
  // the host's answer is used. Without a value, GetName answers null.
  std::optional<std::string> name = "Mirabant Controller";
  bool givesDialog = true;
  std::map<std::string, int> settings;
  std::vector<UserAction> userActions;
  robohost::IUserDialogWatchdog* watchdog = nullptr;
  FakeUserDialog dialog;

  void RegisterWatchdog(robohost::IUserDialogWatchdog* registered) override {
    log_.add("register");
    watchdog = registered;
  }
  void UnregisterWatchdog(robohost::IUserDialogWatchdog* registered) override {
    log_.add("unregister");
    // Unregistering some other object leaves the current one in place. The log entry looks the
    // same either way, so a test has to look at this pointer as well.
    if (watchdog == registered) watchdog = nullptr;
  }
  int ReadValue(const char* key, int defaultValue) override {
    // The entry carries the default that was asked with, not the answer: with 1 stored, the log
    // still says "read PrintBeforeBurn 0".
    log_.add("read " + std::string(key) + " " + std::to_string(defaultValue));
    const auto found = settings.find(key);
    return found == settings.end() ? defaultValue : found->second;
  }
  void WriteValue(const char* key, int value) override {
    log_.add("write " + std::string(key) + " " + std::to_string(value));
    settings[key] = value;
  }
  const char* GetName(const char* pluginName) override {
    log_.add("name " + std::string(pluginName));
    return name ? name->c_str() : nullptr;
  }
  robohost::HostUserDialog* CreateDialog(const char* title, int flags) override {
    log_.add("dialog " + std::string(title ? title : "<none>") + " " + std::to_string(flags));
    return givesDialog ? &dialog : nullptr;
  }

 private:
  CallLog& log_;
};

// Plays the user's actions in order on the caller's thread and returns when they run out or the
// dialog is closed. The setting is stored before its event is fired, so a handler that reads it
// back sees the new value. The closed flag is cleared first because one dialog serves several
// runs.
void FakeUserDialog::Run() {
  log_.add("run");
  closed_ = false;
  for (const UserAction& action : host_.userActions) {
    if (closed_) break;
    if (action.setting) host_.settings[action.setting->first] = action.setting->second;
    log_.add("event " + action.key);
    if (host_.watchdog) host_.watchdog->OnDialogEvent(action.key.c_str());
  }
}

class ConfigTest : public ::testing::Test {
 protected:
  // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be used
  // in a constructor. The test body therefore still runs after a failed load.
  ConfigTest() { EXPECT_TRUE(library.loaded()) << ::dlerror(); }
  void configure(robohost::HostConfiguration* configuration) {
    library.entry<RoboConfigureFn>("nerorobodriver_configuredriver")(configuration);
  }

  PluginLibrary library;
  CallLog log;
  // Must stay below log: members are built in order of declaration, and the host keeps a reference
  // to it.
  FakeConfiguration host{log};
};

// Every call up to the start of the run when nothing is stored: PrintBeforeBurn reads as its
// default 0, so Parallelize is enabled and nothing is written.
const Log kBuilt = {"register",
                    "name Mirabant Controller",
                    "dialog Mirabant Controller Driver Configuration 0",
                    "check box 0 PrintBeforeBurn Print before burning 0",
                    "check box 0 Parallelize Parallelize burning and printing 0",
                    "read PrintBeforeBurn 0",
                    "enable Parallelize 1",
                    "button row 1",
                    "button 100 0 3 OK OK",
                    "button 100 0 3 CANCEL Cancel",
                    "run"};

Log concat(std::initializer_list<Log> parts) {
  Log whole;
  for (const Log& part : parts) whole.insert(whole.end(), part.begin(), part.end());
  return whole;
}

// Keys are compared exactly, so another case or a trailing space does not close the dialog.
// "Cancel" is only the caption of the button whose key is CANCEL.
TEST_F(ConfigTest, DialogIsBuiltInOrderAndOnlyOkOrCancelCloseIt) {
  const struct {
    const char* key;
    bool closes;
  } cases[] = {{"OK", true},      {"CANCEL", true}, {"ok", false},
               {"Cancel", false}, {"OK ", false},   {"Parallelize", false}};
  for (const auto& c : cases) {
    host.userActions = {{c.key, std::nullopt}};
    configure(&host);
    Log expected = concat({kBuilt, {std::string("event ") + c.key}});
    if (c.closes) expected.push_back("close");
    // The dialog is released before the watchdog is unregistered, in this order whether a button
    // closed the dialog or the actions simply ran out.
    expected.insert(expected.end(), {"release dialog 1", "unregister"});
    EXPECT_EQ(log.take(), expected) << c.key;
    EXPECT_EQ(host.watchdog, nullptr) << c.key << ": no event may reach the ended object";
  }
}

TEST_F(ConfigTest, PrintBeforeBurnKeepsParallelizeOff) {
  // Both values start at 1, the combination the dialog has to resolve while it is being built,
  // before the user does anything.
  host.settings = {{"PrintBeforeBurn", 1}, {"Parallelize", 1}};
  host.userActions = {
      {"PrintBeforeBurn", std::pair{std::string("PrintBeforeBurn"), 0}},  // unticked
      {"PrintBeforeBurn", std::pair{std::string("PrintBeforeBurn"), 1}},  // ticked again
      {"OK", std::nullopt}};
  configure(&host);
  const Log calls = log.take();
  // Forced off before the dialog shows; unticking enables the box without changing the value.
  const Log expected = {"register",
                        "name Mirabant Controller",
                        "dialog Mirabant Controller Driver Configuration 0",
                        "check box 0 PrintBeforeBurn Print before burning 0",
                        "check box 0 Parallelize Parallelize burning and printing 0",
                        "read PrintBeforeBurn 0",
                        "write Parallelize 0",
                        "enable Parallelize 0",
                        "button row 1",
                        "button 100 0 3 OK OK",
                        "button 100 0 3 CANCEL Cancel",
                        "run",
                        "event PrintBeforeBurn",
                        "read PrintBeforeBurn 0",
                        "enable Parallelize 1",
                        "event PrintBeforeBurn",
                        "read PrintBeforeBurn 0",
                        "write Parallelize 0",
                        "enable Parallelize 0",
                        "event OK",
                        "close",
                        "release dialog 1",
                        "unregister"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(host.settings["Parallelize"], 0);
}

TEST_F(ConfigTest, WhatTheHostDoesNotGiveIsDoneWithout) {
  // With no button row there are no "button" entries, yet the dialog still runs. No user actions
  // are set in this test, so no "event" entry follows "run".
  const Log runWithoutButtons = {"button row 1", "run", "release dialog 1", "unregister"};
  const struct {
    const char* name;
    std::optional<std::string> hostName;
    bool givesDialog;
    bool givesRow;
    // The title is the host's name followed by " Driver Configuration", or null when there is no
    // name. Without a dialog the watchdog is still unregistered, so register and unregister stay
    // paired.
    Log calls;
  } cases[] = {
      {"no name: no title", std::nullopt, true, false,
       concat({{"register", "name Mirabant Controller", "dialog <none> 0"},
               {"check box 0 PrintBeforeBurn Print before burning 0",
                "check box 0 Parallelize Parallelize burning and printing 0",
                "read PrintBeforeBurn 0", "enable Parallelize 1"},
               runWithoutButtons})},
      {"another name", "Robot", true, false,
       concat({{"register", "name Mirabant Controller", "dialog Robot Driver Configuration 0"},
               {"check box 0 PrintBeforeBurn Print before burning 0",
                "check box 0 Parallelize Parallelize burning and printing 0",
                "read PrintBeforeBurn 0", "enable Parallelize 1"},
               runWithoutButtons})},
      {"no dialog",
       "Mirabant Controller",
       false,
       true,
       {"register", "name Mirabant Controller", "dialog Mirabant Controller Driver Configuration 0",
        "unregister"}},
  };
  for (const auto& c : cases) {
    host.name = c.hostName;
    host.givesDialog = c.givesDialog;
    host.dialog.givesRow = c.givesRow;
    configure(&host);
    EXPECT_EQ(log.take(), c.calls) << c.name;
  }
  configure(nullptr);  // no host object: nothing to call, nothing shown
}

TEST_F(ConfigTest, SecondValueOfTheV2EntryPointChangesNothing) {
  host.userActions = {{"CANCEL", std::nullopt}};
  configure(&host);
  const Log throughV1 = log.take();
  const int secondValue = 9;
  library.entry<RoboConfigureV2Fn>("nerorobodriverV2_configuredriver")(&host, &secondValue);
  // take() has emptied the log after the first call, so this compares the second call's entries
  // alone with those of the V1 entry point.
  EXPECT_EQ(log.take(), throughV1);
  library.entry<RoboConfigureV2Fn>("nerorobodriverV2_configuredriver")(nullptr, nullptr);
}

}  // namespace
}  // namespace robotplugin::testing
