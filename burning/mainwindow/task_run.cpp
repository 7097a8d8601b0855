// The run of frmMain's task pages: the run button calls the page's engine on the task window
// base, with the burning pages' progress captions; the temporary image of Copy Disc goes after
// every task.
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/task_engines.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"

namespace mainwindow {
namespace {

const QString kDefault = QStringLiteral("Default");

bool hasProgressBar(int page) {
  return page != burning::kPageErase && page != burning::kPageTestDisc;
}

}  // namespace

void frmMain::doRunTask(int page) {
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
