#pragma once
// A running application asked to end by SIGTERM or SIGHUP (a desktop that logs out) or SIGINT
// (Ctrl-C in the terminal that started it) ends as its user would end it, so that its settings
// are written: the task that runs is asked to stop as its Stop button asks (gCancel), and once
// neither a task nor a loader command runs, the main window closes as Task > Close closes it
// and the event loop ends.
//
// Thread: UI. The window must outlive this object.
#include <QObject>
#include <QTimer>

#include "framework/app_state.h"
#include "framework/windows/termination_signals.h"

class QWidget;

namespace framework::windows {

class CloseOnTermination final : public QObject {
 public:
  /// Takes over the handling of the signals (see TerminationSignals) for `mainWindow`.
  CloseOnTermination(AppState& state, QWidget& mainWindow);

 private:
  void stopAndClose();
  void closeWhenIdle();

  AppState& state_;
  QWidget& mainWindow_;
  TerminationSignals signals_;
  QTimer idleCheck_;
};

}  // namespace framework::windows
