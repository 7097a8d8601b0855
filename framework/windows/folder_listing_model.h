#pragma once
// The entries of one place for the browser's file list: the folders and files of a folder
// (folders first, each group by name; hidden entries left out), or the computer's places
// (the file system root, the home folder and mounted volumes), which have no file-system path
// of their own. Each entry keeps an available flag that the add work clears. Listing is
// synchronous, so the entries are there as soon as showFolder() returns. Thread: UI.
#include <QAbstractTableModel>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <vector>

namespace framework::windows {

class FolderListingModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kName, kSize, kType, kModified, kColumnCount };

  explicit FolderListingModel(QObject* parent = nullptr);

  /// True when `path` is a folder that can be listed.
  static bool canShow(const QString& path);
  /// Lists `path`; false (and nothing changed) when canShow() says no.
  bool showFolder(const QString& path);
  void showComputer();
  /// The folder listed; empty while the computer's places are shown.
  const QString& folder() const { return folder_; }

  const QFileInfo& entry(int row) const { return entries_.at(static_cast<std::size_t>(row)).info; }
  bool isAvailable(int row) const;
  void clearAvailable(int row);

  /// Pictures are shown as thumbnails of `pixels` instead of their type icon; 0 for icons.
  void setThumbnailSize(int pixels);

  /// Creates a folder named "New Folder" (or "New Folder (n)") in the folder listed and adds
  /// its row; the row is the only one whose name can be edited, which renames the folder.
  /// The row, or -1 when nothing could be created.
  int createFolder();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  struct Entry {
    QFileInfo info;
    QString placeName;  // for the computer's places; empty in a folder
    bool available = true;
  };

  QVariant displayText(const Entry& entry, int column) const;
  QIcon iconOf(int row) const;
  QIcon thumbnailOf(int row) const;
  int insertionRowOfFolder(const QString& name) const;

  std::vector<Entry> entries_;
  QString folder_;
  int renamableRow_ = -1;
  int thumbnailPixels_ = 0;
  mutable QHash<int, QIcon> icons_;
  mutable QHash<int, QIcon> thumbnails_;
};

}  // namespace framework::windows
