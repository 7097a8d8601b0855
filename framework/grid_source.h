#pragma once
// What list export and printing read of a grid: its cells by row and column (row 0 is the row
// of column titles), and which rows and columns are hidden. Thread: UI.
#include <QString>

class QTableView;

namespace framework {

class GridSource {
 public:
  virtual ~GridSource() = default;
  virtual int rowCount() const = 0;
  virtual int columnCount() const = 0;
  virtual QString text(int row, int column) const = 0;
  virtual bool rowHidden(int row) const = 0;
  virtual bool columnHidden(int column) const = 0;
};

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
