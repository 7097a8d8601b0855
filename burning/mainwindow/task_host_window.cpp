// frmMain as the task engines' host: the running task's result list and progress bar, the
// chosen loader, the option values of the task pages, the timers and the event pumping.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>

#include "framework/shell/option_settings.h"
#include "framework/tasks/task_timers.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "framework/shell/grid.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/settings.h"
#include "framework/wait.h"

namespace mainwindow {
namespace {

using Field = framework::tasks::TaskResultRow::Field;
// The position in this list is the cell's column in the result grid, so it must follow the order
// of ResultGridColumns().
const framework::tasks::ResultLayout kResultLayout{
    {Field::DiscNumber, Field::OutputTime, Field::TaskType, Field::TaskResult, Field::DiscType,
     Field::VolumeId, Field::Note}};

// Finds the list by object name and page. A list that is not found and one without a selection
// both give 0.
std::int16_t listIndex(const QWidget& window, const char* name, int page) {
  const auto* list = PageControl<QComboBox>(window, name, page);
  return static_cast<std::int16_t>(list ? std::max(0, list->currentIndex()) : 0);
}

}  // namespace

// A combo box is looked for first, then a line edit, so callers need not know which kind a page
// uses. Without either the text is empty.
QString ControlText(const QWidget& window, const char* name, int index) {
  if (const auto* list = PageControl<QComboBox>(window, name, index)) return list->currentText();
  if (const auto* box = PageControl<QLineEdit>(window, name, index)) return box->text();
  return {};
}

int LeadingNumberOf(const QWidget& window, const char* name, int index) {
  return static_cast<int>(framework::LeadingNumber(ControlText(window, name, index)));
}

// A box that is not found counts as not ticked, which lets callers ask for options a page does not
// offer.
bool Ticked(const QWidget& window, const char* name, int index) {
  const auto* box = PageControl<QCheckBox>(window, name, index);
  return box && box->isChecked();
}

framework::AppState& frmMain::appState() { return framework::G(); }

// A row for a page outside 1 to kTaskPages is dropped; 0 is the start page, which has no task log
// here.
void frmMain::appendResultRow(std::int16_t page, const framework::tasks::TaskResultRow& row) {
  if (page < 1 || page > kTaskPages) return;
  QTableWidget& list = *c_.page[page].vsDiscLOG;
  // The row count before the insert is the index of the new last row: with three rows the new one
  // is row 3.
  const int at = list.rowCount();
  list.insertRow(at);
  list.setCurrentCell(at, 0);
  const QStringList cells = framework::tasks::CellsOf(row, kResultLayout);
  for (int cell = 0; cell < cells.size(); ++cell) SetCellText(list, at, cell, cells[cell]);
  // Has to follow the loop: insertRow creates no items, so before the cells are filled there is
  // nothing in the new row to scroll to.
  list.scrollToItem(list.item(at, 0));
}

// The bar belongs to the page in vars_.TaskPage. When that is not a task page the result is null,
// and both setters below drop their update.
QProgressBar* frmMain::runningProgress() const {
  const int page = vars_.TaskPage;
  return page >= 1 && page <= kTaskPages ? c_.page[page].Progress : nullptr;
}

void frmMain::setProgressFill(int percent) {
  if (QProgressBar* bar = runningProgress()) bar->setValue(percent);
}

// QProgressBar replaces %p, %v and %m in its format, so a caption holding one of them shows a
// number in its place.
void frmMain::setProgressCaption(const QString& caption) {
  if (QProgressBar* bar = runningProgress()) bar->setFormat(caption);
}

framework::tasks::SelectedLoader frmMain::selectedLoader() {
  // The second value is the first character of the current entry. front() must not be called on an
  // empty string, so an empty entry gives a null QChar.
  return {chosenLoader(),
          c_.DCombo->currentText().isEmpty() ? QChar() : c_.DCombo->currentText().front()};
}

burning::TaskPageOptions frmMain::pageOptions(std::int16_t page) {
  // Reads a list or a text box alike, since ControlText accepts both.
  const auto number = [this, page](const char* name) {
    return static_cast<std::int16_t>(LeadingNumberOf(*this, name, page));
  };
  burning::TaskPageOptions options;
  options.copies = number("DiscNum");
  options.plannedCount =
      PageControl<QLineEdit>(*this, "DiscQTY", page) ? number("DiscQTY") : options.copies;
  options.failureLimit = PageControl<QComboBox>(*this, "StopTask", page)
                             ? static_cast<std::int16_t>(listIndex(*this, "StopTask", page) + 1)
                             : std::int16_t{0};
  options.playChime = c_.OPChk[0]->isChecked();
  options.separateBadDisc = c_.OPChk[1]->isChecked();
  options.finalize = Ticked(*this, "Finalize", page);
  options.testWrite = Ticked(*this, "TestWrite", page);
  options.autoErase = Ticked(*this, "AutoErase", page);
  options.importSession = Ticked(*this, "ImportSession", page);
  options.writeSpeedDvdIndex = listIndex(*this, "WriteSpeedDVD", page);
  options.writeSpeedCdIndex = listIndex(*this, "WriteSpeedCD", page);
  options.readSpeedDvdIndex = listIndex(*this, "ReadSpeedDVD", page);
  options.readSpeedCdIndex = listIndex(*this, "ReadSpeedCD", page);
  if (const auto* folder = PageControl<QTableWidget>(*this, "vsPH", page))
    options.outputFolder = CellText(*folder, 0, 0);
  // For EraseMode and TestDisc the index selects the button or box, not the page. These values are
  // therefore the same for whichever page is asked about.
  if (const auto* quick = PageControl<QRadioButton>(*this, "EraseMode", 0))
    options.quickErase = quick->isChecked();
  // This box has a plain object name without an index, so it is searched for directly.
  const auto* skipBlank = findChild<QCheckBox*>(QStringLiteral("SkipBlank"));
  options.skipBlank = skipBlank && skipBlank->isChecked();
  options.testCapacity = Ticked(*this, "TestDisc", 0);
  options.testReadSpeed = Ticked(*this, "TestDisc", 1);
  options.testWriteSpeed = Ticked(*this, "TestDisc", 2);
  return options;
}

void frmMain::doMakeTempFolder() {
  framework::AppState& state = framework::G();
  // The folder returned replaces the stored one, so code that took gTempFolder earlier must read
  // it again after this call.
  state.gTempFolder = framework::EnsureTempFolder(state.gTempFolder, ProgramFolderPath());
}

void frmMain::setProgressTimerEnabled(bool enabled) {
  if (enabled) {
    // Starting hands over WritingDisc and WillFinalize, so a task has to set both before it
    // enables the timer.
    progressTimer_->start({vars_.WritingDisc, vars_.WillFinalize});
  } else {
    progressTimer_->stop();
  }
}

void frmMain::setSettleTimerEnabled(bool enabled) {
  if (enabled) {
    settleTimer_->start();
  } else {
    settleTimer_->stop();
  }
}

// Handles what is pending and returns without waiting for more. Clicks are handled inside the
// call, so a task must expect the window's state to have changed afterwards.
void frmMain::yieldOnce() { QCoreApplication::processEvents(); }

void frmMain::waitUntil(const std::function<bool()>& condition) { framework::WaitUntil(condition); }

}  // namespace mainwindow
