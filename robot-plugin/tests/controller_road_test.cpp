// The whole road from the robot manager to the loader: the plug-in's driver steps against the
// controller program itself, running on a simulated loader.
#include <QProcess>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "robot-plugin/tests/host_harness.h"
#include "sim/protocol.h"
#include "sim/simulator.h"

namespace robotplugin::testing {
namespace {

using robohost::CNeroRoboDriver;

class ControllerRoadTest : public ::testing::Test {
 protected:
  ControllerRoadTest() : system_(sim::loadersWithDiscs(1, 2)) {
    ::setenv("MIRABANT_SYSROOT", system_.root().c_str(), 1);
    controller_.setProgram(QStringLiteral(CONTROLLER_PROGRAM));
    controller_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    controller_.start();
    controller_.waitForStarted();
  }
  ~ControllerRoadTest() override {
    stopController();
    ::unsetenv("MIRABANT_SYSROOT");
  }

  /// Whether the controller came up and finished its start-up scan with arm reset.
  bool controllerReady() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool ready = false;  // as the look that ended the wait saw it
    framework::WaitUntil([&] {
      ready = platform::bus::isListening(framework::ControllerWindowTitle) && armWasReset();
      return controller_.state() != QProcess::Running || ready ||
             std::chrono::steady_clock::now() > deadline;
    });
    return controller_.state() == QProcess::Running && ready;
  }
  /// Ends the controller at once, as a crash would (SIGKILL).
  void stopController() {
    if (controller_.state() == QProcess::NotRunning) return;
    controller_.kill();
    controller_.waitForFinished();
  }
  int run(CNeroRoboDriver& driver, int (CNeroRoboDriver::*step)()) {
    return OnHostThread([&] { return (driver.*step)(); });
  }
  sim::SimulatedLoader& loader() { return system_.loader(0); }
  std::vector<sim::Command> commandsSince(std::size_t from) {
    std::vector<sim::Command> commands;
    const auto frames = loader().receivedFrames();
    for (std::size_t n = from; n < frames.size(); ++n)
      if (const auto command = sim::commandOfFrame(frames[n])) commands.push_back(*command);
    return commands;
  }

  PluginLibrary library;
  CallLog log;
  FakeRobot robot{log};

 private:
  bool armWasReset() {
    for (const std::string& frame : loader().receivedFrames())
      if (sim::commandOfFrame(frame) == sim::Command::GreenOn) return true;
    return false;
  }

  sim::SimulatedSystem system_;
  QProcess controller_;
};

TEST_F(ControllerRoadTest, StepsMoveTheDiscsOfLoaderOneThroughTheController) {
  ASSERT_TRUE(library.loaded()) << ::dlerror();
  ASSERT_TRUE(controllerReady());
  const std::unique_ptr<CNeroRoboDriver> driver(
      library.entry<RoboCreateDriverFn>("nerorobodriver_createdriver")(&robot));

  EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnLoadDisc), 1);
  EXPECT_EQ(loader().trayDisc(), "disc-1");
  EXPECT_FALSE(loader().doorOpen());

  EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnBurnOK), 1);  // kept: nothing moves
  EXPECT_EQ(loader().trayDisc(), "disc-1");

  EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnBurnFailure), 1);
  EXPECT_EQ(loader().rejectDiscs(), std::vector<std::string>{"disc-1"});
  EXPECT_TRUE(loader().doorOpen());  // the tray is left open

  EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnLoadDisc), 1);
  EXPECT_EQ(loader().trayDisc(), "disc-2");
  EXPECT_EQ(loader().tankCount(), 0u);

  // The tank is empty: the controller cannot load, and the host hears of it.
  EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnLoadDisc), 0);

  // No controller running: the step reports failure too.
  stopController();
  EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnCleanUp), 0);
}

TEST_F(ControllerRoadTest, AStepWhoseControllerDiesInTheCommandIsNotReportedDone) {
  ASSERT_TRUE(library.loaded()) << ::dlerror();
  ASSERT_TRUE(controllerReady());
  const std::unique_ptr<CNeroRoboDriver> driver(
      library.entry<RoboCreateDriverFn>("nerorobodriver_createdriver")(&robot));
  loader().setFault(sim::Fault(sim::FaultKind::LateReply, {}, 1000));  // a slow change of disc
  const std::size_t before = loader().receivedFrames().size();

  std::atomic<int> result{-1};
  std::thread host([&] { result = driver->OnLoadDisc(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  framework::WaitUntil([&] {
    return !commandsSince(before).empty() || result != -1 ||
           std::chrono::steady_clock::now() > deadline;
  });
  stopController();  // inside the change of disc: the controller took it up and moved the arm
  framework::WaitUntil([&] { return result != -1; });  // the send ends with the connection
  host.join();
  const auto commands = commandsSince(before);
  ASSERT_FALSE(commands.empty()) << "the controller never started the change";
  EXPECT_EQ(commands.front(), sim::Command::ArmDownP1) << "the change had begun";
  // The host hears only done or not: a command that may have been carried out in part is not.
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace robotplugin::testing
