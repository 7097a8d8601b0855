/*
 * Runs the menus of a page's lists and sorts the result list from its column titles. A click on a
 * title reaches SortRule, which picks the direction and calls SortByDiscNumber; that lifts the
 * cells out of the grid, orders them as whole rows and puts them back.
 */
#include "framework/shell/result_lists.h"

#include <QHeaderView>
#include <QList>
#include <QTableWidget>
#include <algorithm>
#include <optional>

#include "framework/app_state.h"
#include "framework/windows/grid_print.h"
#include "framework/windows/table_view_grid.h"
#include "framework/lang_text.h"

namespace mainwindow {
namespace {

constexpr int kDiscNumberColumn = 0;

// Blanks around the number are ignored, so " 12 " gives 12. An absent cell, "*", empty text or a
// value too large for the type gives no number.
std::optional<qlonglong> discNumber(const QTableWidgetItem* cell) {
  if (!cell) return std::nullopt;
  bool ok = false;
  const qlonglong value = cell->text().trimmed().toLongLong(&ok);
  return ok ? std::optional<qlonglong>(value) : std::nullopt;
}

struct TakenRow {
  std::optional<qlonglong> number;
  QList<QTableWidgetItem*> cells;
};

// Remembers the order of the last sort; owned by the grid, so it goes with it.
class SortRule final : public QObject {
 public:
  explicit SortRule(QTableWidget& results) : QObject(&results) {
    QHeaderView* header = results.horizontalHeader();
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this, &results](int column) {
      if (framework::G().gTaskBusy || column != kDiscNumberColumn) return;
      // Until the first click sorted_ is false, which forces ascending; later clicks alternate.
      order_ = sorted_ && order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
      sorted_ = true;
      SortByDiscNumber(results, order_);
    });
  }

 private:
  bool sorted_ = false;
  Qt::SortOrder order_ = Qt::AscendingOrder;
};

}  // namespace

void RunPageListMenuItem(framework::Prompt& prompt, const QTableWidget& list,
                         const PageListPrint& print, int itemId) {
  if (framework::G().gTaskBusy) return;
  const framework::TableViewGrid table(list);
  if (itemId == kPagePrint) {
    framework::PrintGridWithDate(prompt, table, framework::GetLangText(print.title),
                                 print.orientation);
  } else {
    framework::SaveGridToTextFile(prompt, table, {}, {}, 0);
  }
}

void SortByDiscNumber(QTableWidget& results, Qt::SortOrder order) {
  QList<TakenRow> rows;
  rows.reserve(results.rowCount());
  for (int row = 0; row < results.rowCount(); ++row) {
    TakenRow taken{discNumber(results.item(row, kDiscNumberColumn)), {}};
    // takeItem passes the cell to this code without deleting it. The number is read before that,
    // as the grid's place is empty afterwards. An absent cell travels as a null pointer.
    for (int column = 0; column < results.columnCount(); ++column)
      taken.cells << results.takeItem(row, column);
    rows << taken;
  }
  std::stable_sort(rows.begin(), rows.end(), [order](const TakenRow& a, const TakenRow& b) {
    // Two rows without a number count as equal, so the stable sort keeps their order. Cells "10",
    // "*", "2" become 2, 10, * ascending and 10, 2, * descending.
    if (!a.number || !b.number) return a.number.has_value() && !b.number.has_value();
    return order == Qt::AscendingOrder ? *a.number < *b.number : *a.number > *b.number;
  });
  for (int row = 0; row < rows.size(); ++row)
    for (int column = 0; column < rows[row].cells.size(); ++column)
      results.setItem(row, column, rows[row].cells[column]);
}

void InstallResultSortRule(QTableWidget& results) { new SortRule(results); }

}  // namespace mainwindow
