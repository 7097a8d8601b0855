/*
 * Turns the data discs of the host's list into image files, one after the other, through an
 * IsoBuilder that lives for one task. For each disc a name is claimed and the space checked, then
 * the library's layout is filled and prepared, and last the image is written and moved to its
 * name. The layout is state inside disclib, so it is cleared and refilled before each image. A
 * build's outcome is read from gDoneCode and the user's stop from gCancel, both in the shared
 * AppState, while endCode_ decides whether another disc is tried.
 */
#include "burning/tasks/build_iso.h"

#include <QFileInfo>
#include <QSet>

#include "burning/tasks/disc_layout.h"
#include "burning/tasks/image_file.h"
#include "burning/tasks/pressmate_tasks.h"
#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/off_thread.h"
#include "framework/tasks/file_error_log.h"
#include "framework/tasks/operation_starters.h"

namespace burning {
namespace {

using framework::GetLangText;
using framework::tasks::FileErrorLog;
using Field = TaskResultRow::Field;

constexpr std::int16_t kSizeOnly = 3;
const QString kImageSuffix = QStringLiteral(".iso");

// True for a share path in either spelling, such as "//server/share/"; enoughSpaceFor() then skips
// the measurement.
bool isNetworkFolder(const QString& folder) {
  return folder.startsWith(QStringLiteral("\\\\")) || folder.startsWith(QStringLiteral("//"));
}

/// Image file names handed out in this run, so that no two rows write one file.
class ImageNames {
 public:
  // Names are compared case-folded, so "Data" and then "data" give "Data.iso" and "data (2).iso",
  // which stay apart on a file system that ignores case. Only names claimed in this run count;
  // files already in the folder are not looked at.
  QString claim(const QString& title) {
    const QString base = imageFileNameOf(title);
    QString name = base + kImageSuffix;
    for (int number = 2; used_.contains(name.toCaseFolded()); ++number)
      name = base + QStringLiteral(" (%1)").arg(number) + kImageSuffix;
    used_.insert(name.toCaseFolded());
    return name;
  }

 private:
  QSet<QString> used_;
};

// A disc turned away for lack of space, or stopped while its layout was being filled, is in none
// of these counts; one stopped during the writing counts as failed.
struct BuildTotals {
  int built = 0;
  int failed = 0;
  int refused = 0;
};

class IsoBuilder {
 public:
  IsoBuilder(PressmateHost& host, const DriveSpaceProbe& freeSpace)
      : host_(host), state_(host.appState()), freeSpace_(freeSpace),
        taskName_(GetLangText(texts::kBuildIsoTask)) {}

  void run() {
    host_.vars().TaskPage = kPageBurnData;
    const DataDiscList& discs = host_.dataDiscs();
    folder_ = withTrailingSeparator(host_.pageOptions(kPageBurnData).outputFolder);
    do_ClearAll();
    do_SetJolietFS(disclib::kOn);
    do_SetPerformOPC(disclib::kOn);
    do_SelectDeviceByLetter(host_.selectedLoader().driveLetter.unicode());

    int processed = 0;
    for (int position = 1; position <= discs.discCount(); ++position) {
      buildOne(position, discs.disc(position), discs.contentOf(discs.disc(position).discKey));
      ++processed;
      // Stop replaces a device error set by the same disc. A build that merely failed leaves
      // endCode_ at kTaskComplete, so the next disc is still tried.
      if (state_.gCancel) endCode_ = kTaskStoppedByUser;
      if (endCode_ != kTaskComplete) break;
    }
    finish(processed);
  }

 private:
  void buildOne(int position, const DataDiscRow& disc, const std::vector<DiscContentRow>& content) {
    // The name is claimed before anything can fail, so numbering follows the list: if the first of
    // two discs called "Photos" fails, the second is still "Photos (2).iso".
    const QString imagePath = folder_ + names_.claim(disc.title);
    host_.setProgressFill(0);
    host_.setProgressCaption(GetLangText(texts::kBuildIsoFileNumber) + QString::number(position) +
                             QStringLiteral("..."));
    host_.doAddEvent(GetLangText(texts::kBuildFileNumber, QString::number(position)) + ' ' +
                     framework::FileNameOfPath(imagePath));
    TaskResultRow row;
    row[Field::TaskType] = taskName_;
    row[Field::VolumeId] = disc.title;
    bool saved = false;
    if (enoughSpaceFor(disc.byteTotal)) {
      saved = layOutAndBuild(disc, content, imagePath, row);
      host_.setProgressTimerEnabled(false);
    } else {
      settle(row, texts::kError, texts::kDiskSpaceShort);
      // Unlike a failed build, a lack of space ends the whole task, even if a later disc would be
      // smaller.
      endCode_ = kTaskDeviceError;
    }
    host_.doAddEvent(saved ? GetLangText(texts::kSavedTo) + ' ' + imagePath : row[Field::Note]);
    row[Field::DiscNumber] = QString::number(position);
    row[Field::OutputTime] = framework::tasks::outputTimeNow();
    host_.appendResultRow(kPageBurnData, row);
  }

  // With 40,000,000 bytes free, 6,445,568 remain after the reserve, and a disc of exactly that
  // size still passes. Free space at or below the reserve counts as 0, never as a negative amount.
  bool enoughSpaceFor(std::int64_t dataSize) const {
    if (isNetworkFolder(folder_)) return true;
    const std::int64_t space = freeSpace_(folder_);
    const std::int64_t available = space > kDiskSpaceKept ? space - kDiskSpaceKept : 0;
    return dataSize <= available;
  }

  // Fills in the row only; the caller adds to the totals, because not every outcome is counted.
  static void settle(TaskResultRow& row, const framework::LangRef& result,
                     const framework::LangRef& note) {
    row[Field::TaskResult] = GetLangText(result);
    row[Field::Note] = GetLangText(note);
  }

  /// True when the image was saved under `imagePath`; the row says how it went.
  bool layOutAndBuild(const DataDiscRow& disc, const std::vector<DiscContentRow>& content,
                      const QString& imagePath, TaskResultRow& row) {
    // Clears the outcome of the image before, since build() judges this one by gDoneCode.
    state_.gDone.store(false, std::memory_order_relaxed);
    state_.gDoneCode.store(0, std::memory_order_relaxed);
    host_.doAddEvent(GetLangText(texts::kBuildReadData));
    do_ClearAll();
    do_SetPerformOPC(disclib::kOn);
    do_SetJolietFS(disclib::kOn);
    do_SetVolumeID(disc.title.toStdString());
    host_.yieldOnce();
    const LayoutWalk walk = fillDiscLayout(host_, content, {.stopOnCancel = true});
    if (state_.gCancel) {
      settle(row, texts::kStop, texts::kStopByUser);
      return false;
    }
    const QString writing = GetLangText(texts::kWriteIsoFile);
    host_.doAddEvent(writing);
    host_.setProgressCaption(writing);
    // A large tree takes long to lay out: the window stays live meanwhile.
    const std::int32_t prepared = framework::RunOffTheWindow([] { return do_Prepare(); });
    host_.yieldOnce();
    // One refused source is enough to reject the image, even when the layout was prepared, so no
    // image is built that silently lacks files. The task goes on with the next disc.
    if (prepared <= 0 || !walk.refusedSources.isEmpty()) {
      settle(row, texts::kError, texts::kDataAccessError);
      ++totals_.refused;
      return false;
    }
    return build(imagePath, row);
  }

  bool build(const QString& imagePath, TaskResultRow& row) {
    // The partial file lies in the output folder itself, next to the name it will take.
    PartialImage partial(folder_);
    FileErrorLog fileErrors;
    const WatchedRun run = watchOperation(host_, false, [&]() -> std::int16_t {
      host_.yieldOnce();
      // Without a temporary path nothing is started, and the 0 stands for a start that failed.
      return partial.path().isEmpty() ? 0 : framework::tasks::doStartBuildImage(partial.path(), fileErrors.path());
    });
    host_.setProgressTimerEnabled(false);
    if (!run.started) {
      settle(row, texts::kFailed, texts::kCannotBuildIso);
      ++totals_.failed;
      return false;
    }
    // Unreadable sources are only listed as events here; the verdict on the image comes from the
    // done code, the stop flag and the move.
    for (const QString& source : fileErrors.failedSources())
      host_.doAddEvent(unreadableSourceLine(source));
    // QFileInfo gives size 0 for a missing file as well as an empty one, so both turn a reported
    // success into code -1 and end in the file error branch below.
    if (state_.gDoneCode.load(std::memory_order_acquire) == 0 && !state_.gCancel) {
      const std::int64_t size = QFileInfo(partial.path()).size();
      if (size == 0) state_.gDoneCode.store(-1, std::memory_order_relaxed);
      else row[Field::DiscType] = framework::FormatSize(kSizeOnly, true, size);
    }
    // Stop is judged before the done code, so an image that was completed just as the user stopped
    // is not moved to its final name. The size may already be in the row and is cleared again.
    if (state_.gCancel) {
      row[Field::DiscType].clear();
      settle(row, texts::kStop, texts::kStopByUser);
      ++totals_.failed;
      return false;
    }
    // The order matters: the move is tried only when the code is 0, so a failed image cannot
    // replace an existing file.
    if (state_.gDoneCode.load(std::memory_order_acquire) != 0 || !partial.moveTo(imagePath)) {
      row[Field::DiscType].clear();
      settle(row, texts::kFailed, texts::kFileIoError);
      ++totals_.failed;
      return false;
    }
    host_.setProgressFill(100);
    host_.setProgressCaption(QStringLiteral("100%"));
    row[Field::TaskResult] = GetLangText(texts::kSuccess);
    row[Field::Note] = imagePath;
    ++totals_.built;
    return true;
  }

  void finish(int processed) {
    switch (endCode_) {
      // In this task a device error means too little disk space, so it gets its own text instead
      // of the shared end text.
      case kTaskDeviceError: host_.doAddEvent(GetLangText(texts::kTaskDiskSpace)); break;
      default: host_.doAddEvent(framework::tasks::endTextOf(texts::kPass.end, endCode_)); break;
    }
    const auto line = [&](const framework::LangRef& text, int count) {
      if (count > 0) host_.doAddEvent(GetLangText(text, QString::number(count)));
    };
    line(texts::kFilesBuilt, totals_.built);
    line(texts::kFilesFailed, totals_.failed);
    line(texts::kFilesDataAccess, totals_.refused);
    // The chime setting is handed over only if at least one disc was handled and the user did not
    // stop; otherwise gPlayChime keeps its value.
    if (endCode_ != kTaskStoppedByUser && processed > 0)
      state_.gPlayChime = host_.pageOptions(kPageBurnData).playChime;
  }

  PressmateHost& host_;
  framework::AppState& state_;
  const DriveSpaceProbe& freeSpace_;
  QString taskName_;
  // Ends with a separator, so a path is formed by appending the file name.
  QString folder_;
  ImageNames names_;
  BuildTotals totals_;
  std::int16_t endCode_ = kTaskComplete;
};

}  // namespace

QString imageFileNameOf(const QString& title) {
  QString name = framework::ReplaceInvalidNameChars(title, QStringLiteral("_"));
  // Control characters still in the name, such as a tab (0x09), become "_"; a space (0x20) stays.
  for (QChar& c : name)
    if (c.unicode() < 0x20) c = '_';
  return name;
}

void doBuildISO(PressmateHost& host) { doBuildISO(host, framework::GetDriveSpace); }

void doBuildISO(PressmateHost& host, const DriveSpaceProbe& freeSpace) {
  // A new builder for each call starts with no claimed names and zero totals. It keeps only a
  // reference to the probe, which must last until run() returns.
  IsoBuilder(host, freeSpace).run();
}

}  // namespace burning
