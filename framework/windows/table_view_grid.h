#pragma once
// A table view as the grid that list export and printing read. Thread: UI.
#include "framework/grid_source.h"

class QTableView;

namespace framework {

/// A table view as a grid: row 0 holds the horizontal header's texts, row r the model's row
/// r - 1. The view must outlive the adapter.
class TableViewGrid final : public GridSource {
 public:
  explicit TableViewGrid(const QTableView& view) : view_(view) {}
  int rowCount() const override;
  int columnCount() const override;
  QString text(int row, int column) const override;
  bool rowHidden(int row) const override;
  bool columnHidden(int column) const override;

 private:
  const QTableView& view_;
};

}  // namespace framework
