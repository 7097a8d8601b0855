#include "framework/shell/grid.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <algorithm>

#include "framework/shell/layout_rules.h"

namespace mainwindow {
namespace {

/// Spreads a grid's width over its shown columns whenever the grid changes size or its cells
/// change: each column is as wide as its widest cell and its title (the grid scrolls when they
/// need more than its width), and the room left over goes to the columns in proportion to their
/// design widths.
class ColumnFitter final : public QObject {
 public:
  explicit ColumnFitter(QTableWidget& grid)
      : QObject(&grid), grid_(grid), viewport_(grid.viewport()), header_(grid.horizontalHeader()) {
    for (int column = 0; column < grid.columnCount(); ++column)
      designWidths_ << grid.columnWidth(column);
    contentWidths_.fill(0, designWidths_.size());
    measureTitles();
    grid.horizontalHeader()->setStretchLastSection(false);
    viewport_->installEventFilter(this);
    header_->installEventFilter(this);
    const QAbstractItemModel& model = *grid.model();
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { measure(first, last); });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
              measure(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
            });
    connect(&model, &QAbstractItemModel::headerDataChanged, this, [this] {
      measureTitles();
      fit();
    });
    // Rows that go may leave a column wider than the rest now need. (Not the model's reset: a
    // grid's model resets itself while the grid is being destroyed.)
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { remeasure(); });
    remeasure();
  }

  // Compared with the viewport and the header kept at set-up: the grid's own calls are no
  // longer safe while the grid is being destroyed and its parts still send events.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == viewport_ && event->type() == QEvent::Resize) fit();
    if (watched == header_ &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
      measureTitles();
      fit();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void remeasure() {
    contentWidths_.fill(0);
    measure(0, grid_.rowCount() - 1);
  }

  /// Widens the known content of the columns `left` to `right` (all when not given) to their
  /// cells in rows `first` to `last`.
  void measure(int first, int last, int left = 0, int right = -1) {
    QStyleOptionViewItem option;
    option.initFrom(&grid_);
    option.widget = &grid_;
    option.font = grid_.font();
    const int columns = static_cast<int>(contentWidths_.size());
    if (right < 0 || right >= columns) right = columns - 1;
    const int gridLine = grid_.showGrid() ? 1 : 0;  // drawn inside the column, beside the cell
    for (int row = std::max(first, 0); row <= last && row < grid_.rowCount(); ++row) {
      for (int column = std::max(left, 0); column <= right; ++column) {
        const QModelIndex index = grid_.model()->index(row, column);
        const int width =
            grid_.itemDelegateForIndex(index)->sizeHint(option, index).width() + gridLine;
        contentWidths_[column] = std::max(contentWidths_[column], width);
      }
    }
    fit();
  }

  // Measuring a title shapes its text, which costs more than the rest of a fit: the widths are
  // kept until a title, the header's font or its style changes, not measured at every cell.
  void measureTitles() {
    titleWidths_.clear();
    for (int column = 0; column < designWidths_.size(); ++column) {
      const QString title = grid_.model()->headerData(column, Qt::Horizontal).toString();
      titleWidths_ << (title.trimmed().isEmpty()
                           ? 0
                           : header_->fontMetrics().horizontalAdvance(title) +
                                 2 * header_->style()->pixelMetric(QStyle::PM_HeaderMargin,
                                                                   nullptr, header_));
    }
  }

  void fit() {
    QList<int> shown;
    QList<int> needs;
    int designTotal = 0;
    int needTotal = 0;
    for (int column = 0; column < designWidths_.size(); ++column) {
      if (grid_.isColumnHidden(column)) continue;
      shown << column;
      needs << std::max({designWidths_[column], contentWidths_[column], titleWidths_[column]});
      designTotal += designWidths_[column];
      needTotal += needs.back();
    }
    if (shown.isEmpty() || designTotal <= 0) return;
    const int spare = std::max(0, viewport_->width() - needTotal);
    int given = 0;
    for (qsizetype k = 0; k < shown.size(); ++k) {
      const int column = shown[k];
      const int share = k + 1 == shown.size()
                            ? spare - given
                            : static_cast<int>(static_cast<qint64>(designWidths_[column]) *
                                               spare / designTotal);
      if (grid_.columnWidth(column) != needs[k] + share)
        grid_.setColumnWidth(column, needs[k] + share);
      given += share;
    }
  }

  QTableWidget& grid_;
  QWidget* const viewport_;
  QHeaderView* const header_;
  QList<int> designWidths_;
  QList<int> contentWidths_;
  QList<int> titleWidths_;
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
