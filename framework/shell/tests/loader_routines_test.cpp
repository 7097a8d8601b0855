// The routines that act on one loader of their own (the lamps a task shows) against a simulated
// loader: the window stays live while the loader works.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>

#include "framework/loader_control.h"
#include "framework/shell/loader_routines.h"
#include "framework/tests/app_state_fixture.h"
#include "framework/tests/machine_in_force.h"
#include "sim/protocol.h"
#include "framework/testing/silent_loader_host.h"

namespace mainwindow {
namespace {

using framework::testing::SilentLoaderHost;

class LoaderRoutinesTest : public framework::testing::AppStateTest {};

TEST_F(LoaderRoutinesTest, StopIsTakenWhileATaskLampCommandRuns) {
  framework::testing::MachineInForce machine(sim::loadersWithDiscs(1, 0));
  SilentLoaderHost host;
  framework::ScanLoaders(host, false);
  ASSERT_EQ(state.gLoaderCount, 1);
  sim::SimulatedLoader& loader = machine.loader(0);
  const struct {
    const char* name;
    std::function<void()> run;
    sim::Command firstCommand;
  } routines[] = {
      {"green lamp flashing", [] { doLedGreenFlash(1); }, sim::Command::LedOff},
      {"green lamp", [] { doLedGreenOn(1); }, sim::Command::GreenOn},
      {"red lamp", [] { doLedRedOn(1); }, sim::Command::RedOn},
  };
  for (const auto& routine : routines) {
    SCOPED_TRACE(routine.name);
    // A loader that answers late, as one busy with its arm does.
    loader.setFault(
        {sim::FaultKind::LateReply, std::string(sim::codeOf(routine.firstCommand)), 300});
    const std::string frame(sim::frameOf(routine.firstCommand));
    const std::size_t framesBefore = loader.receivedFrames().size();
    state.gCancel = false;
    bool returned = false;
    bool takenWhileRunning = false;
    // The user clicks Stop once the loader has the command and has not answered it yet.
    QTimer stopClick;
    QObject::connect(&stopClick, &QTimer::timeout, [&] {
      const auto frames = loader.receivedFrames();
      const bool sent = std::find(frames.begin() + static_cast<std::ptrdiff_t>(framesBefore),
                                  frames.end(), frame) != frames.end();
      if (state.gCancel || !sent) return;
      state.gCancel = true;
      takenWhileRunning = !returned;
    });
    stopClick.start(5);
    routine.run();
    returned = true;
    EXPECT_TRUE(state.gCancel) << "the click waited for the loader's answer";
    EXPECT_TRUE(takenWhileRunning);
  }
  loader.setFault({});
}

}  // namespace
}  // namespace mainwindow
