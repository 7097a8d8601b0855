/*
 * Reads a source disc into a temporary image and burns that image onto the discs that follow,
 * switching to a new source when a filled disc turns up. run() alternates sourcePass and
 * targetPasses, and a false result from either ends the task. A judged disc has its DiscPass
 * settled, written as a row and then sorted by the loader, in that order. Image path and size
 * travel from the read to the targets through gTempImageFile and gTempImageSize, while gCancel and
 * gDoneCode tell how an operation ended.
 */
#include "burning/tasks/copy_disc.h"

#include <QFileInfo>
#include <optional>

#include "burning/tasks/disc_source.h"
#include "burning/tasks/image_file.h"
#include "framework/tasks/medium_kinds.h"
#include "framework/tasks/operation_starters.h"
#include "burning/tasks/pressmate_state.h"
#include "burning/tasks/pressmate_tasks.h"
#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/drive_speed.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "platform/program_folder.h"

namespace burning {
namespace {

using framework::GetLangText;
using Field = TaskResultRow::Field;

constexpr std::int16_t kWriteDirection = 1;
constexpr std::int16_t kReadDirection = 2;
constexpr std::int16_t kSizeOnly = 3;

class DiscCopier {
 public:
  explicit DiscCopier(PressmateHost& host)
      : host_(host), state_(framework::StateAs<PressmateState>(host.appState())),
        options_(host.pageOptions(kPageCopyDisc)), loader_(host.selectedLoader()),
        driveRoot_(driveRootOf(loader_)), readSourceName_(GetLangText(texts::kReadSourceTask)),
        copyDiscName_(GetLangText(texts::kCopyDiscTask)),
        run_(startTask(host,
                       {.taskName = texts::kCopyDiscTask,
                        .page = kPageCopyDisc,
                        .texts = &texts::kPass,
                        .removeDiscText = texts::kRemoveDisc,
                        .goodTotalLine = texts::kDiscsCopied,
                        .plainTankEmptyLine = false},
                       options_, options_.copies, TaskWrites::Discs)) {}

  void run() {
    host_.doMakeTempFolder();
    bool loadSource = true;
    for (;;) {
      resetProgress();
      // The image of the previous source goes before the next read: two reads on one day use the
      // same file name, which carries just the date.
      framework::DeleteFileIfExists(state_.gTempImageFile);
      if (loadSource && !run_.loadNextDisc()) break;
      // From the second round on the source is already in the burner, left there by targetPasses.
      loadSource = false;
      if (!sourcePass() || !targetPasses()) break;
    }
    finish();
  }

 private:
  // Judged means the disc has its result and still needs its row and its sorting; NextSource
  // leaves it in the burner without either.
  enum class TargetOutcome { Judged, NextSource };

  void resetProgress() {
    host_.setProgressFill(0);
    host_.setProgressCaption({});
  }

  /// The disc in the burner as the next source; true when the targets are to follow.
  bool sourcePass() {
    DiscPass pass = newPass(readSourceName_);
    readImagePath_.clear();
    // A source stopped before its read has no image to delete; the stop ends the task below.
    const bool good = !run_.settleIfStopped(pass) && readSource(pass);
    if (!good) framework::DeleteFileIfExists(readImagePath_);
    run_.writeRow(pass);
    // The disc is sorted before the reasons to end are looked at, so this also happens after a
    // stopped or failed read. The order of the tests below decides which reason counts: stop,
    // loader error, plan reached, read error.
    const std::int32_t command = run_.moveDisc(sortingOf(pass));
    if (state_.gCancel) return endWith(kTaskStoppedByUser);
    if (command != 1) return endWithLoaderError();
    if (planReached()) return false;
    if (!good) return endWith(kTaskReadError);
    imagePath_ = state_.gTempImageFile;
    imageSize_ = state_.gTempImageSize;
    emptyTargets_ = 0;
    return true;
  }

  /// Target after target; true when a disc that holds data is in the burner as the next source.
  bool targetPasses() {
    for (;;) {
      resetProgress();
      if (!run_.loadNextDisc()) return false;
      DiscPass pass = newPass(copyDiscName_);
      // NextSource returns before writeRow and moveDisc: the disc stays in the burner and gets its
      // row as a source in the next round.
      if (!run_.settleIfStopped(pass) && copyTo(pass) == TargetOutcome::NextSource) return true;
      run_.writeRow(pass);
      const std::int32_t command = run_.moveDisc(sortingOf(pass));
      if (state_.gCancel) return endWith(kTaskStoppedByUser);
      if (command != 1) return endWithLoaderError();
      // Zero here means that the first disc after the source was not empty, or that a disc could
      // not be examined; both end the task as a copy error.
      if (emptyTargets_ == 0) return endWith(kTaskCopyError);
      if (planReached()) return false;
      if (pass.succeeded) continue;
      // The count runs on across sources and good copies do not reset it, so with a limit of 3 the
      // third bad target ends the task. A limit of 0 is not met, as the count is at least 1 here.
      if (++failureCount_ == options_.failureLimit) return endWith(kTaskFailureLimit);
    }
  }

  // --- Source ------------------------------------------------------------------------------

  /// Reads the source into the temporary image; true when the image is good.
  bool readSource(DiscPass& pass) {
    if (!run_.examineDisc(pass, GetLangText(texts::kReadSourceDisc), ResultTotal::None))
      return false;
    pass.row[Field::DiscType] = discTypeText(host_.vars().DiscTypeCode);
    // Locking and unlocking sit out here so that the early returns of readLockedSource cannot skip
    // the unlock.
    do_LockMedium();
    const bool good = readLockedSource(pass);
    host_.setProgressTimerEnabled(false);
    do_UnlockMedium();
    return good;
  }

  bool readLockedSource(DiscPass& pass) {
    const QString error = GetLangText(texts::kError);
    const QString failed = GetLangText(texts::kFailed);
    if (framework::IsDiscEmpty()) {
      pass.settle(error, GetLangText(texts::kSourceDiscEmpty), ResultTotal::None, false);
      return false;
    }
    do_ClearAll();
    do_SetJolietFS(disclib::kOn);
    do_SetPerformOPC(disclib::kOn);
    do_SetBurnProof(disclib::kOn);
    sourceLabel_ = takeVolumeOf(host_, driveRoot_);
    pass.row[Field::VolumeId] = sourceLabel_;
    host_.doAddEvent(GetLangText(texts::kReadToTempFile));
    // Asked for anew instead of using options_, which was taken when the task began; the speeds
    // are those the host gives at this moment.
    const TaskPageOptions speeds = host_.pageOptions(kPageCopyDisc);
    host_.doAddEvent(framework::SetSpeedAndDescribe(host_.vars().DiscTypeCode,
                                                    speeds.readSpeedDvdIndex,
                                                    speeds.readSpeedCdIndex, kReadDirection));
    host_.yieldOnce();
    if (!layOutWholeDisc(host_, driveRoot_)) {
      pass.settle(failed, GetLangText(texts::kCannotReadSource), ResultTotal::None, false);
      return false;
    }
    const WatchedRun run = watchOperation(host_, false, [&] {
      readImagePath_ = temporaryImagePath(state_.gTempFolder, QDate::currentDate());
      // Works in the folder that temporaryImagePath really chose, which may be the program folder,
      // and runs before the new file is made there.
      clearStalePartialImages(withTrailingSeparator(QFileInfo(readImagePath_).path()));
      if (!makePrivateFile(readImagePath_)) return std::int16_t{0};
      return framework::tasks::doStartBuildImage(readImagePath_);
    });
    if (!run.started) {
      pass.settle(failed, GetLangText(texts::kCannotSaveTempFile), ResultTotal::None, false);
      return false;
    }
    std::int64_t imageSize = 0;
    if (doneCode() == 0 && !state_.gCancel) {
      imageSize = QFileInfo(readImagePath_).size();
      // A build that reports no error but leaves an empty or missing file is turned into an error,
      // so the done code test below fails the pass and sortingOf sees the failure too.
      if (imageSize == 0) state_.gDoneCode.store(-1, std::memory_order_relaxed);
    }
    if (state_.gCancel) {
      pass.settle(GetLangText(texts::kStop), GetLangText(texts::kStopByUser), ResultTotal::None,
                  false);
      return false;
    }
    if (doneCode() != 0) {
      pass.settle(failed, errorNote(), ResultTotal::None, false);
      return false;
    }
    showComplete();
    // Published only now that the image is complete. After a failed read sourcePass deletes the
    // file through readImagePath_ instead.
    state_.gTempImageFile = readImagePath_;
    state_.gTempImageSize = imageSize;
    pass.settle(GetLangText(texts::kSuccess),
                GetLangText(texts::kImageSize) + ' ' +
                    framework::FormatSize(kSizeOnly, true, imageSize),
                ResultTotal::None, false);
    pass.succeeded = true;
    return true;
  }

  // --- Target ------------------------------------------------------------------------------

  TargetOutcome copyTo(DiscPass& pass) {
    if (!run_.examineDisc(pass, GetLangText(texts::kCopyToTargetDisc), ResultTotal::TypeError)) {
      // Makes targetPasses end with a copy error, even after good copies from this source.
      emptyTargets_ = 0;
      return TargetOutcome::Judged;
    }
    const std::int16_t medium = host_.vars().DiscTypeCode;
    pass.row[Field::DiscType] = discTypeText(medium);
    pass.row[Field::VolumeId] = sourceLabel_;
    do_LockMedium();
    if (!framework::IsDiscEmpty()) {
      // A filled disc becomes a source when an empty one has come since the last source and this
      // is not the last planned load. With 5 copies planned it can do so at load 3, but at load 5
      // it is refused, since no planned load would remain to copy it onto.
      if (run_.loadNumber() != options_.copies && emptyTargets_ != 0) {
        // This return bypasses the unlock at the end of the method; readSource locks the disc
        // again.
        do_UnlockMedium();
        return TargetOutcome::NextSource;
      }
      refuse(pass, GetLangText(texts::kDiscNotEmpty));
    } else {
      // Counted before the suitability test: an empty disc of the wrong kind is a bad target, but
      // does not end the task as a copy error.
      ++emptyTargets_;
      if (const auto refusal = refusalOf(medium)) {
        refuse(pass, *refusal);
      } else {
        burn(pass, medium);
        host_.setProgressTimerEnabled(false);
      }
    }
    do_UnlockMedium();
    return TargetOutcome::Judged;
  }

  static void refuse(DiscPass& pass, const QString& note) {
    pass.settle(GetLangText(texts::kError), note, ResultTotal::TypeError, true);
  }

  /// Why an empty target cannot take the image; nothing when it can.
  std::optional<QString> refusalOf(std::int16_t medium) const {
    // Reached by discs that passed IsDiscEmpty, so for a DVD-RW the session count has the last
    // word on emptiness.
    if (do_SessionsOnDisc() != 0 && framework::tasks::isDvdRw(medium)) return GetLangText(texts::kDiscNotEmpty);
    if (!framework::IsWritableMedia(medium)) return GetLangText(texts::kNotWritableCopyDisc);
    // Widened to 64 bits before multiplying, as the byte count of a DVD does not fit in 32.
    const std::int64_t total = std::int64_t{do_GetTotalBlocksOnDisc()} * framework::kBlockBytes;
    // Total size is tested before free space, so a disc too small altogether is reported as the
    // wrong type and not as short of space.
    if (imageSize_ > total)
      return GetLangText(texts::kDiscTypeMismatch) + ' ' +
             framework::FormatSize(framework::kSizeFree, true, total);
    const std::int64_t free = std::int64_t{do_GetFreeBlocksOnDisc()} * framework::kBlockBytes;
    if (imageSize_ > free)
      return GetLangText(texts::kFreeSpaceShort) + ' ' +
             framework::FormatSize(framework::kSizeFree, true, free);
    return std::nullopt;
  }

  void burn(DiscPass& pass, std::int16_t medium) {
    do_ClearAll();
    do_SetBurnProof(disclib::kOn);
    do_SetPerformOPC(disclib::kOn);
    TaskWindowVariables& vars = host_.vars();
    vars.WillFinalize = !framework::tasks::neverFinalised(medium) && options_.finalize;
    do_SetFinalizeDisc(vars.WillFinalize ? disclib::kOn : disclib::kOff);
    const TaskPageOptions speeds = host_.pageOptions(kPageCopyDisc);
    host_.doAddEvent(framework::SetSpeedAndDescribe(vars.DiscTypeCode, speeds.writeSpeedDvdIndex,
                                                    speeds.writeSpeedCdIndex, kWriteDirection));
    const WatchedRun run = watchOperation(host_, true, [&] {
      host_.doAddEvent(GetLangText(texts::kGetConfiguration));
      return framework::tasks::doStartBurnImage(imagePath_);
    });
    const QString failed = GetLangText(texts::kFailed);
    if (!run.started) {
      pass.settle(failed, GetLangText(texts::kCannotRecord), ResultTotal::Failed, true);
      return;
    }
    do_ClearAll();
    do_SetPerformOPC(disclib::kOn);
    host_.yieldOnce();
    // Stop is tested before the done code, so a stopped burn is noted as stopped whatever code it
    // left.
    if (state_.gCancel) {
      pass.settle(failed, GetLangText(texts::kStopByUser), ResultTotal::Failed, true);
    } else if (doneCode() != 0) {
      pass.settle(failed, errorNote(), ResultTotal::Failed, true);
    } else {
      showComplete();
      pass.settle(GetLangText(texts::kSuccess),
                  GetLangText(texts::kElapsed) + ' ' +
                      framework::FormatDuration(static_cast<std::int32_t>(run.seconds)),
                  ResultTotal::Good, false);
      pass.succeeded = true;
    }
  }

  // --- Shared ------------------------------------------------------------------------------

  std::int16_t doneCode() const { return state_.gDoneCode.load(std::memory_order_acquire); }

  static QString errorNote() {
    return GetLangText(texts::kErrorColon) + ' ' + framework::GetTaskErrorText();
  }

  void showComplete() {
    host_.setProgressFill(100);
    host_.setProgressCaption(QStringLiteral("100%"));
  }

  /// The planned number counts good source reads and good copies; 0 is met only before the
  /// first of them.
  bool planReached() const { return run_.doneCount() == options_.copies; }

  // Called after the pass is settled and its row written, because it reads pass.failed and the
  // current count, load number, stop flag and done code.
  SortingDecision sortingOf(const DiscPass& pass) const {
    return decideSorting({.failed = pass.failed,
                          .separateBadDisc = options_.separateBadDisc,
                          .planReached = planReached(),
                          .closeAfterRemove = run_.loadNumber() == options_.copies,
                          .cancel = state_.gCancel,
                          .doneCode = doneCode()});
  }

  bool endWith(std::int16_t endCode) {
    run_.endWith(endCode);
    return false;
  }

  bool endWithLoaderError() {
    host_.doLedRedOn();
    return endWith(kTaskDeviceError);
  }

  void finish() {
    // Source reads settle with ResultTotal::None, so a task that read a source but judged no
    // target shows zero in all three totals.
    const bool nothingCopied = run_.total(ResultTotal::Good) == 0 &&
                               run_.total(ResultTotal::Failed) == 0 &&
                               run_.total(ResultTotal::TypeError) == 0;
    if (run_.endCode() != kTaskTankEmpty && nothingCopied && !state_.gCancel)
      run_.endWith(kTaskNoTargetDisc);
    run_.finish();
  }

  PressmateHost& host_;
  PressmateState& state_;
  const TaskPageOptions options_;
  const SelectedLoader loader_;
  const QString driveRoot_;
  const QString readSourceName_;
  const QString copyDiscName_;
  // Must stay below options_: members are initialised in declaration order, and startTask receives
  // options_.
  TaskRun run_;
  QString sourceLabel_;
  QString readImagePath_;  // the image the current source read writes
  QString imagePath_;      // the image the targets receive
  std::int64_t imageSize_ = 0;
  int emptyTargets_ = 0;   // empty targets since the current source was read
  int failureCount_ = 0;   // bad targets counted toward the failure limit
};

}  // namespace

QString temporaryImagePath(const QString& tempFolder, const QDate& date) {
  QString folder = tempFolder;
  if (!framework::FolderExists(folder)) framework::MakeFolder(folder);
  if (!framework::FolderExists(folder))
    folder = QString::fromStdString(platform::programFolder().string());
  return withTrailingSeparator(folder) + QStringLiteral("mbiso_") +
         date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".iso");
}

void doCopyDisc(PressmateHost& host) { DiscCopier(host).run(); }

}  // namespace burning
