/*
 * Runs LoaderCommand and ScanLoaders against a simulated machine and checks what the user would
 * see and what the loader was sent. MachineInForce has to exist before the scan, and the scan has
 * to set gLoaderCount before a test sends commands to loader 1. RecordingHost collects the calls a
 * scan makes on its window, while the simulator's received frames show which commands reached the
 * hardware side. The state flags gCommandBusy, gTaskBusy and gCancel are shared with the code
 * under test, so tests set them to imitate a running task or a click.
 */
#include "framework/loader_control.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "app_state_fixture.h"
#include "machine_in_force.h"
#include "sim/simulator.h"

namespace framework {
namespace {

using testing::MachineInForce;

// Keeps the calls of each kind in their order, so a test can compare whole sequences; the order
// between different kinds is not recorded.
class RecordingHost final : public LoaderHost {
 public:
  void setDriveList(const QStringList& entries) override { driveLists.push_back(entries); }
  void doSetLight(int code) override { lights.push_back(code); }
  void doSetcmdItems(int page) override { menuUpdates.push_back(page); }

  std::vector<QStringList> driveLists;
  std::vector<int> lights;
  std::vector<int> menuUpdates;
};

// Sent when a scan resets the arms and when a tray is closed, so its presence or absence tells
// whether either step took place.
constexpr const char* kArmUpFrame = "!ZRTPHB9";

// Searches all frames the loader has received so far. A test that has already caused an arm-up
// must search from a remembered count instead.
bool received(sim::SimulatedLoader& loader, const std::string& frame) {
  const auto frames = loader.receivedFrames();
  return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

class LoaderControlTest : public testing::AppStateTest {
 protected:
  // Expected after a command or scan has ended, also a failed one: the busy flag is clear and no
  // wait cursor is left on the override stack.
  void expectIdle() {
    EXPECT_FALSE(state.gCommandBusy);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
};

TEST_F(LoaderControlTest, RefusesWhileBusyAndRunsNothingForUnknownCodes) {
  MachineInForce machine(sim::loadersWithDiscs(1, 1));
  RecordingHost host;
  ScanLoaders(host, false);
  ASSERT_EQ(state.gLoaderCount, 1);
  const auto framesBefore = machine.loader(0).receivedFrames();

  // A refused call must leave the flag set, because it belongs to the command that is still
  // running, and must not touch the cursor.
  state.gCommandBusy = true;
  EXPECT_EQ(LoaderCommand(1, kLoaderChangeDisc, false), kLoaderBusy);
  EXPECT_TRUE(state.gCommandBusy);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  state.gCommandBusy = false;

  // The codes 7 and 0 give 0 and send no frame, even though the last argument asks for a closing
  // afterwards.
  EXPECT_EQ(LoaderCommand(1, 7, true), 0);
  EXPECT_EQ(LoaderCommand(1, 0, true), 0);
  expectIdle();
  EXPECT_EQ(machine.loader(0).receivedFrames(), framesBefore);

  state.gTaskBusy = true;  // the engines call it while their task runs
  // gTaskBusy does not block a command, whereas it does block a scan (see
  // ScanIsDroppedWhileATaskOrCommandRuns).
  EXPECT_EQ(LoaderCommand(1, kLoaderCloseTray, false), 1);
  expectIdle();
}

TEST_F(LoaderControlTest, TheWindowTakesStopWhileALoaderCommandOrAScanRuns) {
  MachineInForce machine(sim::loadersWithDiscs(1, 3));
  RecordingHost host;
  ScanLoaders(host, false);
  ASSERT_EQ(state.gLoaderCount, 1);
  const struct {
    const char* name;
    std::function<void()> run;
  } actions[] = {
      {"change disc", [] { EXPECT_EQ(LoaderCommand(1, kLoaderChangeDisc, false), 1); }},
      {"scan with arm reset", [&host] { ScanLoaders(host, true); }},
  };
  for (const auto& action : actions) {
    SCOPED_TRACE(action.name);
    state.gCancel = false;
    bool takenWhileBusy = false;
    // The user clicks Stop once the loader has been sent the command's first frame.
    const std::size_t framesBefore = machine.loader(0).receivedFrames().size();
    // Declared after the variables its handler captures by reference, so the timer is destroyed
    // before them.
    QTimer stopClick;
    QObject::connect(&stopClick, &QTimer::timeout, [&] {
      // Waits for the first new frame, then acts once: after gCancel is set, later ticks return
      // here and cannot overwrite takenWhileBusy.
      if (state.gCancel || machine.loader(0).receivedFrames().size() == framesBefore) return;
      state.gCancel = true;
      takenWhileBusy = state.gCommandBusy;
    });
    // The timer can fire only if the action lets events run. If it blocked, gCancel would still be
    // false when it returned.
    stopClick.start(5);
    action.run();
    EXPECT_TRUE(state.gCancel) << "the click waited for the command's end";
    EXPECT_TRUE(takenWhileBusy);
    expectIdle();
  }
}

// With the last argument true a removal is followed by a closing, so one call gives one result for
// two steps.
TEST_F(LoaderControlTest, RemovalWithCloseAfterGivesTheCloseResult) {
  MachineInForce machine(sim::loadersWithDiscs(1, 0));
  auto& loader = machine.loader(0);
  RecordingHost host;
  ScanLoaders(host, false);
  ASSERT_EQ(state.gLoaderCount, 1);

  EXPECT_EQ(LoaderCommand(1, kLoaderRemoveDisc, true), 1);
  EXPECT_FALSE(loader.doorOpen());
  expectIdle();

  // The arm-up reply fails: the removal still succeeds (it ignores that reply), the closing
  // does not, and the closing's result is the one returned.
  loader.setFault({sim::FaultKind::WrongReply, "PH"});
  EXPECT_EQ(LoaderCommand(1, kLoaderRemoveDisc, true), 0);
  EXPECT_TRUE(loader.doorOpen());
  expectIdle();
}

TEST_F(LoaderControlTest, RemovalWithoutCloseAfterLeavesTheTrayOpen) {
  MachineInForce machine(sim::loadersWithDiscs(1, 0));
  auto& loader = machine.loader(0);
  RecordingHost host;
  ScanLoaders(host, false);
  ASSERT_EQ(state.gLoaderCount, 1);
  EXPECT_EQ(LoaderCommand(1, kLoaderRemoveDisc, false), 1);
  EXPECT_TRUE(loader.doorOpen());

  // A failed removal closes nothing: no arm-up is sent after it.
  ASSERT_EQ(LoaderCommand(1, kLoaderCloseTray, false), 1);
  // The loader gives no answer to this command, so the removal itself fails, unlike the "PH" fault
  // in the test above.
  loader.setFault({sim::FaultKind::Silent, "PB"});
  // Counted after the closing above, which sends an arm-up of its own; the search must start
  // behind it.
  const std::size_t framesBefore = loader.receivedFrames().size();
  EXPECT_EQ(LoaderCommand(1, kLoaderRemoveDisc, true), 0);
  const auto frames = loader.receivedFrames();
  EXPECT_TRUE(std::find(frames.begin() + static_cast<std::ptrdiff_t>(framesBefore), frames.end(),
                        kArmUpFrame) == frames.end());
  expectIdle();
}

TEST_F(LoaderControlTest, ScanOfTwoLoadersFillsTheListAndResetsEachArm) {
  MachineInForce machine(sim::loadersWithDiscs(2, 0));
  RecordingHost host;
  bool pendingEventRan = false;
  // A zero timer runs only from the event loop, and nothing but the scan runs that loop here, so
  // the flag proves that the scan processed events.
  QTimer::singleShot(0, [&] { pendingEventRan = true; });
  ScanLoaders(host, true);

  EXPECT_EQ(state.gLoaderCount, 2);
  EXPECT_EQ(host.driveLists, (std::vector<QStringList>{{"Scan..."}, {"D:", "E:"}}));
  // Light 12 goes with "Scan...", and the second code gives the outcome: 2 here, 0 when no loader
  // is found and 3 for an error.
  EXPECT_EQ(host.lights, (std::vector<int>{12, 2}));
  EXPECT_EQ(host.menuUpdates, std::vector<int>{99});
  EXPECT_TRUE(pendingEventRan);  // events ran once while "Scan..." showed
  EXPECT_TRUE(received(machine.loader(0), kArmUpFrame));
  EXPECT_TRUE(received(machine.loader(1), kArmUpFrame));
  expectIdle();
}

// With this profile the list shows drive names from the library, not bare letters. A loader whose
// drive the library does not list gets no entry but still counts as a loader.
TEST_F(LoaderControlTest, DeviceNamesListOnlyTheLoadersWhoseDriveTheLibraryKnows) {
  state.profile = stowmateProfile();
  MachineInForce machine(sim::loadersWithDiscs(2, 0));
  RecordingHost host;
  ScanLoaders(host, true);
  ASSERT_EQ(host.driveLists.size(), 2u);
  EXPECT_EQ(host.driveLists[1], (QStringList{"D: MIRABANT DVDRW K47B3R KU44",
                                             "E: MIRABANT DVDRW K47B3R KU44"}));

  // A library that lists only the second loader's burner: one entry, both arms still reset.
  RecordingHost second;
  // Cleared so that the 2 expected below can come only from the second scan.
  state.gLoaderCount = 0;
  // The list shows the part after the comma, so this entry appears as "E: MIRABANT DVDRW K47B3R
  // KU44".
  const QStringList onlySecond{QStringLiteral("0:1:0,E: MIRABANT DVDRW K47B3R KU44")};
  const auto frames = [&](std::size_t loader) { return machine.loader(loader).receivedFrames(); };
  const std::size_t before0 = frames(0).size();
  const std::size_t before1 = frames(1).size();
  // The third argument supplies the library's drive list. The result is two loaders with one list
  // entry, so a position in the list need not match a loader number.
  ScanLoaders(second, true, [&] { return onlySecond; });
  EXPECT_EQ(state.gLoaderCount, 2);
  EXPECT_EQ(second.driveLists[1], QStringList{"E: MIRABANT DVDRW K47B3R KU44"});
  EXPECT_EQ(second.lights, (std::vector<int>{12, 2}));
  const auto after0 = frames(0);
  const auto after1 = frames(1);
  // The first scan already sent an arm-up to both loaders, so only frames from before0 onward
  // count.
  EXPECT_NE(std::find(after0.begin() + static_cast<std::ptrdiff_t>(before0), after0.end(),
                      kArmUpFrame), after0.end());
  EXPECT_NE(std::find(after1.begin() + static_cast<std::ptrdiff_t>(before1), after1.end(),
                      kArmUpFrame), after1.end());
  expectIdle();
}

TEST_F(LoaderControlTest, ScanWithoutLoadersShowsNil) {
  // An empty specification is a machine without loaders: the count is 0, which is not treated as
  // an error.
  MachineInForce machine(sim::SystemSpec{});
  RecordingHost host;
  ScanLoaders(host, true);
  EXPECT_EQ(state.gLoaderCount, 0);
  EXPECT_EQ(host.driveLists, (std::vector<QStringList>{{"Scan..."}, {"Nil"}}));
  EXPECT_EQ(host.lights, (std::vector<int>{12, 0}));
  EXPECT_EQ(host.menuUpdates, std::vector<int>{99});
  expectIdle();
}

TEST_F(LoaderControlTest, MispairedLoadersShowErrorAndResetNothing) {
  sim::SystemSpec spec = sim::loadersWithDiscs(1, 0);
  sim::ExtraPortSpec secondPort;
  secondPort.answersLikeLoader = true;  // one loader drive, two loader ports
  spec.extraPorts.push_back(secondPort);
  MachineInForce machine(spec);
  RecordingHost host;
  ScanLoaders(host, true);
  // A negative count marks the failed pairing; the test relies on its sign and not on a particular
  // value.
  EXPECT_LT(state.gLoaderCount, 0);
  EXPECT_EQ(host.driveLists, (std::vector<QStringList>{{"Scan..."}, {"Error"}}));
  EXPECT_EQ(host.lights, (std::vector<int>{12, 3}));
  EXPECT_FALSE(received(machine.loader(0), kArmUpFrame));
  expectIdle();
}

TEST_F(LoaderControlTest, ScanIsDroppedWhileATaskOrCommandRuns) {
  RecordingHost host;
  // 3 is a marker value: a scan that went ahead would replace it. The two flags are set one after
  // the other, which shows that either alone drops the scan before it even shows "Scan...".
  state.gLoaderCount = 3;
  state.gTaskBusy = true;
  ScanLoaders(host, true);
  state.gTaskBusy = false;
  state.gCommandBusy = true;
  ScanLoaders(host, true);
  EXPECT_EQ(state.gLoaderCount, 3);
  EXPECT_TRUE(host.driveLists.empty());
  EXPECT_TRUE(host.lights.empty());
  EXPECT_TRUE(host.menuUpdates.empty());
}

TEST_F(LoaderControlTest, CommandErrorTextFollowsTheApplication) {
  EXPECT_EQ(GetCommandErrorText(), "Mirabant command error.");
  state.profile = stowmateProfile();
  // With no language file set, the text has to come from the English fallback.
  state.gLangFile = QString();
  EXPECT_EQ(GetCommandErrorText(), "Mirabant command error.");
  EXPECT_EQ(state.profile.commandError.number, 12);
}

}  // namespace
}  // namespace framework
