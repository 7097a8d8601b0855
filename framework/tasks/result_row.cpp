/*
 * Lays a result row out as list cells in column order, with an empty string for each Blank column.
 */
#include "framework/tasks/result_row.h"

namespace framework::tasks {

QStringList CellsOf(const TaskResultRow& row, const ResultLayout& layout) {
  QStringList cells;
  for (int field : layout.columns)
    cells << (field == ResultLayout::Blank ? QString()
                                           : row[static_cast<TaskResultRow::Field>(field)]);
  return cells;
}

}  // namespace framework::tasks
