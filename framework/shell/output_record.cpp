/*
 * Keeps the finished tasks' result rows in a grid backed by a list file, and offers printing,
 * export and clearing of that grid. An append changes the grid first, cuts it, then writes the
 * file and reports the outcome; a failed write does not take the new rows back out.
 */
#include "framework/shell/output_record.h"

#include <QTableWidget>
#include <algorithm>
#include <utility>

#include "framework/app_state.h"
#include "framework/grid_export.h"
#include "framework/lang_text.h"
#include "framework/windows/grid_print.h"
#include "framework/windows/table_view_grid.h"

namespace mainwindow {

OutputRecord::OutputRecord(QTableWidget& grid, QString file, RecordDesign design,
                           ListWindow window)
    : SavedList(grid, std::move(file), std::move(window)), design_(std::move(design)) {
  if (design_.refuseOtherWidths) refuseOtherWidths();
}

RecordAppend OutputRecord::appendTask(const QTableWidget& results,
                                      const std::function<void(const QString&)>& addEvent) {
  const int taskRows = results.rowCount();
  if (taskRows == 0) return RecordAppend::NoResultRows;
  QTableWidget& record = grid();
  const int columns = std::min(results.columnCount(), record.columnCount());
  // Each row is inserted at the top, so going from last to first keeps the order: C, B, A inserted
  // in turn read A, B, C.
  for (int row = taskRows - 1; row >= 0; --row) {
    record.insertRow(0);
    for (int column = 0; column < columns; ++column) {
      const QTableWidgetItem* cell = results.item(row, column);
      // A cell without an item becomes empty text. The record's grid takes ownership of the new
      // item.
      record.setItem(0, column, new QTableWidgetItem(cell ? cell->text() : QString()));
    }
  }
  // Exactly 500 rows stay with the default limits; 503 are cut to 499, which drops the four oldest
  // at the bottom. Cutting before the save keeps file and grid alike.
  if (record.rowCount() > design_.maxDataRows) record.setRowCount(design_.keptDataRows);
  const bool saved = doSaveOutputLog();
  if (addEvent)
    addEvent(saved ? framework::GetLangText(design_.savedEvent)
                   : framework::GetLangText(framework::G().profile.saveTextFailed, file()));
  if (!saved) return RecordAppend::SaveFailed;
  return RecordAppend::Saved;
}

void OutputRecord::doClearOutputLog() {
  clearAfterAsking(design_.clearQuestion, design_.clearTitle);
}

void OutputRecord::runMenuItem(int id) {
  const framework::TableViewGrid table(grid());
  switch (id) {
    case kPrint:
      framework::PrintGridWithDate(prompt(), table, design_.printTitle,
                                   framework::PrintOrientation::Landscape);
      break;
    case kExport: framework::SaveGridToTextFile(prompt(), table, {}, {}, 0); break;
    case kClearAll: doClearOutputLog(); break;
    default: break;
  }
}

}  // namespace mainwindow
