#pragma once
// What the task engines use of the window that runs them: its task variables, event and result
// lists, progress panel, the loader chosen in its drive list, the option values of its task
// pages, the loader lamps, the progress and settle timers, event pumping and message boxes.
// The burning application's main window implements it; tests run the engines on a headless
// host. Every call is made on the user-interface thread.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "burning/tasks/burn_image_list.h"
#include "burning/tasks/data_disc_list.h"
#include "burning/tasks/grab_target_list.h"
#include "framework/app_state.h"
#include "framework/prompt.h"

namespace burning {

/// Task pages: their controls and lists are indexed by these numbers.
enum TaskPageNumber : std::int16_t {
  kPageBurnData = 1,  // also Build ISO
  kPageCopyDisc = 4,
  kPageGrabImage = 5,
  kPageBurnImage = 6,
  kPageErase = 7,
  kPageTestDisc = 8,
};

/// The window variables that engines, detection and timers share.
struct TaskWindowVariables {
  std::int16_t TaskPage = 0;       // the running task's page; the timers use it
  bool WritingDisc = false;        // the watched operation writes a disc
  bool WillFinalize = false;       // the disc being written is finalised
  bool WaitElapsed = false;        // set by the settle timer's tick
  std::int16_t DiscTypeCode = 0;   // medium code of the loaded disc
};

/// The option values of one task page as the window shows them when asked.
struct TaskPageOptions {
  std::int16_t copies = 1;          // DiscNum: copies, or number of discs (0: auto detect)
  std::int16_t plannedCount = 1;    // DiscQTY: good discs the task is to produce
  std::int16_t failureLimit = 1;    // StopTask: list index + 1
  bool separateBadDisc = false;     // OPChk(1) of the start page
  bool playChime = false;           // OPChk(0) of the start page
  bool finalize = false;
  bool testWrite = false;
  bool autoErase = false;
  bool importSession = false;
  std::int16_t writeSpeedDvdIndex = 0;  // list index: 0 maximum
  std::int16_t writeSpeedCdIndex = 0;
  std::int16_t readSpeedDvdIndex = 0;
  std::int16_t readSpeedCdIndex = 0;
  QString outputFolder;             // vsPH(1): the folder for Build ISO's image files
  bool quickErase = true;           // EraseMode(0) selected, else a full erase
  bool skipBlank = false;           // SkipBlank: leave empty discs unerased
  bool testCapacity = false;        // TestDisc(0)
  bool testReadSpeed = false;       // TestDisc(1)
  bool testWriteSpeed = false;      // TestDisc(2)
};

/// The loader chosen in the drive list.
struct SelectedLoader {
  std::int32_t deviceIndex = 0;  // list index + 1
  QChar driveLetter;             // first character of the list entry
};

/// One row of a task's result list, cells in the list's column order.
struct TaskResultRow {
  enum Cell { DiscNumber, OutputTime, TaskType, TaskResult, DiscType, VolumeId, Note, CellCount };
  std::array<QString, CellCount> cells;
  QString& operator[](Cell cell) { return cells[cell]; }
  const QString& operator[](Cell cell) const { return cells[cell]; }
};

class TaskHost {
 public:
  virtual ~TaskHost() = default;

  /// The application state (gCancel, gDone, gDoneCode, gPlayChime, ...); the completion
  /// routines write the same object.
  virtual framework::AppState& appState() = 0;
  virtual TaskWindowVariables& vars() = 0;
  virtual framework::Prompt& prompt() = 0;

  /// Appends an event line (time and text) to the event list of the page shown; a blank text
  /// adds nothing. Yields once to the window system.
  virtual void doAddEvent(const QString& text) = 0;
  /// Appends a row at the end of the result list of `page`, selects it and shows it.
  virtual void appendResultRow(std::int16_t page, const TaskResultRow& row) = 0;
  /// The progress panel of the running task's page.
  virtual void setProgressFill(int percent) = 0;
  virtual void setProgressCaption(const QString& caption) = 0;

  virtual SelectedLoader selectedLoader() = 0;
  /// The option values of `page` as they stand now.
  virtual TaskPageOptions pageOptions(std::int16_t page) = 0;
  /// The data discs of the Burn Data page.
  virtual const DataDiscList& dataDiscs() = 0;
  /// The target list of the Grab Image page with its output folder (vsPH of that page).
  virtual const GrabTargetList& grabTargets() = 0;
  /// The image files of the Burn Disc Image page.
  virtual const BurnImageList& burnImages() = 0;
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

}  // namespace burning
