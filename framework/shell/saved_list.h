#pragma once
// A main-window list that outlives the program: a grid whose rows are written to and read
// from one list file (framework/list_file.h). The file holds the whole grid, the row of column
// titles first; reading takes the rows after it and keeps the program's own titles. Writing
// replaces the file atomically, so a failed write leaves the old file whole.
//
// The grid belongs to the window (its widget tree); the list works on it and must not outlive
// it. Thread: UI only.
#include <QString>
#include <functional>

#include "framework/app_profile.h"

class QTableWidget;

namespace framework {
class Prompt;
}

namespace mainwindow {

/// What a saved list needs of the window that shows it.
struct ListWindow {
  framework::Prompt* prompt = nullptr;  // questions, file and printer dialogs; must outlive it
  std::function<void()> doSetcmdItems;  // the menu states follow the rows; may be empty
};

class SavedList {
 public:
  SavedList(const SavedList&) = delete;
  SavedList& operator=(const SavedList&) = delete;

  QTableWidget& grid() const { return grid_; }
  const QString& file() const { return file_; }
  /// True when the grid has a row below its title row.
  bool hasDataRows() const;

  /// Loading at start: the rows of the file replace the grid's rows (none when the file is
  /// missing or not a list file, or, for a list that refuses other widths, when its rows are
  /// not as wide as the grid); then, when there is a data row, its first cell becomes the
  /// current cell. The menu states are left to the caller, who loads every list first.
  void load();
  /// Makes load() take only a file whose rows have exactly the grid's number of columns.
  void refuseOtherWidths() { refuseOtherWidths_ = true; }
  /// Writes the whole grid to the file. False when that failed; the old file is then intact.
  bool save() const;

 protected:
  SavedList(QTableWidget& grid, QString file, ListWindow window);
  ~SavedList() = default;

  framework::Prompt& prompt() const { return *window_.prompt; }
  /// Tells the window that the rows changed, so that its menu states follow.
  void rowsChanged() const;
  /// The clear routine of both lists: asks `question` (Yes/No); on Yes, with the wait
  /// pointer, empties the grid, lets pending events run and writes the file. In every case
  /// the grid is repainted and the menu states follow. True when the list was emptied.
  bool clearAfterAsking(const framework::LangRef& question, const framework::LangRef& title);

 private:
  QTableWidget& grid_;
  const QString file_;
  const ListWindow window_;
  bool refuseOtherWidths_ = false;
};

}  // namespace mainwindow
