/*
 * Moves a grid's rows to and from its list file, with the column titles as the file's first row. A
 * derived list loads once its options are set, changes the grid, then calls save and rowsChanged;
 * clearAfterAsking does those steps itself after a Yes.
 */
#include "framework/shell/saved_list.h"

#include <QCoreApplication>
#include <QTableWidget>
#include <utility>

#include "framework/lang_text.h"
#include "framework/list_file.h"
#include "framework/prompt.h"
#include "framework/wait_pointer.h"

namespace mainwindow {
namespace {

QString cellText(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* cell = grid.item(row, column);
  return cell ? cell->text() : QString();
}

QString titleText(const QTableWidget& grid, int column) {
  const QTableWidgetItem* title = grid.horizontalHeaderItem(column);
  return title ? title->text() : QString();
}

}  // namespace

SavedList::SavedList(QTableWidget& grid, QString file, ListWindow window)
    : grid_(grid), file_(std::move(file)), window_(std::move(window)) {}

bool SavedList::hasDataRows() const { return grid_.rowCount() > 0; }

void SavedList::load() {
  framework::ListRows rows = framework::ReadListFile(file_);
  // Only the first row, the titles, is measured; it stands for the width of the whole file.
  if (refuseOtherWidths_ && !rows.isEmpty() && rows.front().size() != grid_.columnCount())
    rows.clear();
  // The title row is not data: a file of four rows gives three, and an empty result must not give
  // minus one.
  const int dataRows = rows.isEmpty() ? 0 : static_cast<int>(rows.size()) - 1;
  // Going through zero deletes the old cells, so a short row from the file cannot leave former
  // text showing.
  grid_.setRowCount(0);
  grid_.setRowCount(dataRows);
  for (int row = 0; row < dataRows; ++row) {
    const QStringList& cells = rows[row + 1];
    // Surplus cells are dropped and missing ones stay unset; save writes those as empty text.
    for (int column = 0; column < grid_.columnCount() && column < cells.size(); ++column)
      grid_.setItem(row, column, new QTableWidgetItem(cells[column]));
  }
  if (dataRows > 0) grid_.setCurrentCell(0, 0);
}

bool SavedList::save() const {
  framework::ListRows rows;
  rows.reserve(grid_.rowCount() + 1);
  QStringList titles;
  for (int column = 0; column < grid_.columnCount(); ++column) titles << titleText(grid_, column);
  rows << titles;
  for (int row = 0; row < grid_.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < grid_.columnCount(); ++column)
      cells << cellText(grid_, row, column);
    rows << cells;
  }
  return framework::WriteListFile(file_, rows);
}

void SavedList::rowsChanged() const {
  if (window_.doSetcmdItems) window_.doSetcmdItems();
}

bool SavedList::clearAfterAsking(const framework::LangRef& question,
                                 const framework::LangRef& title) {
  const bool yes = prompt().showMessage(framework::GetLangText(question),
                                        framework::GetLangText(title),
                                        framework::MessageButtons::YesNo,
                                        framework::MessageIcon::Question) ==
                   framework::MessageAnswer::Yes;
  if (yes) {
    const framework::WaitPointer wait;
    grid_.setRowCount(0);
    // The emptied grid can be painted before the file is written. Other handlers may run here too,
    // and find no rows while the file still has the old ones.
    QCoreApplication::processEvents();
    save();
  }
  grid_.viewport()->update();
  rowsChanged();
  return yes;
}

}  // namespace mainwindow
