/*
 * Restores a backup from a set of discs loaded one after another, with the log on the first disc
 * deciding what belongs on each. doRestoreBackup checks the target folder, then RestoreRun loops:
 * detect a disc, examine it, write its result row and decide whether to go on. Disc 1 yields the
 * set's size, its identity and the DiscCopier that copies from it and from later discs. A stop by
 * the user travels in gCancel, an end after the current disc in gDoneCode, and the reason in
 * endCode_. Totals and discs not restored are reported only after the copier has closed its
 * unfinished work.
 */
#include "backup/restore/restore_backup.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "backup/engine/backup_log.h"
#include "backup/engine/stowmate_state.h"
#include "backup/restore/restore_texts.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/loader_control.h"
#include "framework/number_format.h"
#include "framework/prompt.h"
#include "framework/tasks/disc_detection.h"
#include "framework/tasks/task_run.h"
#include "platform/own_temporary.h"

namespace backup {
namespace {

namespace t = restore_texts;
using framework::GetLangText;
using framework::tasks::TaskResultRow;
using Field = framework::tasks::TaskResultRow::Field;

const framework::tasks::PassTexts& kPass = texts::kPass;

/// The outcome of one loaded disc, written as its result row.
struct LoadedDisc {
  TaskResultRow row;
  bool reject = false;   // wrong or unusable: to the reject position when separating
  bool endTask = false;
};

// One restore task from first load to final report. It is meant for a single call of run(), since
// the counters, the log and the copier are not reset between calls.
class RestoreRun {
 public:
  RestoreRun(RestoreHost& host, const RestoreRequest& request)
      : host_(host), request_(request), loader_(host.selectedLoader()), state_(StowmateG()),
        taskType_(GetLangText(t::kRestoreTask)) {}

  RestoreOutcome run() {
    // Both flags are shared state and may still be set from an earlier task; left alone, they
    // would end this one at its first disc.
    state_.gCancel = false;
    state_.gDoneCode.store(0, std::memory_order_release);
    host_.vars().TaskPage = kRestorePage;
    framework::tasks::readyBurnerForTask(loader_);
    while (pass()) {
    }
    // There is no copier unless a log was read and the user confirmed the set. The order matters:
    // dropping the join and finishing the folders can both add error rows, so the count of
    // unlisted errors comes last.
    if (copier_) {
      if (const int awaited = copier_->awaitedDisc()) copier_->abandonPendingJoin(discAt(awaited));
      copier_->finishFolders(lastDisc_);
      copier_->listUnlistedErrors(lastDisc_);
    }
    finish();
    outcome_.started = true;
    outcome_.endCode = endCode_;
    return outcome_;
  }

 private:
  // Nonzero means that the task ends after the disc in hand; endAfterDisc stores -1 for this.
  bool doneCodeSet() const { return state_.gDoneCode.load(std::memory_order_acquire) != 0; }
  std::string drive() const { return std::string(1, loader_.driveLetter.toLatin1()) + ':'; }

  /// One loaded disc; false when the loop ends.
  bool pass() {
    // Counts attempts, so it also rises for the load that finds no disc. That is how an empty
    // first load is told from the discs running out later.
    ++loadNumber_;
    host_.setProgressFill(0);
    host_.setProgressCaption({});
    // The count of failed files is per disc: judge reads it and endOfDisc takes it for the note,
    // so it must start at zero here.
    state_.gSkippedFileCount = 0;
    ++outputNumber_;
    LoadedDisc disc;
    disc.row[Field::TaskType] = taskType_;
    host_.doAddEvent(GetLangText(kPass.loadDiscNumber) + QString::number(loadNumber_));
    const auto status = framework::tasks::doDetectDisc(host_, kPass.detect,
                                                       loader_.deviceIndex);
    if (status == framework::tasks::kNoDiscLoaded) {
      // Running out of discs after the first load leaves endCode_ as it is. The missing positions
      // are then named by nameDiscsNotRestored.
      if (loadNumber_ == 1) endCode_ = framework::tasks::kTaskTankEmpty;
      return false;
    }
    if (status == framework::tasks::kLoaderCommandError) {
      endCode_ = framework::tasks::kTaskDeviceError;
      return false;
    }
    examine(disc);
    return !endOfDisc(disc);
  }

  // `counter` is the total in outcome_ that this disc adds to. Settling a disc twice would count
  // it twice.
  void settle(LoadedDisc& disc, const framework::LangRef& result, const framework::LangRef& note,
              int& counter) {
    disc.row[Field::TaskResult] = GetLangText(result);
    disc.row[Field::Note] = GetLangText(note);
    ++counter;
  }

  /// Ends the task after this disc with `code`, the disc being unusable.
  void endAfterDisc(std::int16_t code) {
    // The disc still gets its row and is still ejected or separated; endOfDisc reads this flag
    // afterwards and ends the loop.
    state_.gDoneCode.store(-1, std::memory_order_release);
    endCode_ = code;
  }

  // Adds to none of the totals: a stopped disc is neither restored nor failed.
  void settleStopped(LoadedDisc& disc, const framework::LangRef& note) {
    disc.row[Field::TaskResult] = GetLangText(kPass.stop);
    disc.row[Field::Note] = GetLangText(note);
    disc.endTask = true;
  }

  /// Reads, checks and restores the disc in the drive.
  void examine(LoadedDisc& disc) {
    // A stop that came while the disc was being loaded; the medium is not queried or locked, and
    // its type is shown as untouched.
    if (state_.gCancel) {
      disc.row[Field::DiscType] = GetLangText(kPass.untouched);
      settleStopped(disc, kPass.stopByUser);
      return;
    }
    host_.doLedGreenFlash();
    const std::int32_t medium = do_DiscIs();
    host_.vars().DiscTypeCode = static_cast<std::int16_t>(medium);
    if (medium <= 0) {
      disc.row[Field::DiscType] = GetLangText(kPass.unknown);
      settle(disc, kPass.error, kPass.unknownDiscType, outcome_.discsFailed);
      disc.reject = true;
      endAfterDisc(kRestoreIncorrectDisc);
      return;
    }
    if (framework::IsDiscEmpty()) {
      settle(disc, kPass.error, t::kDiscEmpty, outcome_.discsError);
      endAfterDisc(kRestoreIncorrectDisc);
      do_UnlockMedium();
      return;
    }
    // From here on, each way out of this method unlocks the medium again, before endOfDisc may
    // eject it.
    do_LockMedium();
    disc.row[Field::DiscType] = framework::tasks::discTypeText(static_cast<std::int16_t>(medium));
    // A disc that cannot be opened is not an error yet. As the first disc it ends as "log not
    // found"; later its empty label differs from the expected one and it is refused as incorrect.
    const auto reader = disclib::DiscReader::open(drive());
    const QString label = reader ? QString::fromStdString(reader->volume().label) : QString();
    disc.row[Field::VolumeId] = label;
    // A zero discCount_ means that no set has been confirmed. The first disc passes through both
    // steps: its log is read here, and its files are restored below in the same pass.
    if (discCount_ == 0) readFirstDisc(disc, reader ? &*reader : nullptr);
    // Also catches the user declining the set, which readFirstDisc turns into gCancel.
    if (state_.gCancel) {
      settleStopped(disc, t::kStoppedByUserShort);
      do_UnlockMedium();
      return;
    }
    if (discCount_ != 0) restoreDisc(disc, {reader ? &*reader : nullptr, 0, label});
    do_UnlockMedium();
  }

  /// The backup log of the first disc and the user's confirmation of the set.
  void readFirstDisc(LoadedDisc& disc, const disclib::DiscReader* reader) {
    QString logName;
    // The order of the list is the preference: the older name is taken only when the current one
    // is not on the disc.
    for (const QString& name : {kBackupLogName, kOlderBackupLogName})
      if (logName.isEmpty() && reader && reader->find(name.toStdString())) logName = name;
    if (logName.isEmpty()) {
      settle(disc, kPass.error, t::kLogNotFound, outcome_.discsError);
      return;
    }
    host_.doAddEvent(GetLangText(t::kReadingLog));
    log_ = readLog(*reader, logName);
    if (!log_) {
      host_.yieldOnce();
      settle(disc, kPass.error, t::kLogFormatError, outcome_.discsError);
      return;
    }
    host_.doLedGreenOn();
    const BackupSummary& summary = log_->summary;
    projectName_ = summary.projectName;
    disc.row[Field::ProjectName] = projectName_;
    const ReadyToRestoreFacts facts{projectName_, summary.backupTime, summary.discCount,
                                    SaturatingSum(summary.fileCount, summary.splitCount),
                                    summary.totalBytes, summary.splitCount};
    const ReadyToRestoreLines lines = LinesOf(facts);
    for (const QString& line : {GetLangText(t::kBackupProject) + u' ' + projectName_,
                                lines.backupTime, lines.discs, lines.files, lines.splitFiles,
                                lines.totalSize})
      host_.addBoldEvent(line);
    if (!host_.confirmBackupSet(facts)) {
      state_.gCancel = true;
      return;
    }
    // Set only after the confirmation, because a nonzero count tells the rest of the class that
    // log_ is loaded and, once this method returns, that copier_ exists.
    discCount_ = static_cast<int>(summary.discCount);
    setIdentity_ = reader->volume().volumeSet;
    // The copier keeps a reference to the log inside log_, so log_ must not be assigned again
    // while the copier lives.
    copier_ = std::make_unique<DiscCopier>(host_, request_.copy, *log_);
    host_.enableStop();
  }

  static std::optional<BackupLog> readLog(const disclib::DiscReader& reader, const QString& name) {
    // Removed with its contents when this function returns, so the log has to be parsed completely
    // before then.
    QTemporaryDir folder;
    const QString copy = folder.filePath(name);
    if (!folder.isValid() ||
        !reader.copyFile(name.toStdString(), QFile::encodeName(copy).toStdString(), false))
      return std::nullopt;
    return ReadBackupLog(copy, nullptr);
  }

  /// The disc check by position, then the copying.
  void restoreDisc(LoadedDisc& disc, DiscInHand inHand) {
    host_.doLedGreenFlash();
    disc.row[Field::ProjectName] = projectName_;
    // The position comes from the loading order, not from the disc: the second disc loaded is
    // checked as disc 2, whatever its label says.
    inHand.position = ++discIndex_;
    // Kept without the reader, which is gone when examine returns, while the end of the task still
    // needs the position and label for error rows.
    lastDisc_ = {nullptr, inHand.position, inHand.label};
    host_.doAddEvent(GetLangText(t::kCheckingDisc));
    // The discs of one set all bear the identity of disc 1 (none, when burned before discs bore
    // one): a disc of another backup of the project is refused before any of its files is
    // taken for this set's.
    if (inHand.reader && inHand.reader->volume().volumeSet != setIdentity_) {
      refuseIncorrectDisc(disc);
      return;
    }
    DiscTally tally;
    const int present = inHand.reader ? countPresent(*inHand.reader, tally) : 0;
    if (present == 0) {
      // With nothing of this position on it, the label decides. In a set of three, "Backup 3/3"
      // loaded second is refused and ends the task; "Backup 2/3" without its files is only an
      // error, and the loop goes on to disc 3.
      if (inHand.label != labelOf(discIndex_)) refuseIncorrectDisc(disc);
      else settle(disc, kPass.error, t::kNoBackupData, outcome_.discsError);
      return;
    }
    copier_->restoreDisc(inHand, tally);
    if (copier_->driveFull()) endCode_ = kRestoreDriveFull;
    // Only a copy that was neither stopped nor cut short counts. Single files may still have
    // failed; those have error rows, and the disc is not named as unrestored.
    if (!state_.gCancel && !doneCodeSet()) restoredDiscs_.insert(discIndex_);
    judge(disc, tally);
  }

  /// The label that the backup burn gives the disc of `position` in this set.
  QString labelOf(std::int64_t position) const {
    return QStringLiteral("Backup %1/%2").arg(position).arg(discCount_);
  }

  /// The disc of `position` as an error row names it: with its label when it was checked
  /// last, else with the label that the backup burn gives it.
  DiscInHand discAt(int position) const {
    // A join stopped on disc 2 waits for disc 3. If disc 3 was never checked, its row takes the
    // label made by labelOf; if it was checked last, its own label.
    return {nullptr, position, position == lastDisc_.position ? lastDisc_.label : labelOf(position)};
  }

  // Incorrect discs end the task, because the positions of later discs follow from the loading
  // order.
  void refuseIncorrectDisc(LoadedDisc& disc) {
    settle(disc, kPass.error, t::kIncorrectDisc, outcome_.discsFailed);
    disc.reject = true;
    endAfterDisc(kRestoreIncorrectDisc);
  }

  /// The files and pieces of this position that are on the disc; their bytes are the disc's
  /// total.
  int countPresent(const disclib::DiscReader& reader, DiscTally& tally) const {
    int present = 0;
    for (const BackupLogItem& item : log_->items) {
      // Type '2' is a whole file and '4' a piece. A split file's own line, type '3', has no file
      // on the disc and would count its bytes a second time.
      if (item.disc != discIndex_ || (item.type != '2' && item.type != '4')) continue;
      QString path = item.name;
      // Pieces carry their number padded to three digits: piece 7 of "a/b" is looked up as
      // "a/b.007".
      if (item.type == '4')
        path += QStringLiteral(".%1").arg(item.splitNumber, 3, 10, QChar(u'0'));
      if (const auto entry = reader.find(path.toStdString()); entry && !entry->isFolder) {
        // A negative size in the log counts as zero, so it cannot lower the total.
        tally.total = SaturatingSum(tally.total, std::max<std::int64_t>(0, item.size));
        ++present;
      }
    }
    return present;
  }

  void judge(LoadedDisc& disc, const DiscTally& tally) {
    if (state_.gCancel) {
      settleStopped(disc, t::kStoppedByUserShort);
      return;
    }
    // Bytes alone would not do: a disc holding only empty files has done at 0 but files accessed,
    // and one whose files were all kept out by choice has files skipped.
    if (tally.done <= 0 && tally.filesAccessed <= 0 && tally.filesSkipped <= 0) {
      settle(disc, texts::kFailed, t::kNoneRestored, outcome_.discsFailed);
      return;
    }
    // Copies that failed make the disc an error, whatever else it restored.
    const bool failures = state_.gSkippedFileCount.load() > 0 || doneCodeSet();
    disc.row[Field::TaskResult] = GetLangText(failures ? kPass.error : texts::kSuccess);
    ++(failures ? outcome_.discsError : outcome_.discsRestored);
    QString note;
    if (tally.filesAccessed > 0)
      note = GetLangText(t::kFilesAccessed, framework::FormatGrouped(tally.filesAccessed));
    // The skipped text wraps the note so far: with 12 accessed and 3 skipped, its argument is the
    // accessed text, then ", 3".
    if (tally.filesSkipped > 0)
      note = GetLangText(t::kFilesSkipped, (note.isEmpty() ? QString() : note + QStringLiteral(", ")) +
                                               framework::FormatGrouped(tally.filesSkipped));
    disc.row[Field::Note] = note;
  }

  /// The row, then the disc out of the way. True when the task ends.
  bool endOfDisc(LoadedDisc& disc) {
    host_.doLedGreenOn();
    TaskResultRow& row = disc.row;
    const bool separate = request_.separateBadDisc && disc.reject;
    if (separate) {
      // A separated disc takes no output number, so the increment made in pass is undone.
      row[Field::DiscNumber] = QStringLiteral("*");
      --outputNumber_;
    } else {
      row[Field::DiscNumber] = QString::number(outputNumber_);
      // Read and cleared in one step. After a stop by the user the count is still cleared but left
      // out of the note.
      const std::int32_t errors = state_.gSkippedFileCount.exchange(0);
      if (errors > 0 && !state_.gCancel) {
        QString& note = row[Field::Note];
        if (!note.isEmpty()) note += note.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(", ");
        note += GetLangText(texts::kFilesError, framework::FormatGrouped(errors));
      }
    }
    if (!row[Field::Note].isEmpty()) host_.doAddEvent(row[Field::Note]);
    row[Field::OutputTime] = framework::tasks::outputTimeNow();
    host_.appendResultRow(kRestorePage, row);

    // Also true when no set was confirmed, as both are 0 then; a first disc without a usable log
    // is therefore ejected and the loop ends.
    const bool lastOfSet = discIndex_ == discCount_;
    // 1 means success. A disc in the middle of the set gets no loader command here, so the value
    // stays 1 and the next pass continues.
    std::int32_t result = 1;
    const std::int32_t loader = loader_.deviceIndex;
    if (separate) {
      host_.doAddEvent(GetLangText(texts::kRemoveDisc, QString::number(loadNumber_)));
      result = framework::LoaderCommand(loader, framework::kLoaderRemoveDisc,
                                        lastOfSet || doneCodeSet() || state_.gCancel);
    } else if (lastOfSet || state_.gCancel || doneCodeSet()) {
      host_.doAddEvent(GetLangText(kPass.ejectDisc));
      result = framework::LoaderCommand(loader, framework::kLoaderEject, true);
      if (result == 1) {
        host_.yieldOnce();
        result = framework::LoaderCommand(loader, framework::kLoaderCloseTray, true);
      }
    }
    // The checks below run in rising precedence, each overwriting endCode_. An unrecognised first
    // disc set the incorrect-disc code, yet ends with the no-log code because discCount_ is still
    // 0.
    bool endTask = disc.endTask;
    if (doneCodeSet()) endTask = true;
    if (state_.gCancel) {
      endCode_ = framework::tasks::kTaskStoppedByUser;
      endTask = true;
    }
    if (result != 1) {
      host_.doLedRedOn();
      endCode_ = framework::tasks::kTaskDeviceError;
      endTask = true;
    }
    if (discCount_ == 0 && !state_.gCancel) {
      endCode_ = kRestoreNoBackupLog;
      endTask = true;
    }
    return endTask || lastOfSet;
  }

  /// The discs of the set that were not restored to their end (never loaded, refused, stopped
  /// or cut short), each with its files that were not restored and their bytes: a restore of
  /// part of a set may be meant, but it never reads as the whole set. A split file counts once,
  /// by its whole size, under the disc where its join ended, or, when it never began, under
  /// the disc of its line.
  void nameDiscsNotRestored() {
    const auto notRestored = static_cast<std::int64_t>(discCount_) -
                             static_cast<std::int64_t>(restoredDiscs_.size());
    // Also guards the code below: with no confirmed set, log_ and copier_ may be empty.
    if (discCount_ <= 0 || notRestored <= 0) return;
    // Disc numbers in the log may lie outside the set; those are ignored, as are discs restored to
    // their end.
    const auto named = [this](std::int64_t disc) {
      return disc >= 1 && disc <= discCount_ && !restoredDiscs_.contains(disc);
    };
    struct Held {
      std::int64_t files = 0;
      std::int64_t bytes = 0;
    };
    std::map<std::int64_t, Held> held;
    for (int line = 0; line < static_cast<int>(log_->items.size()); ++line) {
      const BackupLogItem& item = log_->items[static_cast<std::size_t>(line)];
      if (named(item.disc)) held[item.disc];  // named even when none of its files is counted
      if ((item.type != '2' && item.type != '3') || copier_->restored(line)) continue;
      // A split file listed on disc 1 whose join broke on disc 3 counts under disc 3. If disc 3
      // itself ran to its end, the file is not counted here.
      const int joinEnd = item.type == '3' ? copier_->joinEndedOn(line) : 0;
      const std::int64_t position = joinEnd > 0 ? joinEnd : item.disc;
      if (!named(position)) continue;
      Held& disc = held[position];
      ++disc.files;
      disc.bytes = SaturatingSum(disc.bytes, std::max<std::int64_t>(0, item.size));
    }
    host_.addBoldEvent(GetLangText(t::kSetNotWhole, framework::FormatGrouped(notRestored)));
    for (const auto& [position, disc] : held)
      host_.doAddEvent(
          GetLangText(t::kDiscNotRestored, labelOf(position)) +
          u' ' + GetLangText(t::kFileCount, framework::FormatGrouped(disc.files)) +
          QStringLiteral(", ") + framework::FormatSize(3, true, disc.bytes));
  }

  QString endText() const {
    switch (endCode_) {
      case kRestoreDriveFull: return GetLangText(t::kEndDriveFull);
      case kRestoreIncorrectDisc: return GetLangText(t::kEndIncorrectDisc);
      case kRestoreNoBackupLog: return GetLangText(t::kEndNoLog);
      default: return framework::tasks::endTextOf(kPass.end, endCode_);
    }
  }

  void finish() {
    const QString text = endText();
    host_.doAddEvent(text);
    // Neither case has totals to give: no disc was loaded at all, or no log was accepted. The user
    // gets a message box instead.
    const bool fatal = endCode_ == framework::tasks::kTaskTankEmpty || endCode_ == kRestoreNoBackupLog;
    if (fatal) {
      host_.doAddEvent(GetLangText(kPass.eventErrorColon) + u' ' + text);
      host_.prompt().showMessage(text, GetLangText(kPass.errorTitle), framework::MessageButtons::Ok,
                                 framework::MessageIcon::Critical);
    } else {
      const std::pair<const framework::LangRef*, int> totals[] = {
          {&t::kDiscsRestored, outcome_.discsRestored},
          {&kPass.discsFailed, outcome_.discsFailed},
          {&t::kDiscsError, outcome_.discsError}};
      for (const auto& [line, count] : totals)
        if (count > 0) host_.doAddEvent(GetLangText(*line, QString::number(count)));
      nameDiscsNotRestored();
    }
    if (!fatal && endCode_ != framework::tasks::kTaskStoppedByUser && loadNumber_ > 0)
      state_.gPlayChime = request_.playChime;
  }

  RestoreHost& host_;
  // A reference, so the request must outlive the run; doRestoreBackup keeps its own copy for that.
  const RestoreRequest& request_;
  const framework::tasks::SelectedLoader loader_;
  StowmateState& state_;
  const QString taskType_;
  RestoreOutcome outcome_;
  int loadNumber_ = 0;
  int outputNumber_ = 0;
  int discCount_ = 0;
  int discIndex_ = 0;
  QString projectName_;
  std::int16_t endCode_ = framework::tasks::kTaskComplete;
  // Declared before copier_, so that it is destroyed after it: the copier refers to this log until
  // its end.
  std::optional<BackupLog> log_;
  std::unique_ptr<DiscCopier> copier_;
  DiscInHand lastDisc_;
  std::string setIdentity_;               // the volume set of disc 1
  std::set<std::int64_t> restoredDiscs_;  // positions whose copy ran to the disc's end
};

}  // namespace

// An empty path is refused explicitly; a symbolic link that leads to a folder is accepted.
bool IsRestoreTarget(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isDir();
}

bool CanWriteInto(const QString& path) {
  // The restore's files are of that kind: whatever would refuse them refuses the test file.
  return platform::FileCreationError(QFile::encodeName(path).toStdString()) == 0;
}

RestoreOutcome doRestoreBackup(RestoreHost& host, const RestoreRequest& request) {
  const QString& target = request.copy.targetFolder;
  // The write test runs only once the path is known to be a folder, so a missing folder gets its
  // own message.
  const framework::LangRef* refusal = !IsRestoreTarget(target) ? &t::kTargetNotFolder
                                      : !CanWriteInto(target)  ? &t::kTargetNotWritable
                                                               : nullptr;
  if (refusal) {
    host.doAddEvent(GetLangText(kPass.eventErrorColon) + u' ' + GetLangText(*refusal, target));
    return {};
  }
  // A copy, because the copier needs the folder to end in '/': "/home/x" becomes "/home/x/"
  // without changing the caller's request.
  RestoreRequest run = request;
  if (!run.copy.targetFolder.endsWith(u'/')) run.copy.targetFolder += u'/';
  return RestoreRun(host, run).run();
}

}  // namespace backup
