/*
 * Shows a copy of the disc output record in a window of its own, with a menu to print, export or
 * clear it. The constructor prepares an empty titled table; the rows are copied in when the window
 * is first activated. Printing and exporting work on the copy, while clearing goes to the record
 * itself and the copy then follows. After each change of the rows doSetLogItems brings the menu in
 * line. On closing, the window emits unloaded and deletes itself.
 */
#include "backup/mainwindow/frm_log.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTableWidget>

#include "framework/app_state.h"
#include "framework/grid_export.h"
#include "framework/lang_text.h"
#include "framework/shell/grid.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/placement.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/output_record.h"
#include "framework/wait_pointer.h"
#include "framework/windows/grid_print.h"
#include "framework/windows/table_view_grid.h"

namespace backup {
namespace {

using mainwindow::layout::Px;

const QString kSection = QStringLiteral("Output_Record");
// The copy shows columns 0 to 7; columns 8 and 9 exist in the table but are hidden and stay empty.
constexpr int kShownColumns = 8;
constexpr int kRecordColumns = 10;

QString text(int number, const char* english) {
  return framework::GetLangText(kSection, number, QString::fromLatin1(english));
}

// Like text(), but passes the control's present English text as the default, so it is written only
// once, where the control is created.
QString designText(int number, const QString& shown) {
  return framework::GetLangText(kSection, number, shown);
}

}  // namespace

frmLog::frmLog(mainwindow::OutputRecord& record, framework::Prompt& prompt, QWidget* parent)
    : QWidget(parent, Qt::Window), record_(record), prompt_(prompt) {
  setObjectName(QStringLiteral("frmLog"));
  // Qt deletes the window once a close is accepted. It must therefore be created with new, and a
  // pointer to it is not valid after closing.
  setAttribute(Qt::WA_DeleteOnClose);
  cmdLOG_ = new mainwindow::MenuButton(QStringLiteral("Disc Output &Record"), this);
  cmdLOG_->setObjectName(QStringLiteral("cmdLOG"));
  cmdLOG_->setGeometry(Px(60), Px(60), Px(2400), Px(360));
  cmdLOG_->addItem(kPrint, QStringLiteral("&Print"));
  cmdLOG_->addItem(kExport, QStringLiteral("&Export"));
  cmdLOG_->addItem(kClearAll, QStringLiteral("&Clear All"));
  vsLOG_ = mainwindow::MakeGrid({QStringLiteral("vsLOG"),
                                 {{QStringLiteral("Disc #"), Qt::AlignHCenter, 8},
                                  {QStringLiteral("Output Time"), Qt::AlignLeft, 20},
                                  {QStringLiteral("Task"), Qt::AlignHCenter, 10},
                                  {QStringLiteral("Backup Project Name"), Qt::AlignLeft, 26},
                                  {QStringLiteral("Volume ID"), Qt::AlignLeft, 14},
                                  {QStringLiteral("Task Result"), Qt::AlignHCenter, 12},
                                  {QStringLiteral("Disc Type"), Qt::AlignLeft, 14},
                                  {QStringLiteral("Note"), Qt::AlignLeft, 40},
                                  {QString(), Qt::AlignLeft, 1},
                                  {QString(), Qt::AlignLeft, 1}},
                                 1, 9.0, true},
                                this);
  connect(cmdLOG_, &mainwindow::MenuButton::itemClicked, this, &frmLog::runMenuItem);
  Form_Load();
}

void frmLog::Form_Load() {
  setWindowTitle(framework::G().gAppTitle);
  if (QWidget* main = framework::G().gMain) setWindowIcon(main->windowIcon());
  for (int column = kShownColumns; column < kRecordColumns; ++column)
    vsLOG_->setColumnHidden(column, true);
  mainwindow::FitColumnsToWidth(*vsLOG_);
  mainwindow::CutToTitleRow(*vsLOG_);
  static constexpr const char* kTitles[kShownColumns] = {
      "Disc #", "Output Time", "Task", "Backup Project Name",
      "Volume ID", "Task Result", "Disc Type", "Note"};
  for (int column = 0; column < kShownColumns; ++column)
    mainwindow::SetColumnTitle(*vsLOG_, column, text(column + 1, kTitles[column]));
  cmdLOG_->setText(designText(9, cmdLOG_->text()));
  for (int item : {kPrint, kExport, kClearAll})
    cmdLOG_->item(item)->setText(designText(9 + item, cmdLOG_->item(item)->text()));
  doSetLogItems();
  setWindowState(Qt::WindowMaximized);
}

bool frmLog::event(QEvent* event) {
  // The base class handles the event first, and its result is returned whatever the activation
  // does.
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate) Form_Activate();
  return handled;
}

void frmLog::Form_Activate() {
  // Activation events come each time the user returns to the window, but the copy is taken once.
  if (activated_) return;
  // Set before processEvents, which may deliver another activation while this one is still at
  // work; that second call then returns at once.
  activated_ = true;
  const framework::WaitPointer wait;
  QCoreApplication::processEvents();
  const QTableWidget& source = record_.grid();
  // Repainting is held back while the cells are filled, so a long record does not redraw the table
  // cell by cell.
  vsLOG_->setUpdatesEnabled(false);
  vsLOG_->setRowCount(source.rowCount());
  for (int row = 0; row < source.rowCount(); ++row)
    for (int column = 0; column < kShownColumns; ++column)
      mainwindow::SetCellText(*vsLOG_, row, column, mainwindow::CellText(source, row, column));
  vsLOG_->setUpdatesEnabled(true);
  // An empty record has no cell to select.
  if (vsLOG_->rowCount() > 0) vsLOG_->setCurrentCell(0, 0);
  doSetLogItems();
}

void frmLog::runMenuItem(int item) {
  const framework::TableViewGrid grid(*vsLOG_);
  switch (item) {
    case kPrint:
      // The printed title is the application's title, a space and the record's name, taken from
      // text 9 like the menu button's.
      framework::PrintGridWithDate(
          prompt_, grid, framework::G().gAppTitle + u' ' + text(9, "Disc Output Record"),
          framework::PrintOrientation::Landscape);
      break;
    case kExport: framework::SaveGridToTextFile(prompt_, grid, {}, {}, 0); break;
    case kClearAll: doClearOutputLog(); break;
    default: break;
  }
}

// The record asks the question and, on Yes, empties itself and its file; the copy follows.
void frmLog::doClearOutputLog() {
  record_.doClearOutputLog();
  // The record's method returns no answer, so the outcome is read from the record: if it still has
  // rows, nothing was cleared and the copy keeps its rows as well.
  if (!record_.hasDataRows()) mainwindow::CutToTitleRow(*vsLOG_);
  vsLOG_->viewport()->update();
  doSetLogItems();
}

void frmLog::doSetLogItems() {
  // Goes by the rows of the copy, not of the record, so before the first activation all three
  // items are off.
  const bool rows = mainwindow::HasDataRows(*vsLOG_);
  for (int item : {kPrint, kExport, kClearAll}) cmdLOG_->item(item)->setEnabled(rows);
}

void frmLog::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  using mainwindow::layout::SetPlace;
  using mainwindow::layout::Tw;
  // The table starts at 480, below the button that ends at 60 + 360 = 420. It leaves 60 free on
  // either side (120 in all) and 70 at the bottom (480 + 70 = 550).
  SetPlace(vsLOG_, 60, 480, Tw(width()) - 120, Tw(height()) - 550);
}

void frmLog::closeEvent(QCloseEvent* event) {
  event->accept();
  // The window still exists while the slots run; the deletion asked for by WA_DeleteOnClose
  // follows after this handler.
  emit unloaded();
}

}  // namespace backup
