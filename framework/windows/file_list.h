#pragma once
// The browser's file list: the entries of one place in one of five view modes, the user's
// selection with an event per item the user selects or deselects, and the available flag of
// every item. Selection changes made through BrowseItems are the program's and raise no event.
// Thread: UI.
#include <QWidget>

#include "framework/windows/browse_selection.h"

class QAbstractItemView;
class QItemSelection;
class QItemSelectionModel;
class QListView;
class QStackedWidget;
class QTreeView;

namespace framework::windows {

class FolderListingModel;

/// The file list's view modes, by the values the browser's View menu sets.
enum class ViewMode { LargeIcons = 0, Report = 1, SmallIcons = 2, List = 3, Thumbnails = 4 };

class FileList final : public QWidget, public BrowseItems {
  Q_OBJECT

 public:
  explicit FileList(QWidget* parent = nullptr);

  /// Shows `path`; folderChanged follows before it returns when the place changed. False when
  /// `path` is no readable folder (nothing changes then).
  bool showFolder(const QString& path);
  /// Shows the computer's places, the top of the namespace, which has no path.
  void showComputer();
  /// The folder shown; empty while the computer's places are shown.
  QString folder() const;
  bool showsComputer() const { return folder().isEmpty(); }

  ViewMode viewMode() const { return mode_; }
  void setViewMode(ViewMode mode);

  /// A new folder in the folder shown, with its name open for editing.
  void createNewFolder();

  /// The view that shows the items now (for focus and tests).
  QAbstractItemView* currentView() const;

  int itemCount() const override;
  QString itemPath(int item) const override;
  bool isFolder(int item) const override;
  bool isSelected(int item) const override;
  void setSelected(int item, bool selected) override;
  bool isAvailable(int item) const override;
  void clearAvailable(int item) override;

  /// Selects every available item that is not selected yet, as one change however many there
  /// are; the number of items it selected. Raises no userSelectionChanged.
  int selectAvailable();
  /// Deselects every available item that is selected, as one change. Raises no
  /// userSelectionChanged.
  void deselectAvailable();

 signals:
  /// The place shown has changed; `folder` is empty for the computer's places.
  void folderChanged(const QString& folder);
  /// The user selected (true) or deselected (false) the item with this number (from 1).
  void userSelectionChanged(int item, bool selected);
  /// The user opened a folder (double click or Enter); the owner decides where to go.
  void openRequested(const QString& folder);

 private:
  void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void onActivated(const QModelIndex& index);
  void setUpView(QAbstractItemView& view);
  /// The available items whose selected state is `selected`, as runs of whole rows; `count`
  /// receives how many items they hold.
  QItemSelection availableRuns(bool selected, int& count) const;
  void changeSelection(const QItemSelection& rows, bool selected);

  FolderListingModel* model_;
  QItemSelectionModel* selection_;
  QStackedWidget* stack_;
  QListView* iconView_;
  QTreeView* reportView_;
  ViewMode mode_ = ViewMode::Report;
  bool programSelecting_ = false;
};

}  // namespace framework::windows
