// Finding and pairing loaders on simulated system roots; the ports are the recording machine's.
#include <gtest/gtest.h>

#include <fstream>

#include "loader/discovery.h"
#include "loader_fixture.h"

namespace loader::testing {
namespace {

// Written out rather than taken from framesOf, so a changed Detect frame makes the counts below
// fail.
const std::string kDetect = "!ZRTSTC8";

// Sent frames carry no port name in the trace, so a Detect is credited to the node whose open and
// close surround it. This works because discovery probes one port at a time.
std::size_t detectsSentTo(const Trace& trace, const std::string& node) {
  std::size_t count = 0;
  bool open = false;
  for (const auto& event : trace) {
    if (event == "open " + node) open = true;
    if (event == "close " + node) open = false;
    if (open && event == "tx " + kDetect) ++count;
  }
  return count;
}

// Index 0 stands for drive D: and ttyUSB0 for COM1, so loaderAt(1, 6) is E: with COM7.
sim::LoaderSpec loaderAt(int sr, int tty) {
  sim::LoaderSpec spec;
  spec.srIndex = sr;
  spec.ttyUsbIndex = tty;
  return spec;
}

class DiscoveryTest : public RecordedLoaderTest {
 protected:
  // Tests that must alter a line or write a file before discovery call start and deviceCount
  // themselves.
  std::int16_t discover(const sim::SystemSpec& spec) {
    start(spec, false);
    return library().deviceCount();
  }
};

TEST_F(DiscoveryTest, NoLoaderDriveLooksForNoPort) {
  sim::SystemSpec spec;
  spec.extraDrives.push_back({});              // an ordinary USB DVD drive
  spec.extraPorts.push_back({std::nullopt, "067b", "2303", true});
  EXPECT_EQ(discover(spec), 0);
  // A matching adapter port is present, so an empty trace proves that discovery stopped at the
  // missing drive.
  EXPECT_TRUE(trace().empty());
  EXPECT_EQ(library().deviceDriveLetter(1), "");
}

TEST_F(DiscoveryTest, DrivesInLetterOrderPairWithPortsInNumberOrder) {
  sim::SystemSpec spec;
  spec.loaders = {loaderAt(1, 6), loaderAt(3, 3)};  // E: with COM7, G: with COM4
  EXPECT_EQ(discover(spec), 2);
  EXPECT_EQ(library().deviceDriveLetter(1), "E:");
  EXPECT_EQ(library().deviceDriveLetter(2), "G:");
  EXPECT_EQ(detectsSentTo(trace(), "ttyUSB3"), 1u);
  EXPECT_EQ(detectsSentTo(trace(), "ttyUSB6"), 1u);

  // Drops the probing events so that the first entry is the open under test.
  trace().clear();
  ASSERT_EQ(library().devicePortOpen(1), 1);
  EXPECT_EQ(trace().front(), "open ttyUSB3");  // device 1 = E: with COM4
  library().devicePortClose(1);
}

TEST_F(DiscoveryTest, PairedPortsAreKeptEvenWhenTheyDoNotAnswer) {
  sim::SystemSpec spec;
  spec.loaders = {loaderAt(0, 0)};
  start(spec, false);
  // With one drive and one port the counts agree, and the probe's result is not used.
  machine_.line("ttyUSB0").silentFrames = {kDetect};
  EXPECT_EQ(library().deviceCount(), 1);
  EXPECT_EQ(library().deviceDriveLetter(1), "D:");
}

TEST_F(DiscoveryTest, ADriveWithoutAPortDoesNotPair) {
  sim::SystemSpec spec;
  spec.loaders = {loaderAt(0, 0)};
  spec.extraDrives.push_back({1, "MIRABANT", "DVDRW K47B3R", "KU44", true, 5});
  start(spec, false);
  EXPECT_EQ(library().deviceCount(), -1);
  EXPECT_TRUE(trace().empty());  // fewer ports than drives: nothing is probed
  // The failed pairing still leaves the first drive and the only port in position 1.
  EXPECT_EQ(library().deviceDriveLetter(1), "D:");
  EXPECT_EQ(library().deviceDriveLetter(2), "");
  EXPECT_EQ(library().devicePortOpen(2), 0);
}

TEST_F(DiscoveryTest, SurplusPortsKeepOnlyThoseWhoseLoaderAnswers) {
  sim::SystemSpec spec;
  spec.loaders = {loaderAt(0, 1)};
  // The extra ports lie on both sides of the loader's own, so the answering one must move from
  // second place to first.
  spec.extraPorts = {{0, "067b", "2303", false}, {2, "067b", "2303", false}};
  start(spec, false);
  for (const char* silent : {"ttyUSB0", "ttyUSB2"}) machine_.line(silent).silentFrames = {kDetect};
  EXPECT_EQ(library().deviceCount(), 1);
  for (const char* node : {"ttyUSB0", "ttyUSB1", "ttyUSB2"})
    EXPECT_EQ(detectsSentTo(trace(), node), 1u) << node;
  trace().clear();
  ASSERT_EQ(library().devicePortOpen(1), 1);
  EXPECT_EQ(trace().front(), "open ttyUSB1");
}

TEST_F(DiscoveryTest, OnlyUsbCdDrivesWithAKnownIdAreLoaderDrives) {
  sim::SystemSpec spec;
  spec.loaders = {loaderAt(2, 0)};
  // D: and E: each miss one condition. The leading space in the last model accounts for the double
  // underscore in the second built-in id.
  spec.extraDrives = {{0, "MIRABANT", "DVDRW K47B3R", "KU44", false, 5},   // not USB
                      {1, "MIRABANT", "DVDRW K47B3R", "KU44", true, 0},    // not a CD unit
                      {3, "MIRABANT", " DVDRW", "9021", true, 5}};         // second built-in id
  spec.extraPorts = {{1, "0403", "6001", true}};                          // not a PL2303
  start(spec, false);
  EXPECT_EQ(library().deviceCount(), -1);  // F: and G: are loader drives, one port
  EXPECT_EQ(library().deviceDriveLetter(1), "F:");
}

TEST_F(DiscoveryTest, BadIndexesHaveNoLetter) {
  EXPECT_EQ(discover(sim::loadersWithDiscs(1, 0)), 1);
  // 0 and -1 lie below the range and 26 above it, while 2 is in range but has an empty entry.
  for (std::int16_t index : {0, 2, 26, -1}) EXPECT_EQ(library().deviceDriveLetter(index), "");
}

TEST_F(DiscoveryTest, RediscoveryForgetsOpenPorts) {
  EXPECT_EQ(discover(sim::loadersWithDiscs(1, 0)), 1);
  ASSERT_EQ(library().devicePortOpen(1), 1);
  EXPECT_EQ(library().deviceCount(), 1);
  // The slot was emptied by the second discovery, so there is nothing left to close under this
  // index.
  EXPECT_EQ(library().devicePortClose(1), 0);  // forgotten, not closed
}

class DeviceIdFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into its argument, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/ids.XXXXXX";
    folder_ = ::mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void writeIds(const std::string& body) {
    // Opening the stream truncates the file, so each call replaces the earlier ids. The carriage
    // returns must not end up in the values read back.
    std::ofstream(folder_ / "Mirabant.ini") << "[MIRABANT1000]\r\n" << body;
  }
  std::filesystem::path folder_;
};

TEST_F(DeviceIdFileTest, Variants) {
  const std::vector<std::string> builtIn(std::begin(kBuiltInDeviceIds), std::end(kBuiltInDeviceIds));
  EXPECT_EQ(readDeviceIds(folder_), builtIn);  // no file
  writeIds("1=\r\n2=CDROM&VEN_X\r\n");
  EXPECT_EQ(readDeviceIds(folder_), builtIn);  // key 1 empty
  writeIds("1=CDROM&VEN_A\r\n2=\r\n3=CDROM&VEN_C\r\n");
  EXPECT_EQ(readDeviceIds(folder_), std::vector<std::string>{"CDROM&VEN_A"});
  // The length is given because the first byte is NUL; without it the string would be empty.
  std::ofstream(folder_ / "Mirabant.ini", std::ios::binary) << std::string("\x00\xff\x13[\n=", 6);
  EXPECT_EQ(readDeviceIds(folder_), builtIn);  // garbage
}

TEST_F(DiscoveryTest, IdsFromTheFileReplaceTheBuiltInOnesAndMustBeUpperCase) {
  sim::SystemSpec spec;
  auto custom = loaderAt(0, 0);
  custom.vendor = "ACME";
  custom.model = "Loader 9";
  spec.loaders = {custom, loaderAt(1, 1)};
  start(spec, false);
  // Discovery reads the file from the current folder each time it runs, so rewriting it takes
  // effect at the next deviceCount.
  std::ofstream("Mirabant.ini") << "[MIRABANT1000]\r\n1=CDROM&VEN_ACME&PROD_LOADER_9\r\n";
  // The drive at E: matches only a built-in id, which the file has displaced. Both ports answer,
  // leaving two ports for one drive.
  EXPECT_EQ(library().deviceCount(), -1);  // only D: is a loader drive now; two ports
  std::ofstream("Mirabant.ini") << "[MIRABANT1000]\r\n1=cdrom&ven_acme&prod_loader_9\r\n";
  // The path is upper-cased and the id is not, so no drive matches and the result is 0 rather than
  // -1.
  EXPECT_EQ(library().deviceCount(), 0);
}

}  // namespace
}  // namespace loader::testing
