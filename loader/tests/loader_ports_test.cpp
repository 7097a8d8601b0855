// The port operations and the reply rule, on the recording machine.
#include <gtest/gtest.h>

#include "loader/loader_ports.h"
#include "platform/device_facts.h"
#include "recording_machine.h"

namespace loader::testing {
namespace {

class LoaderPortsTest : public ::testing::Test {
 protected:
  // The order of these members matters: ports_ works on the machine's clock, opener and door, and
  // a line that closes writes to the machine's trace, so the machine must be destroyed last.
  RecordingMachine machine_;
  LoaderPorts ports_{machine_.environment()};
  Trace& trace() { return machine_.trace(); }
};

// The arguments are the device index and the port number, so port 9 is "ttyUSB8". A second open of
// the same index returns 2 and leaves the line alone, which lets callers tell it from a fresh open
// (1) and a failure (0).
TEST_F(LoaderPortsTest, OpenSetsUpEmptiesAndRefusesASecondOpen) {
  machine_.line("ttyUSB8").waitingAtOpen = "junk";
  EXPECT_EQ(ports_.openDevicePort(1, 9), 1);
  EXPECT_EQ(trace(), openPort("ttyUSB8"));
  // Discarding input leaves no trace entry, so it is checked through the count of unread bytes.
  EXPECT_EQ(machine_.unread("ttyUSB8"), 0u);  // what was waiting was discarded
  trace().clear();
  EXPECT_EQ(ports_.openDevicePort(1, 9), 2);
  EXPECT_TRUE(trace().empty());
}

TEST_F(LoaderPortsTest, BadIndexesAndClosedPortsDoNothing) {
  for (std::int16_t index : {0, 26, -1}) {
    EXPECT_EQ(ports_.openDevicePort(index, 1), 0);
    EXPECT_EQ(ports_.sendLoaderCommand(index, DeviceCommand::ArmUp), 0);
    EXPECT_EQ(ports_.closeDevicePort(index), 0);
  }
  // Index 3 is within range but was never opened, which gives the same 0 as a bad index.
  EXPECT_EQ(ports_.closeDevicePort(3), 0);
  EXPECT_EQ(ports_.sendLoaderCommand(3, DeviceCommand::ArmUp), 0);
  EXPECT_EQ(ports_.sendLoaderCommand(3, static_cast<DeviceCommand>(99)), 0);
  EXPECT_TRUE(trace().empty());
  // This stands after the trace check because the recorder notes an attempt to open a nameless
  // node as a failed open.
  EXPECT_EQ(ports_.openDevicePort(1, 0), 0);  // port number 0 is no port
}

// The command is refused before anything is written, so even the usual 200 ms pause is absent.
TEST_F(LoaderPortsTest, UnknownCommandSendsNothing) {
  ASSERT_EQ(ports_.openDevicePort(1, 1), 1);
  trace().clear();
  EXPECT_EQ(ports_.sendLoaderCommand(1, static_cast<DeviceCommand>(99)), 0);
  EXPECT_TRUE(trace().empty());
}

TEST_F(LoaderPortsTest, CloseEmptiesAndPauses) {
  // Device index and port number are independent: index 2 is opened here on port 1, which is
  // "ttyUSB0".
  ASSERT_EQ(ports_.openDevicePort(2, 1), 1);
  trace().clear();
  EXPECT_EQ(ports_.closeDevicePort(2), 1);
  EXPECT_EQ(trace(), closePort("ttyUSB0"));
  EXPECT_FALSE(ports_.isOpen(2));
}

// Reply times are counted in pauses, not milliseconds. `what` also becomes the test's name, so it
// must stay unique once its punctuation is replaced.
struct ReplyCase {
  const char* what;
  DeviceCommand command;
  std::vector<ReplyPiece> reply;
  std::int16_t expected;
};

class ReplyRuleTest : public LoaderPortsTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyRuleTest, ReplyIsJudgedOnItsFirstEightCharacters) {
  const auto& c = GetParam();
  // The responder gives this reply to whatever frame is sent. The bytes written while opening do
  // not form a full frame, so they draw no reply.
  machine_.line("ttyUSB0").responder = [&](const std::string&) { return c.reply; };
  ASSERT_EQ(ports_.openDevicePort(1, 1), 1);
  EXPECT_EQ(ports_.sendLoaderCommand(1, c.command), c.expected);
}

// A piece marked 2 arrives after the second poll, so "!ZR" and "TPHB9" are joined before judging.
// A piece marked 31 becomes readable only with the 200 ms pause that follows the verdict. ArmUp
// accepts its own echo, but LoadStatus needs "!ZRTD095" and rejects an echo.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyRuleTest,
    ::testing::Values(
        ReplyCase{"echo with line end", DeviceCommand::ArmUp, {{0, "!ZRTPHB9\r\n"}}, 1},
        ReplyCase{"lower case", DeviceCommand::ArmUp, {{0, "!zrtphb9"}}, 0},
        ReplyCase{"in pieces", DeviceCommand::ArmUp, {{0, "!ZR"}, {2, "TPHB9"}}, 1},
        // The bound is 1,500 ms: 30 polls of 50 ms.
        ReplyCase{"at the last poll", DeviceCommand::ArmUp, {{30, "!ZRTPHB9"}}, 1},
        ReplyCase{"one poll too late", DeviceCommand::ArmUp, {{31, "!ZRTPHB9"}}, 0},
        ReplyCase{"short at the bound", DeviceCommand::ArmUp, {{0, "!ZRTPHB"}}, 0},
        ReplyCase{"load status other frame", DeviceCommand::LoadStatus, {{0, "!ZRTD196"}}, 0},
        ReplyCase{"load status echo", DeviceCommand::LoadStatus, {{0, "!ZRTDSB8"}}, 0},
        ReplyCase{"load status done", DeviceCommand::LoadStatus, {{0, "!ZRTD095"}}, 1},
        ReplyCase{"query lock", DeviceCommand::QueryLock, {{0, "!ZRTN1A0"}}, 1}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores here, so "echo with line end"
      // becomes "echo_with_line_end".
      std::string name = info.param.what;
      // The cast is needed because isalnum is undefined for negative char values.
      for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(LoaderPortsTest, SilentPortFailsAtTheWaitBound) {
  machine_.line("ttyUSB0").silentFrames = {"!ZRTPHB9"};
  ASSERT_EQ(ports_.openDevicePort(1, 1), 1);
  trace().clear();
  EXPECT_EQ(ports_.sendLoaderCommand(1, DeviceCommand::ArmUp), 0);
  EXPECT_EQ(trace(), frame("!ZRTPHB9") + replyWait() + pause(200));
}

// Eight bytes are reported as waiting but each read returns none. The wait must therefore be
// bounded by its polls and not by the waiting count, or it would never end.
TEST_F(LoaderPortsTest, BytesThatNeverReadStillEndAtTheWaitBound) {
  machine_.line("ttyUSB0").readsNothing = true;
  ASSERT_EQ(ports_.openDevicePort(1, 1), 1);
  trace().clear();
  EXPECT_EQ(ports_.sendLoaderCommand(1, DeviceCommand::ArmUp), 0);
  EXPECT_EQ(trace(), frame("!ZRTPHB9") + replyWait() + pause(200));
}

// "XY" becomes readable during the 200 ms pause after the first reply was judged. Input is not
// emptied between commands, so the second one reads "XY!ZRTPH" as its first eight characters and
// fails.
TEST_F(LoaderPortsTest, LateBytesFromOneCommandSpoilTheNext) {
  machine_.line("ttyUSB0").responder = [](const std::string& frameText) {
    return std::vector<ReplyPiece>{{0, frameText}, {1, "XY"}};
  };
  ASSERT_EQ(ports_.openDevicePort(1, 1), 1);
  EXPECT_EQ(ports_.sendLoaderCommand(1, DeviceCommand::ArmUp), 1);
  EXPECT_EQ(ports_.sendLoaderCommand(1, DeviceCommand::ArmUp), 0);  // "XY!ZRTPH..."
}

// Five attempts have four pauses of 500 ms between them, 2,000 ms in all, and none after the last.
TEST_F(LoaderPortsTest, ProbeRetriesTheOpenFiveTimes) {
  machine_.line("ttyUSB0").opens = false;
  EXPECT_EQ(ports_.probeDevicePort(1, 1), 0);
  const Trace failed{"open failed ttyUSB0"};
  EXPECT_EQ(trace(), failed + pause(500) + failed + pause(500) + failed + pause(500) + failed +
                         pause(500) + failed);
}

// "HELLO123" already has eight characters, so it is judged at once and no 50 ms poll appears in
// the trace.
TEST_F(LoaderPortsTest, ProbeClosesThePortWhateverTheAnswer) {
  machine_.line("ttyUSB0").responder = [](const std::string&) {
    return std::vector<ReplyPiece>{{0, "HELLO123"}};
  };
  EXPECT_EQ(ports_.probeDevicePort(1, 1), 0);
  EXPECT_FALSE(ports_.isOpen(1));
  EXPECT_EQ(trace(), openPort("ttyUSB0") + frame("!ZRTSTC8") + pause(200) + closePort("ttyUSB0"));
  trace().clear();
  // An empty responder brings back the loader's own answers, and the echoed probe frame then
  // counts as success.
  machine_.line("ttyUSB0").responder = nullptr;
  EXPECT_EQ(ports_.probeDevicePort(1, 1), 1);
}

TEST(LoaderPortNamesTest, PortNumberNIsTtyUsbNMinusOne) {
  EXPECT_EQ(platform::serialPortNode(9).filename(), "ttyUSB8");
  EXPECT_EQ(platform::serialPortNode(10).filename(), "ttyUSB9");
  EXPECT_TRUE(platform::serialPortNode(0).empty());
}

}  // namespace
}  // namespace loader::testing
