#include "framework/shell/grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QEvent>
#include <QTableWidget>
#include <algorithm>

#include "framework/shell/layout_rules.h"

namespace mainwindow {
namespace {

/// Spreads a grid's width over its shown columns whenever the grid changes size.
class ColumnFitter final : public QObject {
 public:
  explicit ColumnFitter(QTableWidget& grid)
      : QObject(&grid), grid_(grid), viewport_(grid.viewport()) {
    for (int column = 0; column < grid.columnCount(); ++column)
      designWidths_ << grid.columnWidth(column);
    grid.horizontalHeader()->setStretchLastSection(false);
    viewport_->installEventFilter(this);
    fit();
  }

  // Compared with the viewport kept at set-up: the grid's own call is no longer safe while the
  // grid is being destroyed and its viewport still sends events.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == viewport_ && event->type() == QEvent::Resize) fit();
    return QObject::eventFilter(watched, event);
  }

 private:
  void fit() {
    QList<int> shown;
    int designTotal = 0;
    for (int column = 0; column < designWidths_.size(); ++column) {
      if (grid_.isColumnHidden(column)) continue;
      shown << column;
      designTotal += designWidths_[column];
    }
    if (shown.isEmpty() || designTotal <= 0) return;
    const int room = std::max(designTotal, viewport_->width());
    int given = 0;
    for (const int column : shown) {
      const int width = column == shown.back()
                            ? room - given
                            : static_cast<int>(static_cast<qint64>(designWidths_[column]) * room /
                                               designTotal);
      grid_.setColumnWidth(column, width);
      given += width;
    }
  }

  QTableWidget& grid_;
  QWidget* const viewport_;
  QList<int> designWidths_;
};

}  // namespace

QTableWidget* MakeGrid(const GridDesign& design, QWidget* parent) {
  auto* grid = new QTableWidget(parent);
  grid->setObjectName(design.name);
  QFont font = grid->font();
  font.setPointSizeF(design.fontPoints);
  grid->setFont(font);
  grid->verticalHeader()->hide();
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setAlternatingRowColors(false);
  grid->setWordWrap(false);
  grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
  grid->setColumnCount(design.columns.size());
  grid->horizontalHeader()->setHighlightSections(false);
  grid->horizontalHeader()->setStretchLastSection(false);
  const int charWidth = QFontMetrics(font).averageCharWidth();
  for (int column = 0; column < design.columns.size(); ++column) {
    const GridColumn& spec = design.columns[column];
    auto* title = new QTableWidgetItem(spec.title);
    title->setTextAlignment(spec.alignment | Qt::AlignVCenter);
    grid->setHorizontalHeaderItem(column, title);
    grid->setColumnWidth(column, spec.widthChars * charWidth);
  }
  if (!design.titleRow) {
    grid->horizontalHeader()->hide();
    grid->setRowCount(1);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setShowGrid(false);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
  } else {
    grid->setRowCount(design.designRows - 1);
  }
  return grid;
}

void FitColumnsToWidth(QTableWidget& grid) { new ColumnFitter(grid); }

void CutToTitleRow(QTableWidget& grid) { grid.setRowCount(0); }

bool HasDataRows(const QTableWidget& grid) { return grid.rowCount() > 0; }

QString ColumnTitle(const QTableWidget& grid, int column) {
  const QTableWidgetItem* title = grid.horizontalHeaderItem(column);
  return title ? title->text() : QString();
}

void SetColumnTitle(QTableWidget& grid, int column, const QString& title) {
  if (column < 0 || column >= grid.columnCount()) return;
  if (QTableWidgetItem* item = grid.horizontalHeaderItem(column)) {
    item->setText(title);
  } else {
    grid.setHorizontalHeaderItem(column, new QTableWidgetItem(title));
  }
}

void SetTitleRow(QTableWidget& grid, int heightTwips, double fontPoints) {
  QFont font = grid.horizontalHeader()->font();
  font.setPointSizeF(fontPoints);
  grid.horizontalHeader()->setFont(font);
  grid.horizontalHeader()->setFixedHeight(layout::Px(heightTwips));
}

void SetMinimumRowHeight(QTableWidget& grid, int twips) {
  grid.verticalHeader()->setMinimumSectionSize(layout::Px(twips));
}

QString CellText(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* cell = grid.item(row, column);
  return cell ? cell->text() : QString();
}

QTableWidgetItem* NewCell(const QString& text, bool editable) {
  auto* cell = new QTableWidgetItem(text);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) flags |= Qt::ItemIsEditable;
  cell->setFlags(flags);
  return cell;
}

void SetCellText(QTableWidget& grid, int row, int column, const QString& text) {
  if (QTableWidgetItem* cell = grid.item(row, column)) {
    cell->setText(text);
  } else {
    grid.setItem(row, column, new QTableWidgetItem(text));
  }
}

}  // namespace mainwindow
