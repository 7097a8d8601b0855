// The composite actions and single commands as exact traces of bytes, door steps and pauses.
#include <gtest/gtest.h>

#include "loader_fixture.h"

namespace loader::testing {
namespace {

// Each constant is the bare eight-character frame without a line end. silentFrames is matched
// against exactly those eight characters, so a constant with CRLF in it would never match.
const std::string kArmUp = "!ZRTPHB9", kArmDownP1 = "!ZRTPGB8", kArmDownP2 = "!ZRTPBB3",
                  kLoadDisc = "!ZRTDPB5", kLoadStatus = "!ZRTDSB8", kLedOff = "!ZRTLFB3",
                  kRedOn = "!ZRTLRBF", kGreenOn = "!ZRTLGB4";

// One loader: drive D: (sr0) on ttyUSB0.
class LoaderActionsTest : public RecordedLoaderTest {
 protected:
  // Discovery runs here and its entries are cleared, so each trace below begins with the action
  // under test. The 0 discs belong to the simulated system; replies come from the line's script,
  // whose own discsInTank starts at 1.
  void SetUp() override { start(sim::loadersWithDiscs(1, 0)); }
  // This is the live script, consulted at each write, so a test can change the answers after
  // discovery has already used the port.
  LineScript& line() { return machine_.line("ttyUSB0"); }
  const Trace open = openPort("ttyUSB0");
  const Trace close = closePort("ttyUSB0");
};

// The 200 ms pause after each frame comes from sending a command; the pause behind it belongs to
// the action, 150 ms after an LED step and 500 ms after an arm step. An instant answer adds no 50
// ms polls.
TEST_F(LoaderActionsTest, ResetArm) {
  EXPECT_EQ(library().resetArm(1), 1);
  EXPECT_EQ(trace(), open + frame(kLedOff) + pause(200) + pause(150) + frame(kRedOn) + pause(200) +
                         pause(150) + frame(kArmDownP1) + pause(200) + pause(500) + frame(kArmUp) +
                         pause(200) + pause(500) + frame(kLedOff) + pause(200) + pause(150) +
                         frame(kGreenOn) + pause(200) + pause(150) + close);
}

// The failed step still costs its 30 polls and the 200 ms pause, but its own 150 ms pause is
// dropped. The port is closed on this path too.
TEST_F(LoaderActionsTest, ResetArmStopsWhenTheFirstCommandIsNotAnswered) {
  line().silentFrames = {kLedOff};
  EXPECT_EQ(library().resetArm(1), 0);
  EXPECT_EQ(trace(), open + frame(kLedOff) + replyWait() + pause(200) + close);
}

TEST_F(LoaderActionsTest, Eject) {
  EXPECT_EQ(library().eject(1), 1);
  EXPECT_EQ(trace(), open + frame(kArmDownP1) + pause(200) + pause(250) + Trace{"door open D:"} +
                         pause(750) + frame(kArmUp) + pause(200) + pause(250) + close);
}

// The tray is already open when the arm-up fails, so the result stays 1 and only the final 250 ms
// pause is missing.
TEST_F(LoaderActionsTest, EjectSkipsThePauseAfterAnUnansweredArmUp) {
  line().silentFrames = {kArmUp};
  EXPECT_EQ(library().eject(1), 1);
  EXPECT_EQ(trace(), open + frame(kArmDownP1) + pause(200) + pause(250) + Trace{"door open D:"} +
                         pause(750) + frame(kArmUp) + replyWait() + pause(200) + close);
}

// The arm must go up before the door closes; swapping the two steps changes the trace and fails
// here.
TEST_F(LoaderActionsTest, CloseTray) {
  EXPECT_EQ(library().closeTray(1), 1);
  EXPECT_EQ(trace(), open + frame(kArmUp) + pause(200) + pause(250) + Trace{"door close D:"} +
                         pause(250) + close);
}

// One expected trace serves both the full and the empty tank, since the door closes whatever
// LoadStatus answers. The port pieces are passed in because a free function cannot reach the
// fixture's members.
Trace changeDiscTrace(const Trace& open, const Trace& close) {
  return open + frame(kArmDownP1) + pause(200) + pause(250) + Trace{"door open D:"} + pause(750) +
         frame(kArmUp) + pause(200) + pause(500) + frame(kLoadDisc) + pause(200) + pause(1500) +
         frame(kLoadStatus) + pause(200) + Trace{"door close D:"} + pause(250) + close;
}

TEST_F(LoaderActionsTest, ChangeDisc) {
  line().discsInTank = 1;
  EXPECT_EQ(library().changeDisc(1), 1);
  EXPECT_EQ(trace(), changeDiscTrace(open, close));
}

TEST_F(LoaderActionsTest, ChangeDiscWithAnEmptyTankRunsTheWholeCycleAndFails) {
  // LoadDisc is still echoed with no disc left, so the failure shows only in the LoadStatus
  // answer, "!ZRTD196" instead of "!ZRTD095".
  line().discsInTank = 0;
  EXPECT_EQ(library().changeDisc(1), 0);
  EXPECT_EQ(trace(), changeDiscTrace(open, close));
}

// Unlike an eject, the door opens before the arm moves down, and no step closes it again.
TEST_F(LoaderActionsTest, RemoveDisc) {
  EXPECT_EQ(library().removeDisc(1), 1);
  EXPECT_EQ(trace(), open + Trace{"door open D:"} + pause(250) + frame(kArmDownP2) + pause(200) +
                         pause(2000) + frame(kArmUp) + pause(200) + pause(1500) + close);
}

TEST_F(LoaderActionsTest, RemoveDiscUnansweredLeavesTheTrayOpenAndThePortClosed) {
  line().silentFrames = {kArmDownP2};
  EXPECT_EQ(library().removeDisc(1), 0);
  EXPECT_EQ(trace(), open + Trace{"door open D:"} + pause(250) + frame(kArmDownP2) + replyWait() +
                         pause(200) + close);
}

// With one loader, 0 and 2 are the indexes just outside the range. A port already open in the
// caller's hands makes each action return 0 without a byte, a pause or a close.
TEST_F(LoaderActionsTest, CompositeActionsTouchNothingForABadIndexOrAPortTheCallerHolds) {
  EXPECT_EQ(library().eject(0), 0);
  EXPECT_EQ(library().eject(2), 0);
  EXPECT_TRUE(trace().empty());

  ASSERT_EQ(library().devicePortOpen(1), 1);
  trace().clear();
  // The list deduces a single type, so an action added here must have the same signature as the
  // others.
  for (auto action : {&LoaderLibrary::resetArm, &LoaderLibrary::eject, &LoaderLibrary::closeTray,
                      &LoaderLibrary::changeDisc, &LoaderLibrary::removeDisc})
    EXPECT_EQ((library().*action)(1), 0);
  EXPECT_TRUE(trace().empty());
  EXPECT_EQ(library().devicePortClose(1), 1);  // still open until now
}

TEST_F(LoaderActionsTest, SingleCommandsNeedAnOpenPort) {
  EXPECT_EQ(library().loadDisc(1), 0);
  // loadDisc pauses 250 ms even though nothing was sent, while the LED command below returns
  // without a pause.
  EXPECT_EQ(trace(), pause(250));
  trace().clear();
  EXPECT_EQ(library().redLedOn(1), 0);
  EXPECT_TRUE(trace().empty());
}

TEST_F(LoaderActionsTest, SingleCommandsSendTheirFrameAndPause) {
  ASSERT_EQ(library().devicePortOpen(1), 1);
  trace().clear();
  // `after` holds only what follows the common 200 ms pause: 250 ms for arm moves, nothing for
  // LEDs.
  struct Case {
    std::int16_t (LoaderLibrary::*command)(std::int16_t);
    std::string frameText;
    Trace after;
  } cases[] = {
      {&LoaderLibrary::armUp, kArmUp, pause(250)},
      {&LoaderLibrary::armDownP1, kArmDownP1, pause(250)},
      {&LoaderLibrary::armDownP2, kArmDownP2, pause(250)},
      {&LoaderLibrary::redLedOn, kRedOn, {}},
      {&LoaderLibrary::redLedFlash, "!ZRTFRB9", {}},
      {&LoaderLibrary::greenLedOn, kGreenOn, {}},
      {&LoaderLibrary::greenLedFlash, "!ZRTFGAE", {}},
      {&LoaderLibrary::ledOff, kLedOff, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ((library().*c.command)(1), 1) << c.frameText;
    EXPECT_EQ(trace(), frame(c.frameText) + pause(200) + c.after) << c.frameText;
    // Without this the next comparison would also see the entries of the commands before it.
    trace().clear();
  }
}

// loadDisc reports only that the command was echoed; the query tells whether a disc came, with 1
// for a release. The first load takes the tank from 1 to 0, so the second releases nothing and the
// query gives 0.
TEST_F(LoaderActionsTest, LoadDiscThenDeviceErrorQueryReportTheRelease) {
  line().discsInTank = 1;
  ASSERT_EQ(library().devicePortOpen(1), 1);
  EXPECT_EQ(library().loadDisc(1), 1);
  EXPECT_EQ(library().isDeviceError(1), 1);
  EXPECT_EQ(library().loadDisc(1), 1);  // the echo matches, but nothing came
  EXPECT_EQ(library().isDeviceError(1), 0);
}

TEST_F(LoaderActionsTest, DeviceIndexUsesTheLowSixteenBits) {
  // 65537 is 0x10001, whose low sixteen bits are 1. 0xFFFF read as a signed sixteen-bit number is
  // -1, which is no valid index.
  EXPECT_EQ(deviceIndexFrom(65537), 1);
  EXPECT_EQ(deviceIndexFrom(0xFFFF), -1);
  EXPECT_EQ(library().deviceDriveLetter(deviceIndexFrom(65537)), "D:");
}

}  // namespace
}  // namespace loader::testing
