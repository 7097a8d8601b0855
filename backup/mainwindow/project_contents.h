#pragma once
// The contents list of the project window (vsContents): one row per project item, a source
// file or folder backed up under its own name at the root of the backup, in the user's order.
// Columns: 0 hidden, 1 the item's icon (under the title of column 2), 2 name on disc, 3 size
// (files), 4 type, 5 modified, 6 the Subfolder box (folders), 7 source path, 8 to 12 hidden.
// New items come from the browser's marked items or from a drop, each tested: a missing source
// ("Open error." from the browser, passed over silently from a drop), the system root, a name
// of the backup log, a name an item already has (letter case counts: the disc's Joliet tree
// keeps both).
// Only the Subfolder box can be edited; the user's changes of the list (add, delete, clear,
// move) are reported as `changed`, a toggled Subfolder box is not.
//
// Thread: UI only. The add routines run inside the add-files window (gAddFilesForm), pump
// events at a bounded pace (framework::PacedPump), stop at gCancel and always end by setting
// gDone; message boxes go through `prompt`. The list shows the newest item current and in view
// each time the events run, before each question and at the end.
#include <QObject>
#include <QStringList>
#include <vector>

#include "backup/engine/project_file.h"

class QPixmap;
class QTableWidget;
class QWidget;

namespace framework {
class FileIconLookup;
class Prompt;
}
namespace framework::windows {
class BrowseItems;
}

namespace backup {

enum ContentsColumn {
  kContentsIcon = 1,
  kContentsName = 2,
  kContentsSize = 3,
  kContentsType = 4,
  kContentsModified = 5,
  kContentsSubfolder = 6,
  kContentsSource = 7,
};
inline constexpr int kContentsColumns = 13;

class ProjectContents final : public QObject {
  Q_OBJECT

 public:
  /// Makes the grid (object name "vsContents") in `parent`; `prompt` must outlive the list.
  ProjectContents(QWidget& parent, framework::Prompt& prompt);

  QTableWidget& grid() const { return *grid_; }
  /// doSetContentsTitles: the titles of columns 1 to 7 in the current language.
  void applyTitles();

  int itemCount() const;
  std::vector<ProjectItem> items() const;
  /// The contents as stored: replaces every row (no `changed`). A missing source shows the
  /// question mark in the icon column.
  void setItems(const std::vector<ProjectItem>& items);
  /// The contents of a project file: setItems with each present source's size (files), type
  /// and modified time as they are now; a missing source keeps what was stored.
  void loadItems(const std::vector<ProjectItem>& stored);

  /// doGetFiles: the browser's marked items, in list order (each unmarked; the added ones are
  /// no longer offered, a refused one stays available).
  void addFromBrowser(framework::windows::BrowseItems& browser);
  /// doGetFiles2: every dropped path, in order.
  void addDropped(const QStringList& paths);

  /// Delete: the current item; the list's focus stays on the row now at its place.
  void deleteCurrent();
  /// Clear All after the question; false when the user said No.
  bool clearAll();
  void moveUp();
  void moveDown();
  bool canMoveUp() const;
  bool canMoveDown() const;

  /// A click on a column title: the icon column sorts by name, ascending and descending in
  /// turn; any other column by itself in turn. The current item stays current.
  void sortByTitle(int column);

 signals:
  /// The user changed the list: the project has something to save.
  void changed();
  /// The current row or the rows changed: the edit buttons follow.
  void buttonsNeedUpdate();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct AddRun;
  bool addOne(AddRun& run, const QString& path);
  /// Makes the newest item current and brings it into view when the run added items since it
  /// last did.
  void catchUp(AddRun& run);
  void showItems(const std::vector<ProjectItem>& items, framework::FileIconLookup& icons);
  void appendRow(const ProjectItem& item, const QPixmap& icon);
  void moveRow(int from, int to);
  void showAddMessage(const QString& path) const;

  framework::Prompt& prompt_;
  QTableWidget* grid_;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

}  // namespace backup
