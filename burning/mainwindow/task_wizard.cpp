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

#include "burning/mainwindow/pressmate_lists.h"
#include "framework/shell/guarded_tabs.h"
#include "framework/shell/menu_button.h"
#include "burning/mainwindow/data_page.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "framework/shell/grid.h"
#include "framework/shell/result_lists.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"

namespace mainwindow {
namespace {

constexpr int kSaveProjectItem = 22;
const QString kDefault = QStringLiteral("Default");
const QString kEvent = QStringLiteral("Event");
const QString kBurnData = QStringLiteral("Burn_Data");

void enableAll(std::initializer_list<QWidget*> controls, bool enabled) {
  for (QWidget* control : controls)
    if (control) control->setEnabled(enabled);
}

/// The output folder of a page: cell (0, 0) of its one-cell grid.
QString folderOf(const QWidget& window, int page) {
  const auto* folder = PageControl<QTableWidget>(window, "vsPH", page);
  return folder ? CellText(*folder, 0, 0) : QString();
}

int rowsOf(const QWidget& window, const char* grid, int page) {
  const auto* list = PageControl<QTableWidget>(window, grid, page);
  return list ? list->rowCount() : 0;
}

/// One summary line: a label of section "Event", a blank and the value.
QString line(int key, const char* english, const QString& value) {
  return framework::GetLangText(kEvent, key, QString::fromUtf8(english)) + QLatin1Char(' ') + value;
}

}  // namespace

void frmMain::connectTaskPages() {
  GuardTabChanges(*c_.CTAB, [this](int page) {
    if (doChangePage(page)) c_.CTAB->setCurrentIndex(page);
  });
  for (int page = 1; page <= kTaskPages; ++page) {
    TaskPageControls& p = c_.page[page];
    GuardTabChanges(*p.CPageTab, [this, page](int step) { doChangeStep(page, step); });
    connect(p.PBNext, &QPushButton::clicked, this, [this, page] { onNextClicked(page); });
    connect(p.PBBack, &QPushButton::clicked, this, [this, page] { onBackClicked(page); });
    connect(p.PBStop, &QPushButton::clicked, this, [this, page] { onStopClicked(page); });
    connect(p.PBDiscLog, &MenuButton::itemClicked, this, [this, page](int id) {
      RunPageListMenuItem(prompt(), *c_.page[page].vsDiscLOG, PressmateResultListPrint(), id);
    });
    connect(p.PBEventLog, &MenuButton::itemClicked, this, [this, page](int id) {
      RunPageListMenuItem(prompt(), *c_.page[page].vsEventLOG, PressmateEventListPrint(), id);
    });
    InstallResultSortRule(*p.vsDiscLOG);
  }
  for (int mode : {0, 1})
    if (auto* button = PageControl<QRadioButton>(*this, "DataMode", mode))
      connect(button, &QRadioButton::clicked, this, &frmMain::onDataModeClicked);
  if (auto* copies = PageControl<QComboBox>(*this, "DiscNum", burning::kPageBurnData))
    connect(copies, &QComboBox::currentIndexChanged, this, [this] { doCheckDataPage(); });
  if (auto* copies = PageControl<QComboBox>(*this, "DiscNum", burning::kPageBurnImage))
    connect(copies, &QComboBox::currentIndexChanged, this, [this] { doCheckImagePage(); });
}

// ---- page and step changes ------------------------------------------------------------------

bool frmMain::doChangePage(int newPage) {
  if (framework::G().gTaskBusy) return false;
  if (newPage > 0) {
    doChangeStep(newPage, 0);
    doArrangeButtons(newPage);
  }
  doSetcmdItems(newPage);
  switch (newPage) {
    case burning::kPageBurnData: doCheckDataPage(); break;
    case burning::kPageGrabImage: doCheckGrabPage(); break;
    case burning::kPageBurnImage: doCheckImagePage(); break;
    default: c_.cmdProject->item(kSaveProjectItem)->setEnabled(false); break;
  }
  return true;
}

bool frmMain::doChangeStep(int page, int newStep) {
  TaskPageControls& p = c_.page[page];
  const int oldStep = p.CPageTab->currentIndex();
  if (newStep == oldStep) return true;
  if (framework::G().gTaskBusy) return false;
  const bool forward = newStep > oldStep;
  if (forward && !p.PBNext->isEnabled()) return false;
  if (forward && page == burning::kPageBurnData && !dataDiscsFit()) return false;

  p.CPageTab->setCurrentIndex(newStep);
  const int lastStep = p.CPageTab->count() - 1;
  setNextCaption(page, newStep == lastStep);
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
  if (page != 2 && newStep == lastStep) doShowTaskSummary(page);
  return true;
}

// The first disc that is empty or too large for any disc type is reported, and the step stays.
bool frmMain::dataDiscsFit() {
  for (int position = 1; position <= dataDiscs_.discCount(); ++position) {
    const burning::DataDiscRow& disc = dataDiscs_.disc(position);
    const QString number = QString::number(position);
    QString problem;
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
  TaskPageControls& p = c_.page[page];
  QFont font = p.PBBack->font();
  font.setBold(lastStep);
  p.PBNext->setFont(font);
  if (lastStep) {
    p.PBNext->setText(runCaption(page));
  } else {
    p.PBNext->setText(framework::GetLangText(kDefault, 15, QStringLiteral("&Next")));
    p.PBNext->setPalette(p.PBBack->palette());
    p.PBNext->setAutoFillBackground(p.PBBack->autoFillBackground());
  }
}

QString frmMain::runCaption(int page) const {
  struct Caption {
    int key;
    const char* english;
  };
  static const Caption kCaptions[kTaskPages + 1] = {{0, ""},         {5, "&Burn"},   {7, "&Backup"},
                                                    {8, "&Restore"}, {9, "&Copy"},   {10, "&Grab"},
                                                    {5, "&Burn"},    {11, "&Erase"}, {12, "&Test"}};
  const Caption& caption =
      page == burning::kPageBurnData && BuildIsoMode != 0 ? Caption{6, "&Build"} : kCaptions[page];
  return framework::GetLangText(kDefault, caption.key, QString::fromUtf8(caption.english));
}

void frmMain::onNextClicked(int page) {
  QTabWidget& steps = *c_.page[page].CPageTab;
  const int step = steps.currentIndex();
  if (step < steps.count() - 1) {
    doChangeStep(page, step + 1);
  } else {
    doRunTask(page);
  }
}

void frmMain::onBackClicked(int page) {
  const int step = c_.page[page].CPageTab->currentIndex();
  if (step > 0) {
    doChangeStep(page, step - 1);
  } else {
    doShowTaskPage(0, false);
  }
}

void frmMain::onDataModeClicked() {
  const auto* burn = PageControl<QRadioButton>(*this, "DataMode", 0);
  const bool burnMode = burn && burn->isChecked();
  TaskPageControls& p = c_.page[burning::kPageBurnData];
  p.CPageTab->setTabText(
      2, burnMode ? framework::GetLangText(kBurnData, 3, QStringLiteral("Step-3. Burn"))
                  : framework::GetLangText(kBurnData, 4, QStringLiteral("Step-3. Build ISO")));
  SetColumnTitle(*p.vsDiscLOG, 0,
                 burnMode ? framework::GetLangText(kBurnData, 5, QStringLiteral("Disc #"))
                          : framework::GetLangText(kBurnData, 6, QStringLiteral("File #")));
  BuildIsoMode = burnMode ? 0 : 1;
  if (!burnMode)
    if (auto* browse = PageControl<QPushButton>(*this, "PBBrowse", burning::kPageBurnData))
      browse->setFocus();
  doCheckDataPage();
}

// ---- page checks ------------------------------------------------------------------------------

void frmMain::doCheckDataPage() {
  constexpr int page = burning::kPageBurnData;
  TaskPageControls& p = c_.page[page];
  switch (p.CPageTab->currentIndex()) {
    case 0: {
      const int discs = dataDiscs_.discCount();
      enableAll({PageControl<QPushButton>(*this, "PBDelete", page),
                 PageControl<QPushButton>(*this, "PBClearAll", page), p.PBNext},
                discs > 0);
      if (auto* total = PageControl<QLineEdit>(*this, "DiscQTY", page))
        total->setText(QString::number(LeadingNumberOf(*this, "DiscNum", page) * discs));
      break;
    }
    case 1: p.PBNext->setEnabled(BuildIsoMode == 0 || !folderOf(*this, page).isEmpty()); break;
    default: break;
  }
}

void frmMain::doCheckGrabPage() {
  constexpr int page = burning::kPageGrabImage;
  enableAll({PageControl<QPushButton>(*this, "PBDelete", page),
             PageControl<QPushButton>(*this, "PBClearAll", page)},
            grabTargets_.canDeleteOrClear());
  c_.page[page].PBNext->setEnabled(grabTargets_.canGoNext());
}

void frmMain::doCheckImagePage() {
  constexpr int page = burning::kPageBurnImage;
  const int images = rowsOf(*this, "vsDisc", page);
  enableAll({PageControl<QPushButton>(*this, "PBSaveProject", page),
             PageControl<QPushButton>(*this, "PBDelete", page),
             PageControl<QPushButton>(*this, "PBClearAll", page), c_.page[page].PBNext},
            images > 0);
  c_.cmdProject->item(kSaveProjectItem)->setEnabled(images > 0);
  if (auto* total = PageControl<QLineEdit>(*this, "DiscQTY", page))
    total->setText(QString::number(LeadingNumberOf(*this, "DiscNum", page) * images));
}

void frmMain::doShowDataDiscs() {
  dataPage_->showAll();
  doCheckDataPage();
}

void frmMain::doShowGrabTargets() {
  constexpr int page = burning::kPageGrabImage;
  enum Column { kDiscNumber = 0, kFileName = 1 };
  if (auto* list = PageControl<QTableWidget>(*this, "vsDisc", page)) {
    CutToTitleRow(*list);
    list->setRowCount(grabTargets_.count());
    for (int row = 1; row <= grabTargets_.count(); ++row) {
      SetCellText(*list, row - 1, kDiscNumber, QString::number(row));
      SetCellText(*list, row - 1, kFileName, grabTargets_.fileName(row));
    }
  }
  if (auto* folder = PageControl<QTableWidget>(*this, "vsPH", page))
    SetCellText(*folder, 0, 0, grabTargets_.outputFolder());
  doCheckGrabPage();
}

// ---- summary ----------------------------------------------------------------------------------

void frmMain::doShowTaskSummary(int page) {
  TaskPageControls& p = c_.page[page];
  const QString yes = framework::GetLangText(kEvent, 4, QStringLiteral("YES"));
  const QString no = framework::GetLangText(kEvent, 5, QStringLiteral("NO"));
  const auto box = [&](const char* name, int index) {
    return Ticked(*this, name, index) ? yes : no;
  };
  const auto testWrite = [&](int key, const char* english) {
    QString first = framework::GetLangText(kEvent, key, QString::fromUtf8(english));
    if (Ticked(*this, "TestWrite", page))
      first += framework::GetLangText(kEvent, 6, QStringLiteral("(Test write)"));
    return first;
  };
  const auto copies = [&] { return ControlText(*this, "DiscNum", page); };
  const auto total = [&] { return ControlText(*this, "DiscQTY", page); };
  const auto rows = [&] { return QString::number(rowsOf(*this, "vsDisc", page)); };

  CutToTitleRow(*p.vsEventLOG);
  CutToTitleRow(*p.vsDiscLOG);
  setPageListItems(*p.PBDiscLog, false);

  QStringList lines;
  switch (page) {
    case burning::kPageBurnData: {
      const QString discs = QString::number(dataDiscs_.discCount());
      if (BuildIsoMode != 0) {
        lines = {framework::GetLangText(kEvent, 14, QStringLiteral("Ready to build ISO file.")),
                 line(15, "Number of ISO files:", discs),
                 line(16, "Save to folder:", folderOf(*this, page))};
      } else {
        lines = {testWrite(7, "Ready to burn data disc."),
                 line(8, "Number of data discs:", discs),
                 line(9, "Number of copies:", copies()),
                 line(10, "Total discs:", total()),
                 line(11, "Finalize disc:", box("Finalize", page)),
                 line(12, "Import sessions:", box("ImportSession", page)),
                 line(13, "Auto erase rewritable disc:", box("AutoErase", page))};
      }
      break;
    }
    case burning::kPageCopyDisc:
      lines = {testWrite(17, "Ready to copy disc."), line(18, "Number of disc:", copies()),
               line(11, "Finalize disc:", box("Finalize", page))};
      break;
    case burning::kPageGrabImage:
      lines = {framework::GetLangText(kEvent, 19, QStringLiteral("Ready to grab disc image.")),
               line(18, "Number of discs:", QString::number(grabTargets_.count())),
               line(20, "Save to folder:", grabTargets_.outputFolder())};
      break;
    case burning::kPageBurnImage:
      lines = {testWrite(21, "Ready to burn disc image."),
               line(22, "Number of ISO files:", rows()),
               line(9, "Number of copies:", copies()),
               line(10, "Total discs:", total()),
               line(11, "Finalize disc:", box("Finalize", page)),
               line(12, "Import sessions:", box("ImportSession", page)),
               line(13, "Auto erase rewritable disc:", box("AutoErase", page))};
      break;
    case burning::kPageErase: {
      const auto* quick = PageControl<QRadioButton>(*this, "EraseMode", 0);
      const QString mode = quick && quick->isChecked()
                               ? framework::GetLangText(kEvent, 25, QStringLiteral("Quick"))
                               : framework::GetLangText(kEvent, 26, QStringLiteral("Full"));
      const auto* skipBlank = findChild<QCheckBox*>(QStringLiteral("SkipBlank"));
      lines = {
          framework::GetLangText(kEvent, 23, QStringLiteral("Ready to erase rewritable disc.")),
          line(24, "Erase Mode:", mode), line(18, "Number of disc:", copies()),
          line(27, "Skip empty disc:", skipBlank && skipBlank->isChecked() ? yes : no)};
      break;
    }
    case burning::kPageTestDisc:
      lines = {framework::GetLangText(kEvent, 28, QStringLiteral("Ready to test disc.")),
               line(18, "Number of disc:", copies()),
               line(29, "Test disc capacity:", box("TestDisc", 0)),
               line(30, "Test read speed:", box("TestDisc", 1)),
               line(31, "Test write speed:", box("TestDisc", 2))};
      break;
    default: break;  // pages 2 and 3 have no task and no summary
  }
  for (const QString& text : lines) doAddEvent(text, page);
  setPageListItems(*p.PBEventLog, true);
}

}  // namespace mainwindow
