/*
 * Runs one backup burn from the press of the button to the final chime. doBackupTask refuses an
 * empty project, resets the shared state flags, obtains an analysis through analysisToBurn and
 * hands it to confirmAndBurn, which asks for the disc range, checks for a loader and calls
 * doBurnBackup. The caller's optional analysis owns the data: the helpers pass a pointer or
 * reference into it, so it must not be reset or replaced while discs burn. Early ends return
 * through doBackupTask, so its closing steps run for them too, except for the empty project.
 */
#include "backup/tasks/backup_task.h"

#include <QDateTime>
#include <QDir>

#include "backup/engine/backup_log.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/number_format.h"
#include "framework/prompt.h"
#include "backup/tasks/task_texts.h"

namespace backup {
namespace {

using framework::GetLangText;
using framework::MessageAnswer;
using framework::MessageButtons;
using framework::MessageIcon;

// A LangRef here carries a section, a number within it and the English text. An event line and its
// message box have separate entries even where the wording is close.
const framework::LangRef kTaskTitle{QStringLiteral("Task_Type"), 1, QStringLiteral("Burn Backup")};
const framework::LangRef kEmptyEvent{QStringLiteral("Burn_Backup"), 29,
                                     QStringLiteral("Error: Backup data is empty.")};
const framework::LangRef kEmptyMessage{QStringLiteral("Burn_Backup"), 30,
                                       QStringLiteral("Error: Backup data contents is empty.")};
const framework::LangRef kAnalyseAgain{
    QStringLiteral("Burn_Backup"), 31,
    QStringLiteral("Do you want to analyze backup source data again?")};
const framework::LangRef kAnalyseAgainTitle{QStringLiteral("Burn_Backup"), 32,
                                            QStringLiteral("Redo Analyzing")};
const framework::LangRef kAnalysing = texts::eventMessage(1, "Analyzing backup source data...");
const framework::LangRef kCancelled = texts::eventMessage(2, "Task cancelled by user.");
const framework::LangRef kNoSourceEvent =
    texts::eventMessage(3, "Error: backup source data not found.");
const framework::LangRef kNoSourceMessage = texts::eventMessage(4, "Backup source data not found.");
const framework::LangRef kErrorTitle = texts::eventMessage(5, "Error");
// The labels of the totals end without a blank because showTotals puts one before the value.
const framework::LangRef kTotalFiles = texts::eventMessage(6, "Total File(s):");
const framework::LangRef kSplitFiles = texts::eventMessage(7, "Split file(s):");
const framework::LangRef kTotalSize = texts::eventMessage(8, "Total File Size:");
const framework::LangRef kRequiredDiscs = texts::eventMessage(9, "Required Disc(s):");
// The three range texts end in "#" or run straight into the number, so confirmAndBurn appends the
// disc number without a blank.
const framework::LangRef kBurnOne = texts::eventMessage(10, "Burn Backup #");
const framework::LangRef kBurnFrom = texts::eventMessage(11, "Burn from Backup #");
const framework::LangRef kBurnTo = texts::eventMessage(12, "to Backup #");
const framework::LangRef kStartBurning =
    texts::eventMessage(13, "Start burning backup data to discs...");
const framework::LangRef kNoDevice = texts::eventMessage(14, "Error: Device not ready.");
const framework::LangRef kNoDrive = texts::eventMessage(15, "Mirabant drive not found.");

// Logs the event before the box opens, so the line is already in the list while the user reads the
// message.
void stopWith(BackupTaskHost& host, const framework::LangRef& event,
              const framework::LangRef& message, const framework::LangRef& title) {
  host.doAddEvent(GetLangText(event));
  host.prompt().showMessage(GetLangText(message), GetLangText(title), MessageButtons::Ok,
                            MessageIcon::Critical);
}

/// The analysis to burn: the kept one, or a new one that is kept; none when the task ends here.
const BackupAnalysis* analysisToBurn(BackupTaskHost& host, std::optional<BackupAnalysis>& kept) {
  // Starting at Yes makes a run without a kept analysis go straight to analysing, with no
  // question. With one, Yes analyses anew, No falls through both tests and reuses it, and Cancel
  // ends the task.
  MessageAnswer answer = MessageAnswer::Yes;
  if (kept)
    answer = host.prompt().showMessage(GetLangText(kAnalyseAgain), GetLangText(kAnalyseAgainTitle),
                                       MessageButtons::YesNoCancel, MessageIcon::Question);
  if (answer == MessageAnswer::Cancel) {
    // The kept analysis survives this cancel, so the next run can offer it again.
    host.doAddEvent(GetLangText(kCancelled));
    return nullptr;
  }
  if (answer == MessageAnswer::Yes) {
    host.doAddEvent(GetLangText(kAnalysing));
    // The old result is dropped before the new analysis starts. If that one is cancelled nothing
    // is kept, and the next run analyses without asking.
    kept.reset();
    std::optional<BackupAnalysis> fresh = host.analyse();
    // A result that arrives with gCancel set is discarded as well, so a stopped analysis is
    // neither burned nor kept.
    if (!fresh || host.appState().gCancel) {
      host.doAddEvent(GetLangText(kCancelled));
      return nullptr;
    }
    kept = std::move(fresh);
  }
  // What the set will lack is in the error list before anything is burned.
  for (const LeftOutItem& item : kept->leftOut)
    host.appendErrorRow({QString(), QString(), LeftOutText(item.reason), item.path});
  // Tested only after the left-out items are listed, so the user sees them even when no disc can
  // be burned. The reason text is built first because it reads failedName and logPath, which the
  // reset below destroys.
  if (kept->end == AnalysisEnd::RowNeverFits || kept->end == AnalysisEnd::LogNotWritten) {
    // A layout that could not be finished has no discs to burn: the task ends on its reason.
    const QString reason =
        kept->end == AnalysisEnd::RowNeverFits
            ? GetLangText(texts::kRowNeverFits, kept->failedName)
            : GetLangText(texts::kLogNotWritten, QDir::toNativeSeparators(kept->logPath));
    host.doAddEvent(reason);
    host.prompt().showMessage(reason, GetLangText(kErrorTitle), MessageButtons::Ok,
                              MessageIcon::Critical);
    kept.reset();
    return nullptr;
  }
  if (kept->end == AnalysisEnd::NoSourceData) {
    stopWith(host, kNoSourceEvent, kNoSourceMessage, kErrorTitle);
    // Resetting a failed analysis keeps the next run from offering it for reuse.
    kept.reset();
    return nullptr;
  }
  // Points into the caller's optional and holds until that is reset or assigned.
  return &*kept;
}

// fileCount leaves out the split files, so the first line adds them: 120 files and 3 split ones
// show 123, then 3 on the line below.
void showTotals(BackupTaskHost& host, const BackupAnalysis& analysis, const QString& discType) {
  const auto line = [&](const framework::LangRef& label, const QString& value) {
    host.addBoldEvent(GetLangText(label) + u' ' + value);
  };
  // A split file is one of the set's files, as the restore's question counts them.
  line(kTotalFiles, framework::FormatGrouped(
                        SaturatingSum(analysis.summary.fileCount, analysis.summary.splitCount)));
  line(kSplitFiles, framework::FormatGrouped(analysis.summary.splitCount));
  line(kTotalSize, framework::FormatSize(3, true, analysis.summary.totalBytes));
  line(kRequiredDiscs,
       QString::number(analysis.summary.discCount) + QStringLiteral(" (") + discType + u')');
}

/// The loader check: one rescan when none was found; false (task ended) when still none.
bool loaderAnswers(BackupTaskHost& host) {
  // The count is read again after the rescan and one round of events; a loader found then lets the
  // task go on without a message.
  if (host.appState().gLoaderCount == 0) {
    host.rescanLoaders();
    host.yieldOnce();
  }
  if (host.appState().gLoaderCount != 0) return true;
  stopWith(host, kNoDevice, kNoDrive, kTaskTitle);
  return false;
}

// Everything up to the loader check can still end the task without a disc being touched.
void confirmAndBurn(BackupTaskHost& host, const BackupTaskProject& project,
                    const BackupAnalysis& analysis) {
  showTotals(host, analysis, project.discTypeText);
  const int discs = static_cast<int>(analysis.summary.discCount);
  const std::optional<DiscRange> range = host.askRange(
      {project.name, project.discTypeText, analysis.summary.totalBytes, discs});
  host.yieldOnce();
  if (!range) {
    host.doAddEvent(GetLangText(kCancelled));
    return;
  }
  // A one-disc set has no range worth logging. Otherwise, in the English texts, 3 to 3 gives "Burn
  // Backup #3" and 2 to 4 gives "Burn from Backup #2 to Backup #4".
  if (discs != 1)
    host.addBoldEvent(range->first == range->last
                        ? GetLangText(kBurnOne) + QString::number(range->first)
                        : GetLangText(kBurnFrom) + QString::number(range->first) + u' ' +
                              GetLangText(kBurnTo) + QString::number(range->last));
  host.doAddEvent(GetLangText(kStartBurning));
  const QDateTime start = QDateTime::currentDateTime();
  if (!loaderAnswers(host)) return;
  const BackupRunOutcome outcome =
      doBurnBackup(host, {.layout = &analysis.rows,
                          .discCount = analysis.summary.discCount,
                          .firstDisc = range->first,
                          .lastDisc = range->last,
                          .projectName = project.name,
                          .discTypeText = project.discTypeText,
                          .discCapacity = project.discCapacity,
                          .finalize = project.finalize,
                          .autoErase = project.autoErase,
                          .separateBadDisc = project.separateBadDisc,
                          .playChime = project.playChime,
                          .stopLimit = project.stopLimit,
                          .dvdSpeedIndex = project.dvdSpeedIndex,
                          .cdSpeedIndex = project.cdSpeedIndex,
                          .workFolder = project.workFolder,
                          .startTime = start});
  // A run without a summary leaves the project's row as it was.
  if (outcome.summary) host.saveProjectSummary(*outcome.summary);
}

}  // namespace

// The contents check comes before any flag is touched, so an empty project leaves the shared state
// and the output record alone.
void doBackupTask(BackupTaskHost& host, const BackupTaskProject& project,
                  std::optional<BackupAnalysis>& analysis) {
  if (!project.hasContents) {
    stopWith(host, kEmptyEvent, kEmptyMessage, kTaskTitle);
    return;
  }
  framework::AppState& state = host.appState();
  state.gTaskBusy = true;
  // Cleared before the analysis, since a cancel left from an earlier run would make analysisToBurn
  // throw away the new result.
  state.gCancel = false;
  state.gPlayChime = false;
  state.gDone.store(false, std::memory_order_relaxed);
  if (const BackupAnalysis* toBurn = analysisToBurn(host, analysis))
    confirmAndBurn(host, project, *toBurn);
  // Reached after cancels and errors too, so their rows also go to the record, while the task
  // still counts as busy.
  host.moveResultsToRecord();
  state.gTaskBusy = false;
  host.yieldOnce();
  // Read last, because the flag was cleared at the start and can only be set by what ran since.
  if (state.gPlayChime) host.playChime();
}

}  // namespace backup
