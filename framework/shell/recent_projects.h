#pragma once
// The recent-project list: one row per saved project (column 0 the project name, 1 the task
// type, 2 the full path of the project file), newest first, one row per path, at most
// `maxProjects` rows. It changes only when a project is saved and when the user clears it,
// and each change is written to its list file at once. Thread: UI only.
#include <QMetaObject>
#include <QString>
#include <functional>

#include "framework/shell/saved_list.h"
#include "framework/app_profile.h"

namespace mainwindow {

/// What differs between the applications that keep a recent-project list.
struct RecentListDesign {
  int maxProjects = 50;
  int extensionLength = 4;          // cut from the file name to give the project name
  framework::LangRef taskType;      // column 1, taken when the row is made
  framework::LangRef clearQuestion;
  framework::LangRef clearTitle;
};

class RecentProjectList final : public SavedList {
 public:
  /// Item ids of the list's menu button (`cmdPRJ`).
  enum MenuItem { kOpen = 1, kClearAll = 2 };

  /// `openProject` opens the project file at the path it is given (the task pages' routine);
  /// a double click on a row of `grid` opens that row's project.
  RecentProjectList(QTableWidget& grid, QString file, RecentListDesign design, ListWindow window,
                    std::function<void(const QString&)> openProject);
  ~RecentProjectList();

  /// After a project file was written to `projectPath`: every row of that path (exact,
  /// case-sensitive) goes, and a new row for it comes on top; the list is cut to its cap and
  /// written at once, and the menu states follow. A path without a file name adds no row but
  /// still cuts and writes. Returns the file name (empty when none), which the caller shows.
  QString update(const QString& projectPath);

  /// Opens the project of the current row; nothing when there is no current data row, or
  /// while a task or a command runs (gTaskBusy, gCommandBusy). The list does not change.
  void doOpenRecentProject();
  /// Asks, and on Yes empties the list and writes the file; the menu states follow.
  void doClearRecentProjects();
  /// The menu button's items: kOpen, kClearAll; other ids do nothing.
  void runMenuItem(int id);

 private:
  const RecentListDesign design_;
  const std::function<void(const QString&)> openProject_;
  QMetaObject::Connection doubleClick_;
};

}  // namespace mainwindow
