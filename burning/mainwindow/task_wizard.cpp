// The task wizard frame of frmMain: the page change of the outer tab and the step change of
// each page's step tab, both refused while a task runs and checked before they happen; the
// Next and Back buttons; the burn / build-ISO switch of the Burn Data page; the checks of the
// Burn Data, Grab Disc Image and Burn Disc Image pages; and the summary every task writes on
// its last step.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <initializer_list>

#include "burning/mainwindow/data_page.h"
#include "burning/mainwindow/frm_main.h"
#include "framework/shell/grid.h"
#include "framework/shell/guarded_tabs.h"
#include "framework/shell/menu_button.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/settings.h"

namespace mainwindow {
namespace {

// Guides the user through the steps of a task page and decides when Next may be used. A page
// change goes back to the first step and runs that page's check, which enables the buttons from
// the current lists; a step change forward relies on the state that check left on Next, then
// checks again for the new step. BuildIsoMode, set by the mode buttons, changes the captions, the
// check and the summary of the Burn Data page. On the last step the summary is put together from
// the lists and from what the controls show.
constexpr int kSaveProjectItem = 22;
const QString kDefault = QStringLiteral("Default");
const QString kEvent = QStringLiteral("Event");
const QString kBurnData = QStringLiteral("Burn_Data");

// Null entries are skipped, so a caller may pass controls that a page does not have.
void enableAll(std::initializer_list<QWidget*> controls, bool enabled) {
  for (QWidget* control : controls)
    if (control) control->setEnabled(enabled);
}

/// The output folder of a page: cell (0, 0) of its one-cell grid.
QString folderOf(const PageOptionControls& options) {
  return options.vsPH ? CellText(*options.vsPH, 0, 0) : QString();
}

// A page without the box counts as not ticked, which the summary shows as NO.
bool ticked(const QCheckBox* box) { return box && box->isChecked(); }

/// The text a list or text box shows; empty without one.
QString shownText(const QComboBox* list) { return list ? list->currentText() : QString(); }
QString shownText(const QLineEdit* box) { return box ? box->text() : QString(); }

/// The number the list's text begins with (copies); 0 without one.
int leadingNumber(const QComboBox* list) {
  return static_cast<int>(framework::LeadingNumber(shownText(list)));
}

/// One summary line: a label of section "Event", a blank and the value.
QString line(int key, const char* english, const QString& value) {
  // With the English label, key 9 and the value 2 give "Number of copies: 2".
  return framework::GetLangText(kEvent, key, QString::fromUtf8(english)) + QLatin1Char(' ') + value;
}

}  // namespace

void frmMain::connectPageControls() {
  // clicked comes from the user's click and not from setChecked(), so code that selects a mode
  // itself must also call onDataModeClicked.
  for (QRadioButton* mode : pages_.data.DataMode)
    connect(mode, &QRadioButton::clicked, this, &frmMain::onDataModeClicked);
  connect(pages_.options[burning::kPageBurnData].DiscNum, &QComboBox::currentIndexChanged, this,
          [this] { doCheckDataPage(); });
  connect(pages_.options[burning::kPageBurnImage].DiscNum, &QComboBox::currentIndexChanged, this,
          [this] { doCheckImagePage(); });
}

// ---- page and step changes ------------------------------------------------------------------

bool frmMain::doChangePage(int newPage) {
  // False refuses the change; nothing has been touched at this point.
  if (framework::G().gTaskBusy) return false;
  // Only pages from 1 up have a frame with steps; page 0 goes straight to the menu rules.
  if (newPage > 0) {
    doChangeStep(newPage, 0);
    c_.page[newPage]->arrangeButtons();
  }
  // The menu rules come first, so the page checks below have the last word on the items they set.
  doSetcmdItems(newPage);
  switch (newPage) {
    case burning::kPageBurnData: doCheckDataPage(); break;
    case burning::kPageGrabImage: doCheckGrabPage(); break;
    case burning::kPageBurnImage: doCheckImagePage(); break;
    default: c_.cmdProject->item(kSaveProjectItem)->setEnabled(false); break;
  }
  return true;
}

// Returns whether the step may change. The order matters: staying on the same step succeeds even
// during a task, and the disc check, which may show a message, comes only after the silent
// refusals.
bool frmMain::doChangeStep(int page, int newStep) {
  TaskPageFrame& frame = *c_.page[page];
  const TaskPageControls& p = frame.controls();
  const int oldStep = frame.currentStep();
  if (newStep == oldStep) return true;
  if (framework::G().gTaskBusy) return false;
  const bool forward = newStep > oldStep;
  // The state of Next guards a click on a step tab too, so a later step cannot be reached past a
  // disabled button.
  if (forward && !p.PBNext->isEnabled()) return false;
  if (forward && page == burning::kPageBurnData && !dataDiscsFit()) return false;

  // The step is set before the checks below, because doCheckDataPage asks the frame which step is
  // current.
  frame.setStep(newStep);
  const int lastStep = p.CPageTab->count() - 1;
  setNextCaption(page, newStep == lastStep);
  // Going back needs no check: the step now shown was passed before, so Next is simply enabled.
  if (!forward) {
    p.PBNext->setEnabled(true);
    return true;
  }
  switch (page) {
    case burning::kPageBurnData: doCheckDataPage(); break;
    case burning::kPageGrabImage: doCheckGrabPage(); break;
    case burning::kPageBurnImage: doCheckImagePage(); break;
    default: break;
  }
  // Written on arrival, so the summary holds the options as they stand at this moment.
  if (page != 2 && newStep == lastStep) doShowTaskSummary(page);
  return true;
}

// The first disc that is empty or too large for any disc type is reported, and the step stays.
bool frmMain::dataDiscsFit() {
  // Positions count from 1 and match the disc number in the message. Without discs the loop does
  // not run and the result is true; the first step keeps Next disabled in that case.
  for (int position = 1; position <= dataDiscs_.discCount(); ++position) {
    const burning::DataDiscRow& disc = dataDiscs_.disc(position);
    const QString number = QString::number(position);
    QString problem;
    // Emptiness is tested first, so an empty disc is reported as such whatever its requirement
    // says.
    if (disc.byteTotal == 0) {
      problem =
          framework::GetLangText(kBurnData, 39, QStringLiteral("Disc #% content empty!"), number);
    } else if (disc.requirement.notSupported) {
      problem = framework::GetLangText(
          kBurnData, 40,
          QStringLiteral("Disc #% content size too large to fit a proper disc type!"), number);
    } else {
      continue;
    }
    prompt().showMessage(problem, framework::GetLangText(kDefault, 2, QStringLiteral("Error")),
                         framework::MessageButtons::Ok, framework::MessageIcon::Critical);
    return false;
  }
  return true;
}

void frmMain::setNextCaption(int page, bool lastStep) {
  c_.page[page]->setNextCaption(lastStep, runCaption(page),
                                framework::GetLangText(kDefault, 15, QStringLiteral("&Next")));
}

QString frmMain::runCaption(int page) const {
  struct Caption {
    int key;
    const char* english;
  };
  // Indexed by page number, with a filler for page 0, so the entries must stay in page order. If
  // kTaskPages grows without a new entry, the added page gets key 0 and a null text.
  static const Caption kCaptions[kTaskPages + 1] = {{0, ""},         {5, "&Burn"},   {7, "&Backup"},
                                                    {8, "&Restore"}, {9, "&Copy"},   {10, "&Grab"},
                                                    {5, "&Burn"},    {11, "&Erase"}, {12, "&Test"}};
  // Build mode replaces the table entry: the Burn Data page then shows key 6, "&Build", in place
  // of its burn caption.
  const Caption& caption =
      page == burning::kPageBurnData && BuildIsoMode != 0 ? Caption{6, "&Build"} : kCaptions[page];
  return framework::GetLangText(kDefault, caption.key, QString::fromUtf8(caption.english));
}

// The first mode button means burning; any other choice means building ISO files. The last step's
// tab and the first column of the disc log are renamed to match.
void frmMain::onDataModeClicked() {
  const bool burnMode = pages_.data.DataMode[0]->isChecked();
  const TaskPageControls& p = c_.page[burning::kPageBurnData]->controls();
  p.CPageTab->setTabText(
      2, burnMode ? framework::GetLangText(kBurnData, 3, QStringLiteral("Step 3. Burn"))
                  : framework::GetLangText(kBurnData, 4, QStringLiteral("Step 3. Build ISO")));
  SetColumnTitle(*p.vsDiscLOG, 0,
                 burnMode ? framework::GetLangText(kBurnData, 5, QStringLiteral("Disc #"))
                          : framework::GetLangText(kBurnData, 6, QStringLiteral("File #")));
  // Must be set before doCheckDataPage, which uses it to decide whether an output folder is
  // needed.
  BuildIsoMode = burnMode ? 0 : 1;
  if (!burnMode) pages_.data.PBBrowse->setFocus();
  doCheckDataPage();
}

// ---- page checks ------------------------------------------------------------------------------

void frmMain::doCheckDataPage() {
  const PageOptionControls& options = pages_.options[burning::kPageBurnData];
  const TaskPageFrame& frame = *c_.page[burning::kPageBurnData];
  QPushButton* next = frame.controls().PBNext;
  switch (frame.currentStep()) {
    case 0: {
      const int discs = dataDiscs_.discCount();
      // Without discs there is nothing to delete or to go on with, so all three go off together.
      enableAll({pages_.data.PBDelete, pages_.data.PBClearAll, next}, discs > 0);
      // Total discs are copies times discs: 2 copies of 3 discs show 6.
      options.DiscQTY->setText(QString::number(leadingNumber(options.DiscNum) * discs));
      break;
    }
    // Burning passes this step freely; building an ISO needs a folder in the grid cell before Next
    // is enabled.
    case 1: next->setEnabled(BuildIsoMode == 0 || !folderOf(options).isEmpty()); break;
    default: break;
  }
}

void frmMain::doCheckGrabPage() {
  // The target list itself decides both questions; this method only passes the answers to the
  // buttons.
  enableAll({pages_.grab.PBDelete, pages_.grab.PBClearAll}, grabTargets_.canDeleteOrClear());
  c_.page[burning::kPageGrabImage]->controls().PBNext->setEnabled(grabTargets_.canGoNext());
}

void frmMain::doCheckImagePage() {
  const PageOptionControls& options = pages_.options[burning::kPageBurnImage];
  const ImagePageControls& image = pages_.image;
  // The grid's rows are the image count, so this check must run again after rows are added or
  // removed.
  const int images = image.vsDisc->rowCount();
  enableAll({image.PBSaveProject, image.PBDelete, image.PBClearAll,
             c_.page[burning::kPageBurnImage]->controls().PBNext},
            images > 0);
  // The menu item follows the page's own save button, so both are available under the same
  // condition.
  c_.cmdProject->item(kSaveProjectItem)->setEnabled(images > 0);
  // With 3 images and 2 copies the total shows 6; an empty list shows 0.
  options.DiscQTY->setText(QString::number(leadingNumber(options.DiscNum) * images));
}

void frmMain::doShowDataDiscs() {
  // The list is filled before the check, so the buttons and the total are set for the discs now on
  // show.
  dataPage_->showAll();
  doCheckDataPage();
}

void frmMain::doShowGrabTargets() {
  enum Column { kDiscNumber = 0, kFileName = 1 };
  QTableWidget& list = *pages_.grab.vsDisc;
  CutToTitleRow(list);
  // Targets count from 1 and grid rows from 0, so target 1 goes to row 0. The rows must exist
  // before the cells are written.
  list.setRowCount(grabTargets_.count());
  for (int row = 1; row <= grabTargets_.count(); ++row) {
    SetCellText(list, row - 1, kDiscNumber, QString::number(row));
    SetCellText(list, row - 1, kFileName, grabTargets_.fileName(row));
  }
  SetCellText(*pages_.options[burning::kPageGrabImage].vsPH, 0, 0, grabTargets_.outputFolder());
  doCheckGrabPage();
}

// ---- summary ----------------------------------------------------------------------------------

void frmMain::doShowTaskSummary(int page) {
  // Controls that a page lacks do no harm here: a missing box reads as NO and a missing list or
  // text box as an empty text.
  const PageOptionControls& options = pages_.options[page];
  const QString yes = framework::GetLangText(kEvent, 4, QStringLiteral("YES"));
  const QString no = framework::GetLangText(kEvent, 5, QStringLiteral("NO"));
  const auto box = [&](const QCheckBox* check) { return ticked(check) ? yes : no; };
  // Builds the opening line; the test-write note is added only when that box is ticked.
  const auto testWrite = [&](int key, const char* english) {
    QString first = framework::GetLangText(kEvent, key, QString::fromUtf8(english));
    if (ticked(options.TestWrite))
      first += framework::GetLangText(kEvent, 6, QStringLiteral("(Test write)"));
    return first;
  };
  const QString copies = shownText(options.DiscNum);
  // Taken as shown, not worked out again, so it is the total the page check last wrote.
  const QString total = shownText(options.DiscQTY);

  QStringList lines;
  switch (page) {
    case burning::kPageBurnData: {
      const QString discs = QString::number(dataDiscs_.discCount());
      // One ISO file is counted for each data disc. Copies and the burn options have no place in
      // this summary.
      if (BuildIsoMode != 0) {
        lines = {framework::GetLangText(kEvent, 14, QStringLiteral("Ready to build ISO file.")),
                 line(15, "Number of ISO files:", discs),
                 line(16, "Save to folder:", folderOf(options))};
      } else {
        lines = {testWrite(7, "Ready to burn data disc."),
                 line(8, "Number of data discs:", discs),
                 line(9, "Number of copies:", copies),
                 line(10, "Total discs:", total),
                 line(11, "Finalize disc:", box(options.Finalize)),
                 line(12, "Import sessions:", box(options.ImportSession)),
                 line(13, "Auto erase rewritable disc:", box(options.AutoErase))};
      }
      break;
    }
    case burning::kPageCopyDisc:
      lines = {testWrite(17, "Ready to copy disc."), line(18, "Number of disc:", copies),
               line(11, "Finalize disc:", box(options.Finalize))};
      break;
    case burning::kPageGrabImage:
      lines = {framework::GetLangText(kEvent, 19, QStringLiteral("Ready to grab disc image.")),
               line(18, "Number of discs:", QString::number(grabTargets_.count())),
               line(20, "Save to folder:", grabTargets_.outputFolder())};
      break;
    case burning::kPageBurnImage:
      lines = {testWrite(21, "Ready to burn disc image."),
               line(22, "Number of ISO files:", QString::number(pages_.image.vsDisc->rowCount())),
               line(9, "Number of copies:", copies),
               line(10, "Total discs:", total),
               line(11, "Finalize disc:", box(options.Finalize)),
               line(12, "Import sessions:", no),  // an image burn never imports
               line(13, "Auto erase rewritable disc:", box(options.AutoErase))};
      break;
    case burning::kPageErase: {
      const ErasePageControls& erase = pages_.erase;
      // Two choices only: when the first button is not checked, the mode is given as Full.
      const QString mode = erase.EraseMode[0]->isChecked()
                               ? framework::GetLangText(kEvent, 25, QStringLiteral("Quick"))
                               : framework::GetLangText(kEvent, 26, QStringLiteral("Full"));
      lines = {
          framework::GetLangText(kEvent, 23, QStringLiteral("Ready to erase rewritable disc.")),
          line(24, "Erase Mode:", mode), line(18, "Number of disc:", copies),
          line(27, "Skip empty disc:", box(erase.SkipBlank))};
      break;
    }
    case burning::kPageTestDisc: {
      const TestPageControls& test = pages_.test;
      lines = {framework::GetLangText(kEvent, 28, QStringLiteral("Ready to test disc.")),
               line(18, "Number of disc:", copies),
               line(29, "Test disc capacity:", box(test.TestDisc[0])),
               line(30, "Test read speed:", box(test.TestDisc[1])),
               line(31, "Test write speed:", box(test.TestDisc[2]))};
      break;
    }
    default: break;  // pages 2 and 3 have no task and no summary
  }
  // Reached for every page; one without a case above hands over an empty list.
  c_.page[page]->writeSummary(lines);
}

}  // namespace mainwindow
