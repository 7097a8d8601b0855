#include "framework/windows/close_on_termination.h"

#include <QCoreApplication>
#include <QWidget>

namespace framework::windows {
namespace {

// How often a request to end looks again whether the task or loader command has ended.
constexpr int kIdleCheckMs = 100;

}  // namespace

CloseOnTermination::CloseOnTermination(AppState& state, QWidget& mainWindow)
    : state_(state), mainWindow_(mainWindow), signals_(this) {
  idleCheck_.setInterval(kIdleCheckMs);
  connect(&signals_, &TerminationSignals::received, this, &CloseOnTermination::stopAndClose);
  connect(&idleCheck_, &QTimer::timeout, this, &CloseOnTermination::closeWhenIdle);
}

void CloseOnTermination::stopAndClose() {
  state_.gCancel = true;
  closeWhenIdle();
}

// The close is refused while a task or a loader command runs; a task that was asked to stop
// ends by itself, and so does a loader command.
void CloseOnTermination::closeWhenIdle() {
  if (state_.gTaskBusy || state_.gCommandBusy || !mainWindow_.close()) {
    idleCheck_.start();
    return;
  }
  idleCheck_.stop();
  QCoreApplication::quit();
}

}  // namespace framework::windows
