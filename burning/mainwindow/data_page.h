#pragma once
// The first step of the Burn Data page: the data-disc list vsDisc(1), the content grid
// vsContents(1) that shows the current disc's files and folders (the other discs' rows are
// hidden rows of the same grid), the title box, the list and content buttons, the in-place
// editing of titles and names, and the adding of files from the browser or a drop.
//
// The window's DataDiscList is the truth; the grids show it row for row: list row r is disc
// position r + 1, content row i is the model's content row i. Every change goes to both.
// Thread: UI. The handlers pump events where stated; the add-files work runs inside the
// add-files window's modal loop.
#include <QObject>
#include <QString>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace burning {
class DataDiscList;
}
namespace framework {
class FileIconLookup;
}

namespace mainwindow {

class frmMain;

class DataPage final : public QObject {
 public:
  /// Wires the page's controls of `window`, which owns this object.
  explicit DataPage(frmMain& window);

  // The list of discs.
  /// New: a disc from the trimmed title box; nothing for a blank title. The box keeps the focus.
  void onNewClicked();
  void doNewDisc(const QString& title);
  /// Shows the content of disc `position` (0: the current one; written back).
  void doShowDiscContent(int& position);
  /// Delete of the list: removes the current disc, asking first when it holds anything.
  void doRemoveDisc();
  /// Clear All of the list, after the question.
  void onClearAllDiscsClicked();
  void doSetFileButtons();
  /// Rebuilds both grids from the model (after the model was filled directly).
  void showAll();

  // The content of the current disc.
  void onAddFilesClicked();
  void onRenameClicked();
  void onDeleteFileClicked();
  void onClearAllFilesClicked();
  void doClearDiscContent();
  bool editInProgress() const { return EditInProgress_; }

  // The add-files work (the window's doGetFiles and doGetFiles2).
  void doGetFiles();
  void doGetFiles2();
  /// The drop on the content grid: the local files of the drop, added through the add-files
  /// window; nothing without a disc or without files.
  void dropFiles(const QStringList& paths);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct AddSource;
  struct AddRun;
  void addItems(const AddSource& source);
  bool addOneItem(const AddSource& source, const QString& path, AddRun& run);
  /// Shows what the run has added since it last did: the newest row current and in view, the
  /// disc's size and required disc type.
  void catchUp(AddRun& run);
  QString refusalOfFolder(const QString& path, std::int64_t& size, AddRun& run);
  QString refusalOfFile(const QString& path, const QString& name, std::int64_t size) const;
  bool tellRefusal(const QString& text);
  void showMessage(int row, const QString& text);
  /// Puts content row `index` of the model into the content grid, its icon and type from
  /// `icons`.
  void appendContentRow(std::size_t index, framework::FileIconLookup& icons);

  int currentDisc() const;
  int currentDiscKey() const;
  /// The model's index of the content grid's current row when it is an entry of the current
  /// disc; -1 otherwise.
  int currentEntry() const;
  /// Puts the row of disc `position` into the list (its Disc # is written by renumberDiscs).
  void insertDiscRow(int position);
  void showDiscRow(int position);
  void renumberDiscs();
  void selectDisc(int position);
  void onDiscChanged(int row, int previousRow);
  void onContentCellChanged(int row, int column);
  void commitName(int row, const QString& text);
  void commitTitle(int row, const QString& text);

  frmMain& window_;
  burning::DataDiscList& discs_;
  QTableWidget* vsDisc_;
  QTableWidget* vsContents_;
  QWidget* const contentViewport_;  // the drop target, watched by eventFilter
  QLineEdit* FileName_;
  QLabel* DESC22_;
  QLabel* PIC_;  // receives each item's icon
  QPushButton* PBAddFiles_;
  QPushButton* PBRename_;
  QPushButton* PBDeleteFile_;
  QPushButton* PBClearAllFiles_;
  bool EditInProgress_ = false;
  QString EditOldText_;
  bool movingQuietly_ = false;  // the page moves a current cell itself: no change handling
  // The folder being measured.
  std::int64_t FolderTotal_ = 0;
  bool FileTooBig_ = false;
  bool NameTooLong_ = false;
};

}  // namespace mainwindow
