/*
 * Burns the listed image files onto discs from the loader, with one ImageBurn object for each
 * pass. Its write() goes from checks that leave the disc alone, through an optional erase, to the
 * checks that depend on the erase, and only then sets the options and speed and burns. Each check
 * that fails ends the pass before the burn starts. The outcome of an erase is read through
 * doneCode(), so the shared done flags are reset before it. After the burn, judgeBurn() weighs the
 * result, and settleSuccess() supplies the row of a good disc.
 */
#include "burning/tasks/burn_image.h"

#include "burning/tasks/disc_source.h"
#include "framework/tasks/operation_starters.h"
#include "framework/tasks/source_check.h"
#include "burning/tasks/pressmate_tasks.h"
#include "burning/tasks/task_texts.h"
#include "burning/tasks/writing_pass.h"
#include "framework/tasks/write_checks.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/drive_speed.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"

namespace burning {
namespace {

using framework::GetLangText;
using Field = TaskResultRow::Field;

constexpr std::int16_t kWriteDirection = 1;

/// Burns one image file onto the disc in hand (the engine's part of a pass).
class ImageBurn final : public WritingPass {
 public:
  // The image is measured here, so its size is taken anew for each pass and then used for both the
  // medium check and the free space check.
  ImageBurn(PressmateHost& host, const TaskPageOptions& options, const QString& driveRoot,
            const QString& imagePath)
      : WritingPass(host), options_(options), driveRoot_(driveRoot), imagePath_(imagePath),
        imageSize_(imageFileSize(imagePath)) {}

 private:
  void write(DiscPass& pass) override {
    // Looked for first: a rewritable disc must not be erased for an image that is gone. No
    // later disc can take it either, so the task ends with this disc.
    if (!framework::tasks::UnreadableSources({imagePath_}, framework::tasks::SourceKinds::FilesOnly)
             .isEmpty()) {
      // No operation has run for this disc, so the flags are reset rather than left with the
      // outcome of an earlier one.
      state_.gDone.store(false, std::memory_order_relaxed);
      state_.gDoneCode.store(0, std::memory_order_relaxed);
      const QString notFound = GetLangText(texts::kIsoFileNotFound);
      host_.doAddEvent(notFound + ' ' + imagePath_);
      pass.row[Field::DiscType] = GetLangText(texts::kUntouched);
      pass.settle(GetLangText(texts::kError), notFound, ResultTotal::Failed, false);
      pass.endsTaskWith = kTaskReadError;
      return;
    }
    if (!passesMediumChecks(texts::kWriteChecks, pass, medium(), imageSize_,
                            options_.importSession))
      return;
    // All three must hold: the disc has content, the drive reports it as erasable, and the user
    // allows automatic erasing.
    const bool eraseWanted =
        framework::tasks::countsAsNonEmpty(medium()) && do_Erasable() != 0 && options_.autoErase;
    state_.gDone.store(false, std::memory_order_relaxed);
    state_.gDoneCode.store(0, std::memory_order_relaxed);
    // A test write never erases. A rewritable disc with content therefore reaches the empty-disc
    // check below as it came and is turned away there.
    if (eraseWanted && !options_.testWrite) quickEraseDisc(host_, texts::kWriteChecks);
    host_.yieldOnce();
    // The code was reset just before the erase, so a value other than 0 here means that the erase
    // failed.
    if (doneCode() != 0) {
      pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kAutoEraseFailed),
                  ResultTotal::Failed, true);
      return;
    }
    // An image holds its own file system from block 0: after earlier sessions it would be
    // written where no reader looks for it.
    if (!framework::IsDiscEmpty()) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kDiscNotEmpty),
                  ResultTotal::TypeError, true);
      return;
    }
    // Checked after the erase, because the space an erase frees may be what the image needs.
    if (!passesFreeSpaceCheck(texts::kWriteChecks, pass, imageSize_)) return;
    host_.doAddEvent(GetLangText(texts::kBurnImage) + ' ' + framework::FileNameOfPath(imagePath_));
    setWriteOptions(host_, medium(), options_.finalize);
    // Read again for each disc, unlike options_, which is the copy taken when the task started;
    // only the speeds are used from it.
    const TaskPageOptions speeds = host_.pageOptions(kPageBurnImage);
    host_.doAddEvent(framework::SetSpeedAndDescribe(host_.vars().DiscTypeCode,
                                                    speeds.writeSpeedDvdIndex,
                                                    speeds.writeSpeedCdIndex, kWriteDirection));
    burn(pass);
  }

  void burn(DiscPass& pass) {
    WatchedRun run;
    // False means that there is no finished run to judge, so the pass ends without judgeBurn().
    if (!runBurn(pass, [&] { return framework::tasks::doStartBurnImage(imagePath_); }, run))
      return;
    judgeBurn(pass, run, texts::kErrorTitle);
  }

  // The volume label is read back from the drive, since the pass starts without a title. An empty
  // label leaves the row's volume field as it was. The note holds the image path, so the elapsed
  // time goes into the row's event line instead.
  void settleSuccess(DiscPass& pass, const WatchedRun& run) override {
    QString label;
    QString fileSystem;
    framework::GetVolumeInfo(driveRoot_, label, fileSystem);
    if (!label.isEmpty()) {
      host_.doAddEvent(GetLangText(texts::kDiscVolumeId) + ' ' + label);
      pass.row[Field::VolumeId] = label;
    }
    pass.settle(GetLangText(texts::kSuccess), imagePath_, ResultTotal::Good, false);
    pass.rowEvent = GetLangText(texts::kElapsed) + ' ' +
                    framework::FormatDuration(static_cast<std::int32_t>(run.seconds));
  }

  // The two references point to locals of doBurnImage(), which outlive each pass; the path is a
  // copy of the object's own.
  const TaskPageOptions& options_;
  const QString& driveRoot_;
  const QString imagePath_;
  const std::int64_t imageSize_;
};

}  // namespace

void doBurnImage(PressmateHost& host) {
  // Copied once, so apart from the speeds the whole task runs with the settings it began with.
  const TaskPageOptions options = host.pageOptions(kPageBurnImage);
  const BurnImageList& images = host.burnImages();
  const QString driveRoot = driveRootOf(host.selectedLoader());
  TaskRun run = startTask(host,
                          {.taskName = texts::kBurnImageTask,
                           .page = kPageBurnImage,
                           .texts = &texts::kPass,
                           .removeDiscText = texts::kRemoveDisc,
                           .goodTotalLine = texts::kDiscsBurnt,
                           .endRule = framework::tasks::PassEndRule::LimitOverLoaderOverStop},
                          options, options.plannedCount, TaskWrites::Discs);
  RunPasses(run, host, {options.copies, images.count(), true}, [&](int position) {
    // The title is empty because an image's label is not known before it is burned. A fresh
    // ImageBurn for each pass also looks for the file again, so an image deleted between two
    // copies is noticed before the next disc is erased.
    return run.runPass({}, ImageBurn(host, options, driveRoot, images.row(position).path));
  });
}

}  // namespace burning
