// The task run of frmMain: the click of a task page's run button (the loader check, the
// running state of the page, the engine call and the tidying up after it), the Stop button and
// the event list of each page.
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>

#include "framework/shell/chime.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "framework/shell/grid.h"
#include "framework/shell/output_record.h"
#include "burning/mainwindow/task_engines.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/wait_pointer.h"

namespace mainwindow {
namespace {

// Takes a task from the click to a page that is ready again. doRunTask refuses a second run, swaps
// Next and Back for Stop, raises gTaskBusy and calls the engine, whose return it treats as the end
// of the task; then it records the results, lowers the flag and brings the buttons back. The flags
// in framework::G() tie the parts together: Stop only sets gCancel, and doAddEvent handles pending
// events, so that click can arrive while the engine is still running.
const QString kDefault = QStringLiteral("Default");
// A run that finds more event rows than this (title row included) writes the summary afresh.
constexpr int kEventRowsKeptForRun = 10;

bool hasProgressBar(int page) {
  return page != burning::kPageErase && page != burning::kPageTestDisc;
}

}  // namespace

void frmMain::setPageListItems(MenuButton& menu, bool enabled) {
  for (int id : {1, 2}) menu.item(id)->setEnabled(enabled);
}

// A failed scan (loaders that do not pair) counts as no loader: no task starts on it.
bool frmMain::loaderPresent() {
  // A reference, not a copy: the second test sees the count the rescan has just left.
  const framework::AppState& state = framework::G();
  if (state.gLoaderCount <= 0) doSimpleCommand(kRescanLoaders);
  if (state.gLoaderCount > 0) return true;
  prompt().showMessage(
      framework::GetLangText(kDefault, 23, QStringLiteral("Mirabant drive not found!")),
      framework::GetLangText(kDefault, 2, QStringLiteral("Error")), framework::MessageButtons::Ok,
      framework::MessageIcon::Critical);
  return false;
}

void frmMain::doRunTask(int page) {
  framework::AppState& state = framework::G();
  if (state.gTaskBusy) return;
  TaskPageControls& p = c_.page[page];
  const bool buildIso = page == burning::kPageBurnData && BuildIsoMode != 0;
  // Building an ISO writes to a folder, so it runs without a loader.
  if (!buildIso && !loaderPresent()) return;

  // Disabled before events are handled below: gTaskBusy is not yet set, so a second click in the
  // queue would otherwise start another run.
  p.PBNext->setEnabled(false);
  p.PBBack->setEnabled(false);
  QCoreApplication::processEvents();
  if (!buildIso) {
    const framework::WaitPointer wait;
    doAddEvent(framework::GetLangText(kDefault, 24, QStringLiteral("Check device...")), 0);
  }
  // Cleared before Stop becomes clickable, so a stop request from the last run cannot cancel this
  // one.
  state.gCancel = false;
  state.gPlayChime = false;
  state.gTaskBusy = true;
  // The title row is not in rowCount(), hence the + 1: 9 rows give 10 and are kept, 10 rows give
  // 11 and bring a fresh summary.
  if (p.vsEventLOG->rowCount() + 1 > kEventRowsKeptForRun) doShowTaskSummary(page);
  p.PBStop->setEnabled(true);
  p.PBStop->show();
  p.PBNext->hide();
  p.PBBack->hide();
  setPageListItems(*p.PBEventLog, false);
  doSetcmdItems(framework::kMenuRulesOfShownPage);
  if (hasProgressBar(page)) {
    p.ETPANEL->setCaption(
        buildIso ? framework::GetLangText(kDefault, 25, QStringLiteral("File progress:"))
                 : framework::GetLangText(kDefault, 26, QStringLiteral("Disc progress:")),
        true);
    p.Progress->show();
    p.Progress->setValue(0);
    p.Progress->setFormat({});
  }

  engines_->runTask(*this, page, buildIso);

  {
    const framework::WaitPointer wait;
    framework::DeleteFileIfExists(framework::StateAs<burning::PressmateState>(state).gTempImageFile);
    p.ETPANEL->setCaption({}, true);
    p.PBStop->hide();
    p.Progress->hide();
    const RecordAppend appended =
        record_->appendTask(*p.vsDiscLOG, [this](const QString& text) { doAddEvent(text, 0); });
    // Without result rows the disc log's menu items stay as they were.
    if (appended != RecordAppend::NoResultRows) setPageListItems(*p.PBDiscLog, true);
    setPageListItems(*p.PBEventLog, true);
  }
  state.gTaskBusy = false;
  doSetcmdItems(framework::kMenuRulesOfShownPage);
  QCoreApplication::processEvents();
  if (state.gPlayChime) PWAV_->play();
  // The buttons return last, after the queued events have been handled with both still hidden and
  // disabled.
  for (QPushButton* button : {p.PBNext, p.PBBack}) {
    button->setEnabled(true);
    button->show();
  }
}

// Only asks for the stop; the page stays in its running state until the engine returns. The next
// run enables the button again.
void frmMain::onStopClicked(int page) {
  framework::G().gCancel = true;
  c_.page[page].PBStop->setEnabled(false);
}

void frmMain::doAddEvent(const QString& text, int page) {
  // Page 0 stands for the page now shown. Other numbers outside 1 to kTaskPages and blank texts
  // are dropped.
  if (page == 0) page = c_.CTAB->currentIndex();
  if (page < 1 || page > kTaskPages || text.trimmed().isEmpty()) return;
  QTableWidget& list = *c_.page[page].vsEventLOG;
  const int row = list.rowCount();
  list.insertRow(row);
  SetCellText(list, row, 0, QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
  SetCellText(list, row, 1, text);
  list.setCurrentCell(row, 1);
  list.scrollToItem(list.item(row, 1));
  QCoreApplication::processEvents();
}

}  // namespace mainwindow
