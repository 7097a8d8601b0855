#pragma once
// The lists of a task page: the menus of its result list and event list (print, export) and
// the sort rule of its result list. Both refuse while a task runs (gTaskBusy of the bound
// application state). Thread: UI only.
#include "framework/app_profile.h"
#include "framework/grid_export.h"

class QTableWidget;

namespace framework {
class Prompt;
}

namespace mainwindow {

/// How a page's list is printed.
struct PageListPrint {
  framework::LangRef title;
  framework::PrintOrientation orientation = framework::PrintOrientation::Portrait;
};

/// Item ids of the page menus.
enum PageListItem { kPagePrint = 1, kPageExport = 2 };

/// An item of a page's list menu: kPagePrint prints `list` with the dated title; any other id
/// exports it as text (no header, no footer, column titles included). Nothing while a task
/// runs. Blocks in the printer or file dialog.
void RunPageListMenuItem(framework::Prompt& prompt, const QTableWidget& list,
                         const PageListPrint& print, int itemId);

/// Orders the rows by the disc number of column 0, by value, in `order`; rows whose disc was
/// not counted ("*", or any cell that is no number) follow the numbered rows in the order they
/// had. Rows of equal number keep their order.
void SortByDiscNumber(QTableWidget& results, Qt::SortOrder order);

/// Makes a click on the title of column 0 of `results` sort it by SortByDiscNumber, ascending
/// first and then the other way at each click. A click on another column, or any click while
/// a task runs, leaves the rows as they are. The rule lives as long as the grid.
void InstallResultSortRule(QTableWidget& results);

}  // namespace mainwindow
