#pragma once
// The driver object the robot manager drives the loader through. Each step tells the running
// loader controller, by one message on the message bus, what to do with loader 1, waits until
// the controller has done it, then lets the host wait 5 s and answers by the host's abort query.
// The plug-in never talks to the loader itself.
//
// Thread: the host's; each step blocks for the controller's whole loader command and then for
// the host's wait. Ownership: the host's robot is not owned; the lock it hands out is, and is
// released with the driver. A step reports success (1) only when the controller answered that
// it carried the command out and the host has not aborted; a controller that is not running,
// refused or failed gives 0.
#include <cstdint>

#include "robot-plugin/robo_host.h"

namespace robotplugin {

/// The button set of a step's message box.
inline constexpr int kStepDialogButtons = 3;
/// How long the host waits after each step's loader command.
inline constexpr int kStepWaitMilliseconds = 5000;

class CMirabantRoboDriver final : public robohost::CNeroRoboDriver {
 public:
  /// Binds the driver to `robot` (may be null: every step then returns at once) and sets the
  /// robot's port up when the port allows it.
  explicit CMirabantRoboDriver(robohost::HostRobot* robot);
  ~CMirabantRoboDriver() override;

  CMirabantRoboDriver(const CMirabantRoboDriver&) = delete;
  CMirabantRoboDriver& operator=(const CMirabantRoboDriver&) = delete;

  int OnLoadDisc() override;
  int OnRemoveBadDisc() override;
  int OnRemoveUntouchedDisc() override;
  int OnBurnOK() override;
  int OnBurnFailure() override;
  /// Shows its text in a test run and answers 0; sends nothing and does not wait.
  int OnExitBurn() override;
  int OnCleanUp() override;
  /// A test run: loads a disc, then reports it good, with step texts and jobs.
  int OnStartTest() override;

 private:
  struct Step;
  int runStep(const Step& step);
  /// In a test run with messages on: the step's message box, `words` and the hint that Cancel
  /// turns them off; Cancel does so for the life of the driver.
  void showStepText(const char* words);

  robohost::HostRobot* hostRobot = nullptr;
  robohost::HostLock* hostLock = nullptr;
  robohost::HostPort* hostPort = nullptr;
  std::int32_t showMessages = 1;
  std::int32_t testMode = 0;
};

}  // namespace robotplugin
