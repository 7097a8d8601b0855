#pragma once
// The grids of the main windows: a table whose horizontal header is the fixed title row (the
// designs count it as row 0), no fixed column, and columns as wide as their design title text
// in the grid's font. Thread: UI.
#include <QList>
#include <QString>
#include <Qt>

class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace mainwindow {

struct GridColumn {
  QString title;
  Qt::Alignment alignment = Qt::AlignLeft;
  int widthChars = 10;  // characters of the design title text, trailing blanks included
};

struct GridDesign {
  QString name;             // object name, e.g. "vsDiscLOG(1)"
  QList<GridColumn> columns;
  int designRows = 1;       // the title row counts: 50 gives 49 empty rows until cut
  double fontPoints = 9.0;
  bool titleRow = true;     // false: one cell and no title row (folder boxes)
};

QTableWidget* MakeGrid(const GridDesign& design, QWidget* parent);

/// Keeps the shown columns filling the grid's width from now on: each column is as wide as its
/// widest cell and its title, never narrower than its present (design) width, and the room left
/// over goes to the columns in proportion to their design widths (a grid too narrow for its
/// columns scrolls). Columns hidden later give their share to the others.
void FitColumnsToWidth(QTableWidget& grid);

/// Removes every row below the title row.
void CutToTitleRow(QTableWidget& grid);
/// True when the grid has at least one row below its title row.
bool HasDataRows(const QTableWidget& grid);

QString ColumnTitle(const QTableWidget& grid, int column);
void SetColumnTitle(QTableWidget& grid, int column, const QString& title);

/// Title row height and the font size of its cells, in the design's units.
void SetTitleRow(QTableWidget& grid, int heightTwips, double fontPoints);
/// Minimum height of the rows below the title row.
void SetMinimumRowHeight(QTableWidget& grid, int twips);

/// The text of cell (0, 0) of a grid without title row ("" when empty).
QString CellText(const QTableWidget& grid, int row, int column);
/// A new cell that the user can select, and edit only when `editable`.
QTableWidgetItem* NewCell(const QString& text, bool editable);
void SetCellText(QTableWidget& grid, int row, int column, const QString& text);

}  // namespace mainwindow
