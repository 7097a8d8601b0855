/*
 * Builds and runs the window of an engine task: a task page with result and event lists, an error
 * list added under the results, and a loader strip along the bottom edge. The constructor creates
 * the parts in dependency order, and resizing later places the strip and page, while the page's
 * own panel signal places the lists. Loader commands start at the strip's menu and act on the
 * entry chosen in its combo box; a rescan refills that box. Whether the strip can be used follows
 * the shared gTaskBusy and gLoaderCount.
 */
#include "backup/mainwindow/engine_window.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <algorithm>

#include "backup/mainwindow/loader_strip.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/shell/grid.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/shell/placement.h"
#include "framework/shell/result_lists.h"
#include "framework/shell/status_lamp.h"
#include "framework/wait_pointer.h"
#include "framework/windows/pictures.h"

namespace backup {
namespace {

using framework::GetLangText;
using mainwindow::layout::HeightTw;
using mainwindow::layout::Px;
using mainwindow::layout::SetPlace;
using mainwindow::layout::WidthTw;

constexpr int kDesignWidth = 14100;   // twips: 940 x 620 pixels
constexpr int kDesignHeight = 9300;
constexpr int kDesignScreenWidth = 1024;  // pixels
constexpr int kDesignScreenHeight = 768;
// Twips like the design size: at 15 to a pixel the strip is 32 pixels high.
constexpr int kStripHeight = 480;
constexpr int kListMenuTop = 180;   // a list's menu button in its panel
constexpr int kListTop = 540;       // the list under it
constexpr int kListMenuHeight = 360;
constexpr int kListGap = 60;        // between the result list and the error list's panel

const QString kCommand = QStringLiteral("Command");
const QString kDefault = QStringLiteral("Default");
const QString kOutputRecord = QStringLiteral("Output_Record");
const QString kErrorList = QStringLiteral("Error_List");
const QString kEvent = QStringLiteral("Event");

// Describes the page for TaskPageFrame. Columns, fields and texts are matched by position, so a
// column that is moved here must also be moved in the layout, in the constructor's list of hidden
// columns and in the numbering that titleColumns relies on.
mainwindow::TaskPageDesign pageDesign(const EngineWindowDesign& design) {
  using Field = framework::tasks::TaskResultRow::Field;
  constexpr int kBlank = framework::tasks::ResultLayout::Blank;
  mainwindow::TaskPageDesign page;
  page.page = 1;
  page.title = design.title;
  page.description = design.description;
  page.steps = design.steps;
  page.icon = design.icon;
  // At the design size the shown columns fit "13:30:18 17 Dec 2026", "Backup 12/12",
  // "DVD+RW 4.7 GB" and a short note side by side.
  page.resultColumns = {{QStringLiteral("Disc #"), Qt::AlignHCenter, 8},
                        {QStringLiteral("Output Time"), Qt::AlignLeft, 24},
                        {QStringLiteral("Task Type"), Qt::AlignLeft, 10},
                        {QStringLiteral("Backup Project Name"), Qt::AlignLeft, 20},
                        {QStringLiteral("Backup ID"), Qt::AlignLeft, 15},
                        {QStringLiteral("Task Result"), Qt::AlignHCenter, 12},
                        {QStringLiteral("Disc Type"), Qt::AlignLeft, 18},
                        {QStringLiteral("Note"), Qt::AlignLeft, 16},
                        {QString(), Qt::AlignLeft, 1},
                        {QString(), Qt::AlignLeft, 1}};
  // One entry for each of the ten columns above, in the same order; the two untitled columns at
  // the end take kBlank.
  page.resultLayout = {{Field::DiscNumber, Field::OutputTime, Field::TaskType,
                        Field::ProjectName, Field::VolumeId, Field::TaskResult, Field::DiscType,
                        Field::Note, kBlank, kBlank}};
  // Number 9 of this section is also the text of the list's menu button, set in applyStripTexts.
  page.resultPrint = {{kOutputRecord, 9, QStringLiteral("Disc Output Record")},
                      framework::PrintOrientation::Landscape};
  page.eventPrint = {{kEvent, 3, QStringLiteral("Event Message")},
                     framework::PrintOrientation::Portrait};
  return page;
}

// Takes the links as a parameter because it runs for the base class, before links_ is initialised.
mainwindow::TaskWindowDesign baseDesign(const EngineWindowLinks& links) {
  return {.startTexts = {.loaderNotFound = {QStringLiteral("Event_Message"), 15,
                                            QStringLiteral("Mirabant drive not found.")},
                         .errorTitle = {QStringLiteral("Event_Message"), 5, QStringLiteral("Error")},
                         .checkDevice = {}},
          .deviceSection = QStringLiteral("Device_Status_Message"),
          .prompt = links.prompt,
          .operation = nullptr};
}

void setListItems(mainwindow::MenuButton& menu, bool enabled) {
  for (int id : {mainwindow::kPagePrint, mainwindow::kPageExport})
    menu.item(id)->setEnabled(enabled);
}

// Replaces each title with text firstNumber + column. An untitled column is skipped but still uses
// up its number: with the result list starting at 1, "Note" in column 7 reads text 8, and the
// untitled columns 8 and 9 leave number 9 to the menu button.
void titleColumns(QTableWidget& list, const QString& section, int firstNumber) {
  for (int column = 0; column < list.columnCount(); ++column) {
    const QString design = mainwindow::ColumnTitle(list, column);
    if (design.isEmpty()) continue;
    mainwindow::SetColumnTitle(list, column, GetLangText(section, firstNumber + column, design));
  }
}

void textMenu(mainwindow::MenuButton& menu, const QString& section, int number) {
  menu.setText(GetLangText(section, number, menu.text()));
  menu.item(mainwindow::kPagePrint)->setText(GetLangText(kDefault, 11, QStringLiteral("&Print")));
  menu.item(mainwindow::kPageExport)
      ->setText(GetLangText(kDefault, 12, QStringLiteral("&Export")));
}

}  // namespace

// The order matters: the error list is built inside the page's etTub, attachStatus needs the lamp
// and combo box from buildStrip, and arrangeTubWithErrors may only be connected once the error
// panel exists. The prompt in links must not be null, as it is dereferenced here.
EngineWindow::EngineWindow(const EngineWindowDesign& design, const EngineWindowLinks& links,
                           QWidget* parent)
    : TaskWindowBase(baseDesign(links), parent), links_(links) {
  setObjectName(design.objectName);
  // Closing deletes the window, so it has to be created on the heap, and a plain pointer to it
  // dangles after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  e_.page = new mainwindow::TaskPageFrame(pageDesign(design), *this, *links_.prompt);
  e_.page->setParent(this);
  addTaskPage(e_.page);
  e_.page->controls().PBHelp->hide();
  e_.page->resetRunControls();
  const mainwindow::TaskPageControls& c = e_.page->controls();
  // Task Type, Backup Project Name and the two untitled columns. They stay in the grid, so column
  // indexes and text numbers do not shift; hiding comes before the widths are fitted.
  for (int hidden : {2, 3, 8, 9}) c.vsDiscLOG->setColumnHidden(hidden, true);
  mainwindow::FitColumnsToWidth(*c.vsDiscLOG);
  c.PBDiscLog->setText(QStringLiteral("Disc Output &Record"));
  mainwindow::SetColumnTitle(*c.vsEventLOG, 1, QStringLiteral("Event Message"));
  buildStrip();
  buildErrorList(design);
  attachStatus(*e_.DLIGHT, *e_.DCombo);
  connect(e_.page->controls().pbTub, &mainwindow::Panel::resized, this,
          &EngineWindow::arrangeTubWithErrors);
  resize(OpeningSize());
}

// The design fills most of a 1024 x 768 screen; a larger screen gives the window, and so its
// lists, the same share of it.
QSize EngineWindow::OpeningSize() {
  const QSize design(Px(kDesignWidth), Px(kDesignHeight));
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return design;
  const QSize area = screen->availableGeometry().size();
  const auto share = [](int screenSide, int designSide, int designScreenSide) {
    // A width of 1920 gives 1920 * 940 / 1024 = 1762 pixels, while 800 would give 734 and is
    // raised to the design's 940. The max keeps the upper bound from falling below the lower one
    // on a small screen, which std::clamp does not allow.
    return std::clamp(screenSide * designSide / designScreenSide, designSide,
                      std::max(designSide, screenSide));
  };
  return {share(area.width(), design.width(), kDesignScreenWidth),
          share(area.height(), design.height(), kDesignScreenHeight)};
}

EngineWindow::~EngineWindow() = default;

void EngineWindow::buildStrip() {
  e_.ETStatus = new mainwindow::Panel(this, QStringLiteral("ETStatus"));
  const LoaderStripControls strip = MakeLoaderStrip(*e_.ETStatus);
  e_.DLIGHT = strip.DLIGHT;
  e_.LB2 = strip.LB2;
  e_.DCombo = strip.DCombo;
  e_.cmdCommand = strip.cmdCommand;
  connect(e_.cmdCommand, &mainwindow::MenuButton::itemClicked, this,
          &EngineWindow::doLoaderMenuCommand);
  // Runs on every change of the entry's text, including the changes made by clearing and refilling
  // the box, so the menu follows the selection without a call from doFillDriveList or
  // rescanLoaders.
  connect(e_.DCombo, &QComboBox::currentTextChanged, this,
          [this](const QString& entry) { ShowLoaderOnlyItems(*e_.cmdCommand, entry); });
}

void EngineWindow::buildErrorList(const EngineWindowDesign& design) {
  e_.etError = new mainwindow::Panel(e_.page->controls().etTub, QStringLiteral("etError"));
  e_.PBErrorLog = new mainwindow::MenuButton(QStringLiteral("Error List"), e_.etError);
  e_.PBErrorLog->setObjectName(QStringLiteral("PBErrorLog"));
  e_.PBErrorLog->addItem(mainwindow::kPagePrint, QStringLiteral("&Print"), true, false);
  e_.PBErrorLog->addItem(mainwindow::kPageExport, QStringLiteral("&Export"), true, false);
  SetPlace(e_.PBErrorLog, 0, 0, 2265, kListMenuHeight);
  // The column order is shared with appendErrorRow, which fills the cells by index, and with
  // lastErrorPath, which reads the path from column 3.
  e_.vsErrorLog = mainwindow::MakeGrid({QStringLiteral("vsErrorLog"),
                                        {{QStringLiteral("Disc #"), Qt::AlignHCenter, 8},
                                         {QStringLiteral("Backup ID"), Qt::AlignLeft, 15},
                                         {QStringLiteral("Error"), Qt::AlignLeft, 16},
                                         {QStringLiteral("Source Folder/File"), Qt::AlignLeft, 40}},
                                        1, 9.0, true},
                                       e_.etError);
  mainwindow::FitColumnsToWidth(*e_.vsErrorLog);
  // The print title is captured by value because design is only a reference that need not outlive
  // the constructor; the prompt and list are reached through this at the time of the click.
  connect(e_.PBErrorLog, &mainwindow::MenuButton::itemClicked, this,
          [this, print = mainwindow::PageListPrint{design.errorListPrintTitle,
                                                   framework::PrintOrientation::Landscape}](
              int id) { mainwindow::RunPageListMenuItem(*links_.prompt, *e_.vsErrorLog, print, id); });
}

// ---- layout ------------------------------------------------------------------------------------

int EngineWindow::menuWidthTwips() const { return WidthTw(this); }

void EngineWindow::resizeEvent(QResizeEvent* event) {
  TaskWindowBase::resizeEvent(event);
  arrangeWindow();
}

// The strip keeps its fixed height at the bottom and the page gets the rest: at the design height
// of 9300 the page is 8820 high and the strip starts at 8820.
void EngineWindow::arrangeWindow() {
  const int width = WidthTw(this);
  const int height = HeightTw(this);
  SetPlace(e_.ETStatus, 0, height - kStripHeight, width, kStripHeight);
  SetPlace(e_.page, 0, 0, width, height - kStripHeight);
}

// The result list keeps the upper half of its column; the error list's panel the lower half.
void EngineWindow::arrangeTubWithErrors() {
  QTableWidget& results = *e_.page->controls().vsDiscLOG;
  const int width = WidthTw(&results);
  // With a tub 6540 high the lists share 6000: the results get 3000 - 60 = 2940, the error panel
  // starts at 540 + 2940 + 60 = 3540 and is 3000 high.
  const int listsHeight = HeightTw(e_.page->controls().etTub) - kListTop;
  const int resultsHeight = listsHeight / 2 - kListGap;
  const int errorTop = kListTop + resultsHeight + kListGap;
  SetPlace(&results, 0, kListTop, width, resultsHeight);
  SetPlace(e_.etError, 0, errorTop, width, HeightTw(e_.page->controls().etTub) - errorTop);
  // The error menu button sits at the top of its panel, not 180 below it as on the page, so the
  // list starts at 540 - 180 = 360, right under the button. Its height is read from etError, which
  // therefore has to be placed first.
  SetPlace(e_.vsErrorLog, 0, kListTop - kListMenuTop, width,
           HeightTw(e_.etError) - (kListTop - kListMenuTop));
}

// ---- the loader strip --------------------------------------------------------------------------

void EngineWindow::doFillDriveList() {
  // Device names come from the link when one is given, otherwise from LibraryDeviceNames; without
  // a mainDriveEntry link the entry is an empty string.
  const EngineDriveList list = MakeEngineDriveList(
      framework::G().gLoaderCount,
      links_.deviceNames ? links_.deviceNames() : framework::LibraryDeviceNames(),
      links_.mainDriveEntry ? links_.mainDriveEntry() : QString());
  e_.DCombo->clear();
  e_.DCombo->addItems(list.entries);
  doSetLight(list.lamp);
  // Selecting comes last, since filling an empty combo box already makes its first entry current.
  e_.DCombo->setCurrentIndex(list.selected);
}

void EngineWindow::doLoadLightImages() {
  const char* balls[] = {"Bin/Gray.png", "Bin/Green.png", "Bin/Yellow.png", "Bin/Red.png"};
  // kBalls indexes the array above, so it must not exceed the four paths listed there.
  for (int element = 0; element < mainwindow::StatusLamp::kBalls; ++element)
    lamp().setBallPicture(element,
                          framework::windows::ResourcePicture(QString::fromLatin1(balls[element])));
  QCoreApplication::processEvents();
}

void EngineWindow::doSetLight(int code) {
  // A code outside the range from gray to red is ignored and the lamp keeps its present state.
  if (code < framework::kLampGray || code > framework::kLampRed) return;
  TaskWindowBase::doSetLight(code);
  // Lets the new lamp colour be painted while the caller is still busy. Other pending events are
  // handled too, so slots may run before this returns.
  QCoreApplication::processEvents();
}

// Blank text adds no row. For bold text the last row is taken to be the one addEvent has just
// added, and only its message cell in column 1 is changed.
void EngineWindow::doAddEvent(const QString& text, bool bold) {
  if (text.trimmed().isEmpty()) return;
  QTableWidget& list = *e_.page->controls().vsEventLOG;
  e_.page->addEvent(text);
  if (!bold) return;
  if (QTableWidgetItem* cell = list.item(list.rowCount() - 1, 1)) {
    QFont font = cell->font();
    font.setBold(true);
    cell->setFont(font);
  }
}

int EngineWindow::chosenLoader() const { return LoaderIndexOfEntry(e_.DCombo->currentText()); }

void EngineWindow::doLoaderMenuCommand(int item) {
  // Reset is handled before the range check because it rescans the loaders and has no entry in the
  // command table.
  if (item == kReset) {
    rescanLoaders();
    return;
  }
  // Indexed by the menu item's number, with 0 as a filler, so kRemoveDisc to kLoadDisc have to be
  // 1 to 4 in just this order.
  static constexpr std::int16_t kCommandOfItem[] = {0, framework::kLoaderRemoveDisc,
                                                    framework::kLoaderCloseTray,
                                                    framework::kLoaderEject,
                                                    framework::kLoaderChangeDisc};
  if (item < kRemoveDisc || item > kLoadDisc) return;
  const framework::WaitPointer wait;
  framework::LoaderCommand(chosenLoader(), kCommandOfItem[item], true);
}

// Shows a placeholder entry during the scan, then rebuilds the list. The earlier choice is lost,
// and doFillDriveList selects anew.
void EngineWindow::rescanLoaders() {
  const framework::WaitPointer wait;
  e_.DCombo->clear();
  e_.DCombo->addItem(GetLangText(kCommand, 2, QStringLiteral("Scan...")));
  e_.DCombo->setCurrentIndex(0);
  // Gets the placeholder painted before the scan blocks the thread.
  QCoreApplication::processEvents();
  if (links_.scanLoaders) {
    // The main window's scan refuses while a task runs; the task's own rescan must run.
    const QScopedValueRollback idle(framework::G().gTaskBusy, false);
    links_.scanLoaders();
  }
  doFillDriveList();
}

void EngineWindow::doSetcmdItems(int) { updateLoaderItems(); }

void EngineWindow::updateLoaderItems() {
  const framework::AppState& state = framework::G();
  const bool idle = !state.gTaskBusy;
  // Disc commands need an idle task and at least one loader. Reset below needs only the idle
  // state, so loaders can still be searched for when the count is 0.
  for (int item : {kRemoveDisc, kCloseTray, kEject, kLoadDisc})
    e_.cmdCommand->item(item)->setEnabled(idle && state.gLoaderCount >= 1);
  e_.cmdCommand->item(kReset)->setEnabled(idle);
  e_.DCombo->setEnabled(idle);
}

// ---- the lists ---------------------------------------------------------------------------------

void EngineWindow::appendErrorRow(const ErrorListRow& row) {
  QTableWidget& list = *e_.vsErrorLog;
  const int at = list.rowCount();
  list.insertRow(at);
  const QString cells[] = {row.disc, row.volumeId, row.error, row.path};
  for (int column = 0; column < 4; ++column)
    mainwindow::SetCellText(list, at, column, cells[column]);
  // Makes the new row current and scrolls to it, so the list follows the errors as they arrive.
  list.setCurrentCell(at, 0);
  list.scrollToItem(list.item(at, 0));
  enableErrorListItems();
}

// Path of the newest error row, or an empty string while the list has no rows.
QString EngineWindow::lastErrorPath() {
  const QTableWidget& list = *e_.vsErrorLog;
  return list.rowCount() == 0 ? QString() : mainwindow::CellText(list, list.rowCount() - 1, 3);
}

// Empties the summary and the error list and disables Print and Export for errors and events; the
// error list's items come back with the next appendErrorRow.
void EngineWindow::clearRunLists() {
  e_.page->writeSummary({});
  mainwindow::CutToTitleRow(*e_.vsErrorLog);
  setListItems(*e_.PBErrorLog, false);
  setListItems(*e_.page->controls().PBEventLog, false);
}

void EngineWindow::enableErrorListItems() {
  setListItems(*e_.PBErrorLog, mainwindow::HasDataRows(*e_.vsErrorLog));
}

// Sets the texts of the strip, page buttons, list menus and column titles from the language
// sections. The text now shown is passed along for the strip's own controls, while Stop and Back
// pass fixed English ones.
void EngineWindow::applyStripTexts() {
  const mainwindow::TaskPageControls& c = e_.page->controls();
  e_.LB2->setText(GetLangText(kCommand, 1, e_.LB2->text()));
  e_.cmdCommand->setText(GetLangText(kCommand, 4, e_.cmdCommand->text()));
  const std::pair<int, int> items[] = {
      {kRemoveDisc, 9}, {kCloseTray, 8}, {kEject, 7}, {kLoadDisc, 6}, {kReset, 5}};
  for (const auto& [item, number] : items)
    e_.cmdCommand->item(item)->setText(
        GetLangText(kCommand, number, e_.cmdCommand->item(item)->text()));
  c.PBStop->setText(GetLangText(kDefault, 7, QStringLiteral("&Stop")));
  c.PBBack->setText(GetLangText(kDefault, 8, QStringLiteral("&Back")));
  textMenu(*c.PBDiscLog, kOutputRecord, 9);
  textMenu(*e_.PBErrorLog, kErrorList, 1);
  textMenu(*c.PBEventLog, kEvent, 1);
  titleColumns(*c.vsDiscLOG, kOutputRecord, 1);
  // The four error columns read texts 4 to 7; the event list's message column below reads 2 + 1 =
  // 3, the number its print title uses as well.
  titleColumns(*e_.vsErrorLog, kErrorList, 4);
  titleColumns(*c.vsEventLOG, kEvent, 2);
}

}  // namespace backup
