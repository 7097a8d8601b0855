// The run of frmMain's task pages: the run button calls the page's engine on the task window
// base, with the burning pages' progress captions, once every source of the page can be read;
// the temporary image of Copy Disc goes after every task.
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/task_engines.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/tasks/source_check.h"

namespace mainwindow {
namespace {

using framework::tasks::SourceKinds;

const QString kDefault = QStringLiteral("Default");
const QString kBurnData = QStringLiteral("Burn_Data");
const QString kBurnImage = QStringLiteral("Burn_Disc_Image");

bool hasProgressBar(int page) {
  return page != burning::kPageErase && page != burning::kPageTestDisc;
}

/// The files and folders of the data discs (Burn Data, Build ISO) and the image files (Burn
/// Image) that cannot be read are named, and the task does not start: every disc would fail
/// on them alike.
bool sourcesReadable(frmMain& window, int page) {
  QStringList sources;
  switch (page) {
    case burning::kPageBurnData:
      for (const burning::DiscContentRow& row : window.dataDiscList().contentRows())
        sources << row.sourcePath;
      return framework::tasks::SourcesReadableOrNamed(
          window.prompt(), sources, SourceKinds::FilesAndFolders,
          {kBurnData, 56,
           QStringLiteral("The file or folder: % could not be read. Put it back or take it out "
                          "of the disc content.")},
          {kBurnData, 38, QStringLiteral("Error")});
    case burning::kPageBurnImage:
      for (const burning::BurnImageRow& row : window.burnImageList().rows()) sources << row.path;
      return framework::tasks::SourcesReadableOrNamed(
          window.prompt(), sources, SourceKinds::FilesOnly,
          {kBurnImage, 36,
           QStringLiteral("The image file: % could not be read. Put it back or take it out of "
                          "the list.")},
          {kBurnImage, 22, QStringLiteral("Error")});
    default: return true;
  }
}

}  // namespace

void frmMain::doRunTask(int page) {
  const framework::AppState& state = framework::G();
  if (!state.gTaskBusy && !state.gCommandBusy && !sourcesReadable(*this, page)) return;
  const bool buildIso = page == burning::kPageBurnData && BuildIsoMode != 0;
  const TaskStart start{
      .needsLoader = !buildIso,
      .showProgress = hasProgressBar(page),
      .progressCaption =
          buildIso ? framework::GetLangText(kDefault, 25, QStringLiteral("File progress:"))
                   : framework::GetLangText(kDefault, 26, QStringLiteral("Disc progress:"))};
  runTask(page, start, [this, page, buildIso] { engines_->runTask(*this, page, buildIso); });
}

void frmMain::tidyAfterTask() {
  framework::DeleteFileIfExists(
      framework::StateAs<burning::PressmateState>(framework::G()).gTempImageFile);
}

}  // namespace mainwindow
