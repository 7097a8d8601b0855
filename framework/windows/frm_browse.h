#pragma once
// The file browser: folder tree, path box and file list that show one place together; Back
// (with a history of up to 101 folders left), Up, New folder and a View menu of five view
// modes; a Select All box with three states; Add, which hands the selected items to the
// add-files window (mode 0, host routine doGetFiles), and Done. The browser stays open after
// each hand-over so that more items can be added; the items handed over are marked
// unavailable. It starts in the folder saved under [Browser] Default of gOptionsFile (the
// user's home folder when none is saved) and saves the place shown there when it closes.
//
// The host creates it and runs exec(); no result. Thread: UI. Add blocks inside the add-files
// window's modal loop while the host's work runs.
#include <QDialog>

#include "framework/windows/browse_history.h"
#include "framework/windows/windows_profile.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeView;
class QFileSystemModel;

namespace framework {
class Prompt;
}

namespace framework::windows {

class FileList;
class PathCombo;

class frmBrowse final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMinimumWidth = 500;
  static constexpr int kMinimumHeight = 400;
  enum Toolbar { kBack = 0, kUp = 1, kNewFolder = 2, kView = 3 };

  frmBrowse(const WindowsProfile& profile, Prompt& prompt, QWidget* parent = nullptr);

  /// Goes to `folder` as the user would through the path box (a recorded move); an empty
  /// text goes to the computer's places. False when no such folder can be shown.
  bool goTo(const QString& folder);
  /// The Back button's work.
  void doGoBack();
  /// Chooses item 1 to 5 of the View menu.
  void chooseViewMenuItem(int item);
  /// Adds the selected items (the Add button's work); nothing without a selection.
  void doAdd();

  FileList& fileList() const { return *fileview_; }
  const BrowseHistory& history() const { return history_; }
  int selectedCount() const { return SelectedCount_; }

  void done(int result) override;

 private:
  void buildControls();
  void applyTexts();
  void showStartFolder();
  void onFolderChanged();
  void onPlaceChosen(const QString& folder);
  void onTreeCurrentChanged(const QModelIndex& index);
  void onToolbarClicked(int index);
  void onComboSelectionChanged();
  void doShowViewMode();
  void onUserSelection(int item, bool selected);
  void onSelectAllChanged(int state);
  void setSelectAllQuietly(Qt::CheckState state);
  void followInTree(const QString& folder);
  void saveLastFolder();

  WindowsProfile profile_;
  Prompt& prompt_;
  QString LangSection_;

  QLabel* LB_;
  PathCombo* shComboBox_;
  QToolButton* BT_[4];
  QMenu* viewMenu_;
  QTreeView* folderView_;
  QFileSystemModel* folderModel_;
  FileList* fileview_;
  QCheckBox* SelectAll_;
  QPushButton* CMD0_;
  QPushButton* CMD1_;

  BrowseHistory history_;
  QString CurrentFolder_;
  bool RecordHistory_ = false;
  bool followingList_ = false;  // the tree is being moved to the folder the list shows
  int ViewModeItem_ = 5;
  int SelectedCount_ = 0;  // a folder may hold more items than 16 bits count
  bool HandleSelection_ = false;
  bool unloaded_ = false;
};

}  // namespace framework::windows
