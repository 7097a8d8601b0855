/*
 * Reads each fed disc into a new image by laying out its file tree in the disc library and
 * building an image from that layout. doGrabImage pairs each pass with a row of the target list
 * and gives the pass a new DiscGrab, whose call operator locks the disc, then goes through read()
 * and build(). The build writes to a PartialImage, which is renamed to the row's path only after
 * success. Cancel and the outcome are taken from the shared app state, and a failure found after
 * the build is written back there.
 */
#include "burning/tasks/grab_image.h"

#include <QFileInfo>

#include "burning/tasks/disc_source.h"
#include "burning/tasks/image_file.h"
#include "framework/tasks/operation_starters.h"
#include "burning/tasks/pressmate_tasks.h"
#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/drive_speed.h"
#include "framework/lang_text.h"

namespace burning {
namespace {

using framework::GetLangText;
using Field = TaskResultRow::Field;

constexpr std::int16_t kReadDirection = 2;
constexpr std::int16_t kSizeOnly = 3;

/// Reads the disc in hand into one target's image file (the engine's part of a pass).
class DiscGrab {
 public:
  DiscGrab(PressmateHost& host, const QString& driveRoot, const QString& outputFolder,
           const QString& imagePath)
      : host_(host), state_(host.appState()), driveRoot_(driveRoot),
        outputFolder_(outputFolder), imagePath_(imagePath) {}

  void operator()(DiscPass& pass) {
    pass.row[Field::DiscType] = discTypeText(host_.vars().DiscTypeCode);
    // The lock spans the whole reading. read() and build() return early on failure, but control
    // comes back to this method, so the unlock at its end is reached on both branches.
    do_LockMedium();
    if (framework::IsDiscEmpty()) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kDiscEmpty),
                  ResultTotal::TypeError, false);
    } else {
      read(pass);
      host_.setProgressTimerEnabled(false);
    }
    do_UnlockMedium();
  }

 private:
  void read(DiscPass& pass) {
    // Each disc starts from a cleared layout, so this comes before the settings, the volume id and
    // the tree are put in.
    do_ClearAll();
    do_SetJolietFS(disclib::kOn);
    do_SetPerformOPC(disclib::kOn);
    pass.row[Field::VolumeId] = takeVolumeOf(host_, driveRoot_);
    // Asked for again at each disc, so a speed changed on the page applies from the next disc
    // read.
    const TaskPageOptions speeds = host_.pageOptions(kPageGrabImage);
    host_.doAddEvent(framework::SetSpeedAndDescribe(host_.vars().DiscTypeCode,
                                                    speeds.readSpeedDvdIndex,
                                                    speeds.readSpeedCdIndex, kReadDirection));
    host_.yieldOnce();
    if (!layOutWholeDisc(host_, driveRoot_)) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kCannotReadDisc),
                  ResultTotal::Failed, false);
      return;
    }
    build(pass);
  }

  void build(DiscPass& pass) {
    // Lives until build() returns, so each failing return below also removes the unfinished file.
    // If no file could be made, the path is empty and the lambda returns 0 without starting a
    // build.
    PartialImage partial(outputFolder_);
    const WatchedRun run = watchOperation(host_, false, [&]() -> std::int16_t {
      return partial.path().isEmpty() ? 0 : framework::tasks::doStartBuildImage(partial.path());
    });
    if (!run.started) {
      pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kCannotGetImage),
                  ResultTotal::Failed, false);
      return;
    }
    std::int64_t imageSize = 0;
    bool named = false;
    if (doneCode() == 0 && !state_.gCancel) {
      // The size is taken before the move, because a successful moveTo empties path().
      imageSize = QFileInfo(partial.path()).size();
      // An empty file counts as a failure even though the library reported code 0. The mark sets
      // the code to -1, so the branches below report an error and not a success.
      if (imageSize == 0) markOwnFailure();
      else named = partial.moveTo(imagePath_);
    }
    const QString errorColon = GetLangText(texts::kErrorColon) + ' ';
    // Cancel is tested before the done code, so a stopped build is shown as stopped by the user
    // even if it also left an error code.
    if (state_.gCancel) {
      pass.settle(GetLangText(texts::kStop), GetLangText(texts::kStopByUser), ResultTotal::Failed,
                  false);
    } else if (doneCode() != 0) {
      pass.settle(GetLangText(texts::kFailed), errorColon + framework::GetTaskErrorText(),
                  ResultTotal::Failed, false);
    } else if (!named) {
      // Reached when the build ended with code 0 and a non-empty file, but moveTo failed. The file
      // then still has its private name and goes with partial.
      markOwnFailure();
      pass.settle(GetLangText(texts::kFailed), errorColon + GetLangText(texts::kFileIoError),
                  ResultTotal::Failed, false);
    } else {
      host_.setProgressFill(100);
      host_.setProgressCaption(QStringLiteral("100%"));
      const QString note =
          imagePath_ + QStringLiteral(" (") + framework::FormatSize(kSizeOnly, true, imageSize) + ')';
      pass.settle(GetLangText(texts::kSuccess), note, ResultTotal::Good, false);
      pass.succeeded = true;
      pass.rowEvent = GetLangText(texts::kSavedTo) + ' ' + note;
    }
  }

  std::int16_t doneCode() const { return state_.gDoneCode.load(std::memory_order_acquire); }
  /// A failure found after the library reported success: the disc leaves as a failed one.
  void markOwnFailure() { state_.gDoneCode.store(-1, std::memory_order_relaxed); }

  PressmateHost& host_;
  framework::AppState& state_;
  // This reference and the next refer to locals of doGrabImage, which outlive the passes.
  // imagePath_ is a copy because imagePath() returns a temporary string.
  const QString& driveRoot_;
  const QString& outputFolder_;
  QString imagePath_;
};

}  // namespace

void doGrabImage(PressmateHost& host) {
  const TaskPageOptions options = host.pageOptions(kPageGrabImage);
  const GrabTargetList& targets = host.grabTargets();
  // PartialImage joins folder and name by plain concatenation, so the separator must be there:
  // "/tmp/out" without it would put the partial file beside the folder, as "/tmp/out.mbiso-" and
  // so on.
  const QString outputFolder = withTrailingSeparator(targets.outputFolder());
  const QString driveRoot = driveRootOf(host.selectedLoader());
  TaskRun run = startTask(host,
                          {.taskName = texts::kGrabImageTask,
                           .page = kPageGrabImage,
                           .texts = &texts::kPass,
                           .removeDiscText = texts::kRemoveDisc,
                           .goodTotalLine = texts::kImagesGrabbed,
                           .unknownMediumTotal = ResultTotal::TypeError,
                           .planCount = PlanCount::LoadedDiscs,
                           .examineText = texts::kGrabDiscImage,
                           .plainTankEmptyLine = false,
                           .endRule = framework::tasks::PassEndRule::StopFirst},
                          options, targets.count(), TaskWrites::Nothing);
  // Rows count from 1, as imagePath() expects, and the path is looked up when the row's pass
  // begins.
  RunPasses(run, host, {1, targets.count(), false}, [&](int row) {
    host.vars().WritingDisc = false;
    return run.runPass({}, DiscGrab(host, driveRoot, outputFolder, targets.imagePath(row)));
  });
}

}  // namespace burning
