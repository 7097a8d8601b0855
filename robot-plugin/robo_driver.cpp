/*
 * Turns the host's robot callbacks into messages to the running controller. Each disc callback
 * holds a constant Step and passes it to runStep, which sends the message, waits and then asks the
 * host whether the run was aborted; 1 means the step succeeded. OnStartTest sets testMode around a
 * load and a good burn, which turns on the step texts and the test jobs. The host's lock is held
 * only while a job is created or released.
 */
#include "robot-plugin/robo_driver.h"

#include <optional>
#include <string>
#include <utility>

#include "framework/controller_messages.h"
#include "platform/message_bus.h"

namespace robotplugin {
namespace {

using robohost::HostJob;
using robohost::HostLock;

// The robot's line as the host sets it up: baud rate, data bits, stop bits, parity.
constexpr int kPortBaudRate = 14400;
constexpr int kPortDataBits = 8;
constexpr int kPortStopBits = 2;
constexpr int kPortParity = 0;

constexpr int kLockWaitForever = -1;
constexpr int kReleaseValue = 1;

constexpr char kCancelHint[] = "\nPress Cancel, so these messages will not be displayed anymore.";

/// Holds the host's lock, when there is one, for its scope.
class HeldLock {
 public:
  explicit HeldLock(HostLock* lock) : lock_(lock) {
    if (lock_) lock_->Lock(kLockWaitForever);
  }
  ~HeldLock() {
    if (lock_) lock_->Unlock();
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  HostLock* lock_;
};

/// Asks the running controller to carry `message` out on loader 1 and waits until it has.
/// True only when it answered that the command was done.
bool controllerCarriedOut(platform::bus::Message message) {
  // Without a listening controller nothing is sent and the step fails.
  if (!platform::bus::isListening(framework::ControllerWindowTitle)) return false;
  return platform::bus::sendMessage(framework::ControllerWindowTitle, message) ==
         framework::kControllerCommandDone;
}

}  // namespace

struct CMirabantRoboDriver::Step {
  const char* words;
  platform::bus::Message message;
  // The two arguments for CreateJob; empty for steps that make no job.
  std::optional<std::pair<int, int>> testJob;  // taken in a test run only
};

CMirabantRoboDriver::CMirabantRoboDriver(robohost::HostRobot* robot) : hostRobot(robot) {
  if (hostRobot) {
    hostLock = hostRobot->CreateLock();
    hostPort = hostRobot->GetPort();
  }
  // The line is set up only when the port reports status 0; otherwise it is left as it is.
  if (hostPort && hostPort->GetStatus() == 0)
    hostPort->Setup(kPortBaudRate, kPortDataBits, kPortStopBits, kPortParity);
}

CMirabantRoboDriver::~CMirabantRoboDriver() {
  if (hostLock) hostLock->Release(kReleaseValue);
  hostLock = nullptr;
}

void CMirabantRoboDriver::showStepText(const char* words) {
  if (!testMode || !showMessages || !hostRobot) return;
  const std::string text = std::string(words) + kCancelHint;
  robohost::HostMessageDialog* dialog =
      hostRobot->CreateMessageDialog(text.c_str(), kStepDialogButtons);
  if (!dialog) return;
  dialog->Show();
  // Cancel silences the later steps as well; the steps themselves still run.
  if (dialog->GetAnswer() == robohost::HostMessageDialog::kCancelAnswer) showMessages = 0;
  dialog->Release(kReleaseValue);
}

int CMirabantRoboDriver::runStep(const Step& step) {
  if (!hostRobot) return 1;
  showStepText(step.words);
  // A failure is only remembered here, so the wait, the abort query and the job's release still
  // take place.
  const bool carriedOut = controllerCarriedOut(step.message);
  HostJob* job = nullptr;
  if (step.testJob && testMode) {
    const HeldLock held(hostLock);
    job = hostRobot->CreateJob(step.testJob->first, step.testJob->second);
  }
  // The wait runs outside both lock scopes, so the host's lock is free meanwhile, while a test job
  // stays alive until after it.
  hostRobot->Wait(kStepWaitMilliseconds);
  const bool goesOn = hostRobot->IsAborted() == 0;
  if (step.testJob) {
    const HeldLock held(hostLock);
    // The job is null outside a test run, or when the host gave none.
    if (job) job->Release(kReleaseValue);
  }
  return carriedOut && goesOn ? 1 : 0;
}

int CMirabantRoboDriver::OnLoadDisc() {
  static constexpr Step step{"Load Disc.", framework::MSG_LOADER_CHANGE_DISC, std::pair{0, 1}};
  return runStep(step);
}

int CMirabantRoboDriver::OnRemoveBadDisc() {
  static constexpr Step step{"Remove Bad Disc.", framework::MSG_LOADER_REMOVE_DISC, std::nullopt};
  return runStep(step);
}

int CMirabantRoboDriver::OnRemoveUntouchedDisc() {
  static constexpr Step step{"Remove Untouched Disc.", framework::MSG_LOADER_GOOD_DISC,
                             std::nullopt};
  return runStep(step);
}

int CMirabantRoboDriver::OnBurnOK() {
  static constexpr Step step{"Burn OK.", framework::MSG_LOADER_GOOD_DISC, std::pair{1, 2}};
  return runStep(step);
}

int CMirabantRoboDriver::OnBurnFailure() {
  static constexpr Step step{"Burn Failure.", framework::MSG_LOADER_REMOVE_DISC, std::nullopt};
  return runStep(step);
}

int CMirabantRoboDriver::OnCleanUp() {
  static constexpr Step step{"Clean Up.", framework::MSG_LOADER_GOOD_DISC, std::nullopt};
  return runStep(step);
}

int CMirabantRoboDriver::OnExitBurn() {
  showStepText("Exit Burn.");
  return 0;
}

int CMirabantRoboDriver::OnStartTest() {
  testMode = 1;
  showStepText("Start Mirabant Test.");
  // A failed load ends the test before the burn step; testMode has to be cleared on this path too,
  // or later real steps would show texts and create jobs.
  if (OnLoadDisc() == 0) {
    testMode = 0;
    return 0;
  }
  const int result = OnBurnOK();
  testMode = 0;
  return result;
}

}  // namespace robotplugin
