/*
 * Answers grid questions straight from the view and its model, with the header as row 0 and model
 * rows shifted by one. Nothing is cached, so each call sees the current state.
 */
#include "framework/windows/table_view_grid.h"

#include <QHeaderView>
#include <QTableView>

namespace framework {

int TableViewGrid::rowCount() const {
  // A model with 5 rows gives 6; without a model not even the header counts.
  return view_.model() ? view_.model()->rowCount() + 1 : 0;
}

int TableViewGrid::columnCount() const {
  return view_.model() ? view_.model()->columnCount() : 0;
}

QString TableViewGrid::text(int row, int column) const {
  const QAbstractItemModel* model = view_.model();
  if (!model) return {};
  if (row == 0) return model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  return model->index(row - 1, column).data(Qt::DisplayRole).toString();
}

bool TableViewGrid::rowHidden(int row) const {
  if (row == 0) return view_.horizontalHeader()->isHidden();
  return view_.isRowHidden(row - 1);
}

bool TableViewGrid::columnHidden(int column) const { return view_.isColumnHidden(column); }

}  // namespace framework
