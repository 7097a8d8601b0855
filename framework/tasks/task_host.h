#pragma once
// What a task engine uses of the window that runs it, whatever the application: the window's
// task variables, its event and result lists and progress panel, the loader chosen in its drive
// list, the loader lamps, the progress and settle timers, event pumping, message boxes and the
// application state. An application's engines need more of their own window (the data of their
// pages): its host interface derives from this one (virtually, as the window's base does).
// Main windows implement it through the task window base; engine tests run on a headless host.
// Every call is made on the user-interface thread.
#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>

#include "framework/tasks/result_row.h"

namespace framework {
struct AppState;
class Prompt;
}  // namespace framework

namespace framework::tasks {

/// The window variables that engines, detection and timers share.
struct TaskWindowVariables {
  std::int16_t TaskPage = 0;       // the running task's page; the timers use it
  bool WritingDisc = false;        // the watched operation writes a disc
  bool WillFinalize = false;       // the disc being written is finalised
  bool WaitElapsed = false;        // set by the settle timer's tick
  std::int16_t DiscTypeCode = 0;   // medium code of the loaded disc
};

/// The loader chosen in the drive list.
struct SelectedLoader {
  std::int32_t deviceIndex = 0;  // list index + 1
  QChar driveLetter;             // first character of the list entry
};

class TaskHost {
 public:
  virtual ~TaskHost() = default;

  /// The application state (gCancel, gDone, gDoneCode, gPlayChime, ...): the one way engines
  /// reach it. The completion routines write the same object.
  virtual AppState& appState() = 0;
  virtual TaskWindowVariables& vars() = 0;
  virtual Prompt& prompt() = 0;

  /// Appends an event line (time and text) to the event list of the page shown; a blank text
  /// adds nothing. Yields once to the window system.
  virtual void doAddEvent(const QString& text) = 0;
  /// Appends a row at the end of the result list of `page`, selects it and shows it.
  virtual void appendResultRow(std::int16_t page, const TaskResultRow& row) = 0;
  /// The progress panel of the running task's page.
  virtual void setProgressFill(int percent) = 0;
  virtual void setProgressCaption(const QString& caption) = 0;

  virtual SelectedLoader selectedLoader() = 0;
  /// Makes gTempFolder name an existing folder: when it does not, the folder "TEMP" in the
  /// program folder (created), or the program folder itself when that cannot be made.
  virtual void doMakeTempFolder() = 0;

  /// The lamps of the selected loader (each opens and closes its port).
  virtual void doLedGreenFlash() = 0;
  virtual void doLedGreenOn() = 0;
  virtual void doLedRedOn() = 0;

  /// The progress timer (750 ms ticks that follow and abort the watched operation) and the
  /// one-shot settle timer (sets vars().WaitElapsed on its tick).
  virtual void setProgressTimerEnabled(bool enabled) = 0;
  virtual void setSettleTimerEnabled(bool enabled) = 0;

  /// Lets pending window events run once.
  virtual void yieldOnce() = 0;
  /// Runs the window's event loop until `condition` holds.
  virtual void waitUntil(const std::function<bool()>& condition) = 0;
};

}  // namespace framework::tasks
