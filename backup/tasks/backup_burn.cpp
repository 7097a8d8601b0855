#include "backup/tasks/backup_burn.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <algorithm>

#include "backup/engine/backup_helpers.h"
#include "backup/engine/backup_log.h"
#include "backup/engine/disc_layout.h"
#include "backup/engine/stowmate_state.h"
#include "backup/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/completion.h"
#include "framework/disc_texts.h"
#include "framework/drive_speed.h"
#include "framework/lang_text.h"
#include "framework/number_format.h"
#include "framework/tasks/task_run.h"
#include "framework/tasks/write_checks.h"

namespace backup {
namespace {

using framework::GetLangText;
using framework::tasks::DiscPass;
using framework::tasks::ResultTotal;
using framework::tasks::TaskRun;
using framework::tasks::WatchedRun;
using Field = framework::tasks::TaskResultRow::Field;

constexpr std::int16_t kPageBackup = 1;
constexpr std::int16_t kWriteDirection = 1;
constexpr std::int64_t kBlockBytes = 2048;
constexpr int kProgressEveryRows = 10;
const QString kErrorLogBase = QStringLiteral("mb_Error");

/// Counts a file the burn skipped; runs on the disc library's thread.
void countSkippedFile(std::int32_t, std::int32_t) {
  StowmateG().gSkippedFileCount.fetch_add(1, std::memory_order_relaxed);
}

QString timeCell(const QDateTime& time) {
  return time.toString(QStringLiteral("hh:mm:ss")) + u' ' +
         QLocale::system().toString(time.date(), QLocale::ShortFormat);
}

/// What every disc of a set carries, and a set analysed at another time does not: a digest of
/// the set's backup log (it holds the backup time and every line of the set), so that a restore
/// can tell a disc of another backup of the same project. Empty when the log cannot be read.
std::string setIdentityOf(const Layout& layout) {
  constexpr qsizetype kIdentityBytes = 16;
  if (layout.isEmpty() || layout.front().nameOnDisc != kBackupLogName) return {};
  QFile log(layout.front().sourcePath);
  QCryptographicHash digest(QCryptographicHash::Sha256);
  if (!log.open(QIODevice::ReadOnly) || !digest.addData(&log)) return {};
  return digest.result().left(kIdentityBytes).toHex().toUpper().toStdString();
}

/// What the run has gathered over its discs.
struct RunTally {
  std::int64_t files = 0;
  std::int64_t bytes = 0;
  int discsBurned = 0;
  std::int64_t filesLeftOff = 0;
};

/// An item the disc's layout did not take, as the error list names it.
struct FileRefusal {
  QString text;
  QString path;
};

/// Burns backup disc `disc` onto the disc in hand (the engine's part of a pass).
class BackupDiscBurn {
 public:
  BackupDiscBurn(BackupHost& host, const BackupBurnRequest& request, const TaskRun& run,
                 RunTally& tally, int disc, const std::string& setIdentity)
      : host_(host), request_(request), run_(run), tally_(tally), disc_(disc),
        setIdentity_(setIdentity), state_(host.appState()) {}

  void operator()(DiscPass& pass) {
    medium_ = host_.vars().DiscTypeCode;
    do_LockMedium();
    write(pass);
    host_.setProgressTimerEnabled(false);
    do_UnlockMedium();
    // The library is busy until its completion routine has returned; the loader must not move
    // the disc before.
    host_.waitUntil([] { return do_GetState() == 0; });
  }

 private:
  std::int16_t doneCode() const { return state_.gDoneCode.load(std::memory_order_acquire); }

  void write(DiscPass& pass) {
    if (!passesChecks(pass)) return;
    if (stoppedBeforeWriting(pass)) return;
    host_.doAddEvent(GetLangText(texts::kBurnBackup) + u' ' + label(u'/') + QStringLiteral("..."));
    framework::tasks::setWriteOptions(host_, medium_, request_.finalize);
    do_SetSkipFileOnError(disclib::kOn);
    do_SetFileError_Skip(disclib::kOn);
    const DiscLayoutPlan plan = layOut();
    if (layoutRefused(pass))
      listRefusedItems(pass);
    else if (prepare(pass) && !stoppedBeforeWriting(pass))
      burn(pass, plan);
    listFilesLeftOff(pass, plan);
  }

  /// "n/N", or with another separator.
  QString label(QChar separator) const {
    return QString::number(disc_) + separator + QString::number(request_.discCount);
  }

  /// The medium, its size and emptiness (erasing it when allowed), its free space. False with
  /// the pass settled when the disc is refused.
  bool passesChecks(DiscPass& pass) {
    if (!framework::IsWritableMedia(medium_)) {
      pass.row[Field::DiscType] = framework::MediaTypeName(medium_);
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kNotWritable),
                  ResultTotal::TypeError, true);
      return false;
    }
    pass.row[Field::DiscType] = framework::tasks::discTypeText(medium_);
    const std::int64_t total = std::int64_t{do_GetTotalBlocksOnDisc()} * kBlockBytes;
    if (request_.discCapacity > total) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kDiscTypeMismatch),
                  ResultTotal::TypeError, true);
      return false;
    }
    const bool empty = framework::IsDiscEmpty();
    const bool erase = request_.autoErase && !empty && do_Erasable() != 0;
    if (!empty && !erase) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kNotEmpty),
                  ResultTotal::TypeError, true);
      return false;
    }
    state_.gDone.store(false, std::memory_order_relaxed);
    state_.gDoneCode.store(0, std::memory_order_relaxed);
    if (erase) framework::tasks::quickEraseDisc(host_, texts::kWriteChecks);
    host_.yieldOnce();
    if (doneCode() != 0) {
      pass.row[Field::DiscType] = framework::MediaTypeName(medium_);
      pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kAutoEraseFailed),
                  ResultTotal::Failed, true);
      return false;
    }
    erased_ = erase;
    return framework::tasks::passesFreeSpaceCheck(texts::kWriteChecks, pass,
                                                  request_.discCapacity);
  }

  /// Stop pressed during the checks, the erase or the layout: nothing is written.
  bool stoppedBeforeWriting(DiscPass& pass) {
    if (!state_.gCancel) return false;
    settleUnwritten(pass, texts::kStop, texts::kStopByUser, ResultTotal::None, false);
    return true;
  }

  /// Settles the pass of a disc that was not written. Its Disc type says "Untouched", unless
  /// the disc was erased for the write: it no longer holds what it came with, so the row shows
  /// its medium, as a burned disc's does, and the note says that it was erased.
  void settleUnwritten(DiscPass& pass, const framework::LangRef& result,
                       const framework::LangRef& note, ResultTotal total, bool failed) {
    QString text = GetLangText(note);
    if (erased_)
      text = AppendToNote(text, GetLangText(texts::kDiscErased));
    else
      pass.row[Field::DiscType] = GetLangText(texts::kUntouched);
    pass.settle(GetLangText(result), text, total, failed);
  }

  /// Puts the disc's rows into the library's layout, letting events run after each.
  DiscLayoutPlan layOut() {
    const QString collecting = GetLangText(texts::kCollecting);
    host_.doAddEvent(collecting);
    host_.setProgressCaption(collecting);
    const DiscLayoutPlan plan = PlanDiscLayout(*request_.layout, disc_, CheckSourceFile);
    std::int64_t done = 0;
    for (const DiscLayoutStep& step : plan.steps) {
      if (putIntoLayout(step) != 1) refused_.push_back(refusalOf(step));
      if (++done % kProgressEveryRows == 0)
        host_.setProgressFill(static_cast<int>(done * 100 / plan.rows));
      host_.yieldOnce();
    }
    return plan;
  }

  static std::int32_t putIntoLayout(const DiscLayoutStep& step) {
    const std::string folder = step.folder.toStdString();
    const std::string name = step.name.toStdString();
    switch (step.kind) {
      case DiscLayoutStep::Kind::CreateFolder:
        return do_CreateDirLike(folder, name, step.source.toStdString());
      case DiscLayoutStep::Kind::InsertFile:
        return do_InsertFileWithName(folder, step.source.toStdString(), name, {}, 0, 0, 0, 0);
      case DiscLayoutStep::Kind::InsertRange:
        return do_InsertFileWithName(folder, step.source.toStdString(), name, {}, disclib::kOn,
                                     step.startBlock, step.restBytes, step.gibibytes);
    }
    return 0;
  }

  /// The error list's text and path for an item the layout did not take: a file by its
  /// source, a folder by its place on the disc.
  static FileRefusal refusalOf(const DiscLayoutStep& step) {
    if (step.kind == DiscLayoutStep::Kind::CreateFolder) {
      QString onDisc = step.folder.endsWith(u'\\') ? step.folder : step.folder + u'\\';
      return {LayoutRefusalText(), onDisc + step.name};
    }
    const bool sourceGone = do_GetErrorNumber() == disclib::kErrorSourceFile;
    return {sourceGone ? FileErrorText(kFileNotFound) : LayoutRefusalText(), step.source};
  }

  /// A disc whose layout lacks an item is not burned: the set would miss it unseen.
  bool layoutRefused(DiscPass& pass) {
    if (refused_.empty()) return false;
    settleUnwritten(pass, texts::kError, texts::kDataAccessError, ResultTotal::Failed, true);
    return true;
  }

  void listRefusedItems(const DiscPass& pass) {
    for (const FileRefusal& refusal : refused_)
      host_.appendErrorRow({discText(pass), pass.row[Field::VolumeId], refusal.text, refusal.path});
  }

  QString discText(const DiscPass& pass) const {
    return pass.failed && request_.separateBadDisc ? QStringLiteral("*")
                                                   : QString::number(run_.discNumber());
  }

  /// Prepares the layout and labels the disc; false (pass settled) when it cannot be burned.
  bool prepare(DiscPass& pass) {
    host_.setProgressFill(100);
    host_.yieldOnce();
    const QString setting = GetLangText(texts::kSettingTracks);
    host_.doAddEvent(setting);
    host_.setProgressCaption(setting);
    host_.setProgressFill(0);
    const std::int32_t prepared = do_Prepare();
    host_.yieldOnce();
    if (prepared <= 0) {
      settleUnwritten(pass, texts::kError, texts::kDataAccessError, ResultTotal::Failed, false);
      return false;
    }
    do_SetVolumeID(pass.row[Field::VolumeId].toStdString());
    do_SetVolumeSetID(setIdentity_);
    host_.doAddEvent(framework::SetSpeedAndDescribe(medium_, request_.dvdSpeedIndex,
                                                    request_.cdSpeedIndex, kWriteDirection));
    return true;
  }

  void burn(DiscPass& pass, const DiscLayoutPlan& plan) {
    errorLog_ = MakeErrorLogName(request_.workFolder, kErrorLogBase, QDate::currentDate());
    StowmateG().gSkippedFileCount.store(0, std::memory_order_relaxed);
    const WatchedRun run = framework::tasks::watchOperation(host_, true, [&] {
      return static_cast<std::int16_t>(
          do_Burn(framework::DoneCallback, countSkippedFile, 0, errorLog_.toStdString()) &
          0xFFFF);
    });
    if (!run.started) {
      pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kCannotRecord),
                  ResultTotal::Failed, true);
      return;
    }
    do_ClearAll();
    host_.yieldOnce();
    judgeBurn(pass, run, plan);
  }

  void judgeBurn(DiscPass& pass, const WatchedRun& run, const DiscLayoutPlan& plan) {
    if (state_.gCancel) {
      pass.settle(GetLangText(texts::kStop), GetLangText(texts::kStopByUser), ResultTotal::Failed,
                  true);
      return;
    }
    // A write that met the end of a source cut short meanwhile fails on that source; one that
    // took the logged bytes of a source grown meanwhile ends well. Either source changed while
    // the disc was burned.
    const bool sourceFault =
        doneCode() != 0 && do_GetErrorNumber() == disclib::kErrorSourceFile;
    if (sourceFault && failedOnSourcesChangedWhileBurned(pass, plan)) return;
    if (doneCode() == 0) {
      host_.setProgressFill(100);
      const bool wrote = !framework::tasks::burnLeftNothing();
      if (wrote && failedOnSourcesChangedWhileBurned(pass, plan)) {
        host_.setProgressCaption(GetLangText(texts::kError));
        state_.gDoneCode.store(-1, std::memory_order_relaxed);
        return;
      }
      if (wrote) {
        host_.setProgressCaption(QStringLiteral("100%"));
        pass.settle(GetLangText(texts::kSuccess),
                    GetLangText(texts::kElapsed) + u' ' + FormatDuration(run.seconds),
                    ResultTotal::Good, false);
        pass.succeeded = true;
        tally_.files += plan.files;
        tally_.bytes += plan.bytes;
        ++tally_.discsBurned;
        return;
      }
      host_.setProgressCaption(GetLangText(texts::kError));
      state_.gDoneCode.store(-1, std::memory_order_relaxed);
    }
    pass.settle(GetLangText(texts::kFailed),
                GetLangText(texts::kErrorColon) + u' ' + framework::GetTaskErrorText(),
                ResultTotal::Failed, true);
  }

  /// A source that changed between the layout and the end of the write may be on the disc
  /// other than the log gives it (the write takes at most the logged bytes, and whatever the
  /// file holds then): the disc fails and is burned again, where the layout leaves it off.
  /// One that went is not on the disc or was whole on it; the write reports what it skipped.
  bool failedOnSourcesChangedWhileBurned(DiscPass& pass, const DiscLayoutPlan& plan) {
    const DiscLayoutPlan now = PlanDiscLayout(*request_.layout, disc_, CheckSourceFile);
    const QSet<QString> before(plan.changedSources.begin(), plan.changedSources.end());
    QStringList changed;
    for (const QString& source : now.changedSources)
      if (!before.contains(source)) changed << source;
    if (changed.isEmpty()) return false;
    changedWhileBurned_ = QSet<QString>(changed.begin(), changed.end());
    const QString text = ChangedWhileBurnedText();
    pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kErrorColon) + u' ' + text,
                ResultTotal::Failed, true);
    for (const QString& source : changed)
      host_.appendErrorRow({discText(pass), pass.row[Field::VolumeId], text, source});
    return true;
  }

  /// The sources that were gone or changed at the layout and the files the burn skipped:
  /// counted in the disc's note (not after Stop) and listed in the error list, always.
  /// A file named as changed while the disc was burned is not counted or listed again for
  /// what the write found of it.
  void listFilesLeftOff(DiscPass& pass, const DiscLayoutPlan& plan) {
    std::atomic<std::int32_t>& skipped = StowmateG().gSkippedFileCount;
    std::vector<FileError> logged =
        errorLog_.isEmpty() ? std::vector<FileError>{} : ReadBurnErrorLog(errorLog_);
    if (!errorLog_.isEmpty()) QFile::remove(errorLog_);
    const auto named = static_cast<std::int64_t>(std::erase_if(
        logged, [this](const FileError& error) { return changedWhileBurned_.contains(error.path); }));
    const std::int64_t leftOff =
        plan.missingSources.size() + plan.changedSources.size() +
        std::max<std::int64_t>(0, skipped.load(std::memory_order_acquire) - named);
    skipped.store(0, std::memory_order_relaxed);
    if (leftOff == 0 && logged.empty()) return;
    if (!state_.gCancel) {
      QString& note = pass.row[Field::Note];
      note = AppendToNote(note, GetLangText(texts::kSkippedFiles) + u' ' +
                                    framework::FormatGrouped(leftOff));
      tally_.filesLeftOff += leftOff;
    }
    for (const ErrorListRow& row : DiscErrorRows(discText(pass), pass.row[Field::VolumeId],
                                                 plan.missingSources, plan.changedSources,
                                                 logged,
                                                 host_.lastErrorPath()))
      host_.appendErrorRow(row);
  }

  BackupHost& host_;
  const BackupBurnRequest& request_;
  const TaskRun& run_;
  RunTally& tally_;
  const int disc_;
  const std::string& setIdentity_;
  framework::AppState& state_;
  std::int16_t medium_ = 0;
  bool erased_ = false;  // the disc was erased for the write
  QString errorLog_;
  std::vector<FileRefusal> refused_;
  QSet<QString> changedWhileBurned_;
};

ProjectRowSummary summaryOf(const BackupBurnRequest& request, const TaskRun& run,
                        const RunTally& tally, const QString& endText) {
  const int rangeSize = request.lastDisc - request.firstDisc + 1;
  ProjectRowSummary summary;
  summary[0] = timeCell(request.startTime);
  QString& result = summary[6];
  QString& note = summary[7];
  if (tally.discsBurned == rangeSize) {
    result = GetLangText(texts::kSuccess);
  } else if (run.endCode() == framework::tasks::kTaskStoppedByUser ||
             run.endCode() == framework::tasks::kTaskDeviceError ||
             run.endCode() == framework::tasks::kTaskFailureLimit) {
    result = GetLangText(texts::kAbort);
    note = endText;
  } else {
    result = GetLangText(texts::kFailed);
  }
  const int discErrors = run.total(ResultTotal::TypeError) + run.total(ResultTotal::Failed);
  if (discErrors > 0)
    note = AppendToNote(note, GetLangText(texts::kDiscsError, QString::number(discErrors)));
  if (tally.filesLeftOff > 0)
    note = AppendToNote(note, GetLangText(texts::kFilesError,
                                          framework::FormatGrouped(tally.filesLeftOff)));
  summary[1] = framework::FormatGrouped(tally.files);
  summary[2] = framework::FormatSize(3, true, tally.bytes);
  summary[3] = QString::number(tally.discsBurned) + u'/' + QString::number(request.discCount);
  summary[4] = request.discTypeText;
  summary[5] = FormatDuration(std::abs(request.startTime.secsTo(QDateTime::currentDateTime())));
  return summary;
}

}  // namespace

BackupRunOutcome doBurnBackup(BackupHost& host, const BackupBurnRequest& request) {
  host.vars().TaskPage = kPageBackup;
  const framework::tasks::SelectedLoader loader = host.selectedLoader();
  framework::tasks::readyBurnerForTask(loader);
  const QString name = request.projectName.trimmed();
  const int rangeSize = request.lastDisc - request.firstDisc + 1;
  TaskRun run(host,
              {.taskName = texts::kBackupTask,
               .page = kPageBackup,
               .texts = &texts::kPass,
               .removeDiscText = texts::kRemoveDisc,
               .goodTotalLine = texts::kDiscsBurned,
               .plainTankEmptyLine = false,
               .endRule = framework::tasks::PassEndRule::LoaderOverStopOverLimit},
              {.loader = loader,
               .separateBadDisc = request.separateBadDisc,
               .plannedCount = rangeSize,
               .failureLimit = request.stopLimit,
               .playChime = request.playChime,
               .projectName = name.isEmpty() ? GetLangText(texts::kNewProject) : name});
  RunTally tally;
  const std::string setIdentity = setIdentityOf(*request.layout);
  RunPasses(run, host, {.copies = 1, .itemCount = rangeSize, .retryUntilGood = true},
            [&](int item) {
              const int disc = request.firstDisc + item - 1;
              const QString volumeId = QStringLiteral("Backup ") + QString::number(disc) + u'/' +
                                       QString::number(request.discCount);
              return run.runPass(volumeId, BackupDiscBurn(host, request, run, tally, disc, setIdentity));
            });
  BackupRunOutcome outcome{run.endCode(), std::nullopt, tally.files, tally.bytes,
                           tally.discsBurned};
  if (run.endCode() != framework::tasks::kTaskTankEmpty)
    outcome.summary = summaryOf(request, run, tally,
                                framework::tasks::endTextOf(texts::kPass.end, run.endCode()));
  return outcome;
}

}  // namespace backup
