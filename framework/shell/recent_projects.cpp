#include "framework/shell/recent_projects.h"

#include <QTableWidget>
#include <algorithm>
#include <utility>

#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"

namespace mainwindow {
namespace {

enum Column { kName = 0, kTaskType = 1, kPath = 2 };

bool holdsPath(const QTableWidget& list, int row, const QString& projectPath) {
  const QTableWidgetItem* path = list.item(row, kPath);
  return path && path->text() == projectPath;
}

/// Takes every row of `projectPath` out of `list` and keeps at most `kept` rows. Only the rows
/// that can stay are looked at, and each run of rows of the path goes at once: a list loaded
/// whole may hold the path many times, and closing the gap of each row alone would take time
/// that grows with the square of the list.
void dropRowsOf(QTableWidget& list, const QString& projectPath, int kept) {
  int row = 0;
  while (row < list.rowCount() && row < kept) {
    int run = 0;
    while (row + run < list.rowCount() && holdsPath(list, row + run, projectPath)) ++run;
    if (run > 0) list.model()->removeRows(row, run);
    if (row < list.rowCount()) ++row;
  }
  list.setRowCount(row);
}

}  // namespace

RecentProjectList::RecentProjectList(QTableWidget& grid, QString file, RecentListDesign design,
                                     ListWindow window,
                                     std::function<void(const QString&)> openProject)
    : SavedList(grid, std::move(file), std::move(window)),
      design_(std::move(design)),
      openProject_(std::move(openProject)) {
  doubleClick_ = QObject::connect(&grid, &QTableWidget::cellDoubleClicked, &grid,
                                  [this] { doOpenRecentProject(); });
}

RecentProjectList::~RecentProjectList() { QObject::disconnect(doubleClick_); }

QString RecentProjectList::update(const QString& projectPath) {
  QTableWidget& list = grid();
  const QString name = framework::FileNameOfPath(projectPath);
  if (!name.isEmpty()) {
    dropRowsOf(list, projectPath, design_.maxProjects - 1);
    list.insertRow(0);
    const QString projectName =
        name.left(std::max<qsizetype>(0, name.size() - design_.extensionLength));
    list.setItem(0, kName, new QTableWidgetItem(projectName));
    list.setItem(0, kTaskType, new QTableWidgetItem(framework::GetLangText(design_.taskType)));
    list.setItem(0, kPath, new QTableWidgetItem(projectPath));
  }
  if (list.rowCount() > design_.maxProjects) list.setRowCount(design_.maxProjects);
  save();
  rowsChanged();
  return name;
}

void RecentProjectList::doOpenRecentProject() {
  // A double click comes here past the dispatcher: the project would replace a list that a
  // task reads, or that a command is filling, as the menu's Open cannot.
  const framework::AppState& state = framework::G();
  if (state.gTaskBusy || state.gCommandBusy) return;
  const int row = grid().currentRow();
  if (row < 0 || row >= grid().rowCount() || !openProject_) return;
  const QTableWidgetItem* path = grid().item(row, kPath);
  openProject_(path ? path->text() : QString());
}

void RecentProjectList::doClearRecentProjects() {
  clearAfterAsking(design_.clearQuestion, design_.clearTitle);
}

void RecentProjectList::runMenuItem(int id) {
  switch (id) {
    case kOpen:
      doOpenRecentProject();
      break;
    case kClearAll:
      doClearRecentProjects();
      break;
    default:
      break;
  }
}

}  // namespace mainwindow
