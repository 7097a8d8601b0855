#pragma once
// What list export and printing read of a grid: its cells by row and column (row 0 is the row
// of column titles), and which rows and columns are hidden. Thread: UI.
#include <QString>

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

}  // namespace framework
