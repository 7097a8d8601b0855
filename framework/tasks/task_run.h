#pragma once
// The skeleton that every loader task shares: one physical disc per pass (load, detect, the
// engine's own work, one result row, sorting into the output tub or the reject position), the
// walk of the passes over the task's items, then the end text, the totals and the chime
// request. The engines add only their checks and their operation. The sorting and the end are
// also given as plain functions for the tests.
// Thread: UI. Every call that loads, sorts or waits blocks on the loader and pumps events.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "framework/app_profile.h"
#include "framework/tasks/task_host.h"
#include "framework/tasks/task_texts.h"

namespace framework::tasks {

/// How a task ended; only its closing event lines show it.
enum TaskEndCode : std::int16_t {
  kTaskComplete = 0,
  kTaskStoppedByUser = 1,
  kTaskDeviceError = 2,     // building image files: not enough space on the target drive
  kTaskTankEmpty = 3,       // input tank empty at the first disc
  kTaskNoTargetDisc = 4,    // copying discs only, as are 5 and 6
  kTaskReadError = 5,
  kTaskCopyError = 6,
  kTaskFailureLimit = 9,
};

/// Readies the disc library for a task's first disc: an empty layout with Joliet, burn-proof
/// and OPC on, and the loader's burner selected and unlocked.
void readyBurnerForTask(const SelectedLoader& loader);

/// The closing line of an end code. Code 4 reads "no target disc loaded" when `discNumber` is 1
/// and "read error" otherwise.
QString endTextOf(const EndTexts& texts, std::int16_t endCode, int discNumber = 0);

// --- Sorting a disc at the end of its pass ----------------------------------------------------

enum class DiscExit {
  ToReject,       // remove to the reject position
  StaysInBurner,  // the next change-disc command moves it on to the output tub
  Eject,          // eject and close the tray
};

struct SortingFacts {
  bool failed = false;           // the disc is marked failed
  bool separateBadDisc = false;
  bool planReached = false;      // the task has what it was to produce: eject, do not keep
  bool closeAfterRemove = false; // the plan is reached, or this disc ends the task at its limit
  bool cancel = false;           // gCancel
  std::int16_t doneCode = 0;     // gDoneCode as it stands, possibly left by an earlier disc
  bool lastDisc = false;         // the task ends after this disc: eject, do not keep
};

struct SortingDecision {
  DiscExit exit = DiscExit::StaysInBurner;
  bool closeTrayAfterRemove = false;  // ToReject only
};

SortingDecision decideSorting(const SortingFacts& facts);

struct PassEndFacts {
  bool cancel = false;
  bool commandSucceeded = true;  // the sorting's loader command (or none needed)
  bool failed = false;
  int failureCount = 0;          // discs marked failed so far, this one included
  int failureLimit = 0;          // 0: the engine has no limit
  int doneCount = 0;
  int plannedCount = 0;
};

/// Which cause decides the end of a task when one pass meets several: a Stop (end code 1), a
/// sorting command that the loader failed (2, with the red lamp) and the failure limit (9).
/// Each task's design names its own.
enum class PassEndRule {
  /// The first of Stop, loader failure and limit that holds ends the task; after a Stop the
  /// loader's result is not looked at, so it lights no red lamp.
  StopFirst,
  /// Each cause that holds sets its code in the order Stop, loader, limit: 9 over 2 over 1.
  LimitOverLoaderOverStop,
  /// The limit is judged before the sorting, Stop and the loader after it: 2 over 1 over 9.
  LoaderOverStopOverLimit,
};

struct PassVerdict {
  std::int16_t endCode = kTaskComplete;
  bool stop = false;
  bool redLamp = false;  // the failed sorting command is shown on the loader
};

/// The end code, the stop and the red lamp after a pass, by the task's `rule`; reaching the
/// planned count stops the task with its code unchanged.
PassVerdict judgePassEnd(PassEndRule rule, std::int16_t endCode, const PassEndFacts& facts);

// --- One pass -----------------------------------------------------------------------------------

/// The closing totals a disc's outcome counts in.
enum class ResultTotal { None, Good, Failed, TypeError };

/// The outcome of the disc in hand; the runner writes it as the pass's result row.
struct DiscPass {
  TaskResultRow row;
  bool failed = false;     // marked failed: may go to the reject position, counts to the limit
  bool succeeded = false;  // counts as done; the task moves on to its next item
  ResultTotal total = ResultTotal::None;
  QString rowEvent;        // the event line written with the row; empty: the note
  QStringList rowEvents;   // when not empty: the event lines written with the row instead
  /// Not 0: what failed this disc fails every disc alike (a source that cannot be read), so
  /// the task ends after it with this code and the discs still in the tank stay there.
  std::int16_t endsTaskWith = kTaskComplete;

  /// Sets the result and note cells and the total; `markFailed` marks the disc failed.
  void settle(const QString& result, const QString& note, ResultTotal countIn, bool markFailed);
};

/// What the planned number is compared with.
enum class PlanCount {
  GoodDiscs,   // discs that succeeded (each item is tried again until it succeeds)
  LoadedDiscs, // every disc loaded uses up one item, whatever its outcome
};

/// A pass whose cells are empty but the task type.
DiscPass newPass(const QString& taskType);

/// What never changes between two runs of one task: its name, page, texts and rules.
struct TaskDesign {
  LangRef taskName;
  std::int16_t page = 0;
  const PassTexts* texts = nullptr;  // the application's set; must outlive the run
  LangRef removeDiscText;            // "Remove disc #%..." in the engine's wording
  LangRef goodTotalLine;             // "% disc(s) burnt." or the engine's own
  ResultTotal unknownMediumTotal = ResultTotal::Failed;
  PlanCount planCount = PlanCount::GoodDiscs;
  std::optional<LangRef> examineText{};  // event and caption before the disc is read
  bool plainTankEmptyLine = true;  // "Disc input tank empty!" also before its "Error:" line
  PassEndRule endRule = PassEndRule::StopFirst;
};

/// What the user chose for one run of a task.
struct RunChoices {
  SelectedLoader loader;
  bool separateBadDisc = false;
  bool testWrite = false;  // "(Test)" before every note
  int plannedCount = 0;
  int failureLimit = 0;    // 0: no limit
  bool playChime = false;  // the chime is asked for at the end, unless the run was cut short
  QString projectName{};   // the Project name cell of every row (the backup application's)
};

/// A long operation watched by the progress timer.
struct WatchedRun {
  bool started = false;
  std::int64_t seconds = 0;  // between start and end
};

class TaskRun {
 public:
  /// `design.texts` must be set.
  TaskRun(TaskHost& host, const TaskDesign& design, const RunChoices& choices);

  /// One pass on the next disc. `volumeId` goes into the row before the load; `work` is the
  /// engine's own part, called with a detected disc of a known type that was not stopped.
  /// Returns true when the disc succeeded. Does nothing once the task is to stop.
  bool runPass(const QString& volumeId, const std::function<void(DiscPass&)>& work);

  /// Writes the end text, the totals and the chime request.
  void finish();

  /// The Task type of the passes from the next one on (a task whose name follows an option
  /// that may change while it runs).
  void setTaskName(const QString& taskName) { taskName_ = taskName; }
  /// The CD title of the passes from the next one on (the audio tasks name each disc's title).
  void setCdTitle(const QString& cdTitle) { cdTitle_ = cdTitle; }

  // The steps of a pass, for an engine whose passes take another course (Copy Disc).

  /// Load number +1, "Load disc #" and the disc change. True with a disc in the burner (disc
  /// number +1); false when the task ends here: end code 3 when the first load found no disc,
  /// 2 when the loader failed, else unchanged.
  bool loadNextDisc();
  /// When Stop was pressed: the "Stop" / "Untouched" outcome, true.
  bool settleIfStopped(DiscPass& pass);
  /// Writes `startText` (when not empty) as event and caption, flashes the green lamp and reads
  /// the medium code into DiscTypeCode. False with the "Unknown disc type." outcome, counted in
  /// `unknownTotal` and marked failed, when the medium is not recognised.
  bool examineDisc(DiscPass& pass, const QString& startText, ResultTotal unknownTotal);
  /// The result row: lamp, "(Test)", the event line, the Disc # cell (a separated failure gives
  /// "*" and its number back), the time. Counts the pass's total and, when it succeeded, done.
  void writeRow(DiscPass& pass);
  /// Sends the loader the commands `decision` asks for; the result of the last (1 when none).
  std::int32_t moveDisc(const SortingDecision& decision);
  /// Ends the task after this pass with `endCode`.
  void endWith(std::int16_t endCode);

  bool stopping() const { return stop_; }
  std::int16_t endCode() const { return endCode_; }
  int loadNumber() const { return loadNumber_; }
  /// The number the disc in hand gets in its row, unless it is a separated failure ("*").
  int discNumber() const { return discNumber_; }
  int doneCount() const { return doneCount_; }
  int total(ResultTotal total) const { return totals_[static_cast<std::size_t>(total)]; }

 private:
  void sortDisc(const DiscPass& pass);

  TaskHost& host_;
  const TaskDesign design_;
  const RunChoices choices_;
  const PassTexts& texts_;
  QString taskName_;
  QString cdTitle_;
  int loadNumber_ = 0;
  int discNumber_ = 0;
  int doneCount_ = 0;
  int failureCount_ = 0;
  std::array<int, 4> totals_{};
  std::int16_t endCode_ = kTaskComplete;
  bool stop_ = false;
};

/// How a task's passes go over its items.
struct PassPlan {
  static constexpr int kWhateverComes = -1;  // one item per disc until the task stops
  int copies = 1;
  int itemCount = kWhateverComes;  // items 1..itemCount in each copy
  bool retryUntilGood = false;     // an item goes to disc after disc until one succeeds
};

/// Runs the passes of `plan` (each calls `pass` with its item, 0 for kWhateverComes, and returns
/// whether the disc succeeded), letting events run between passes, until the items are done or
/// the task stops; then finish().
void RunPasses(TaskRun& run, TaskHost& host, const PassPlan& plan,
               const std::function<bool(int item)>& pass);

/// Clears gDone and gDoneCode, sets WritingDisc and calls `start` (a starter); when it started,
/// runs the progress timer until gDone. The wait does not look at gCancel: the progress timer
/// aborts the operation, which then ends through its completion routine.
WatchedRun watchOperation(TaskHost& host, bool writingDisc,
                          const std::function<std::int16_t()>& start);

/// The Disc type cell of a recognised medium: its name and, with a blank, its capacity class.
QString discTypeText(std::int16_t medium);

/// The "hh:mm:ss" time and the short date of now, as the Output time cell shows them.
QString outputTimeNow();

}  // namespace framework::tasks
