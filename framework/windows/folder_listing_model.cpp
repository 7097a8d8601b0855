/*
 * Turns a folder's directory listing, or a short set of places, into the rows of a four-column
 * table. showFolder() and showComputer() rebuild entries_ inside a model reset, and an empty
 * folder_ marks the places. The row number links the parts: both picture caches and renamableRow_
 * refer to entries by row, so code that shifts rows must bring them up to date too. Texts and
 * pictures are made when data() asks for them, and thumbnails are kept until the rows or the
 * thumbnail size change.
 */
#include "framework/windows/folder_listing_model.h"

#include <QDir>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QImageReader>
#include <QLocale>
#include <QMimeDatabase>
#include <QPainter>
#include <QPalette>
#include <QStorageInfo>

#include "framework/disc_texts.h"

namespace framework::windows {
namespace {

constexpr std::int16_t kSizeGiven = 3;  // FormatSize's mode for a size it is given

const QString kNewFolderName = QStringLiteral("New Folder");

// The trailing slash demands something below the mount directory: "/mnt/usb" matches, "/mnt"
// itself does not.
bool isRemovableVolumeRoot(const QString& root) {
  return root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/mnt/")) ||
         root.startsWith(QLatin1String("/run/media/"));
}

// Goes by the suffix alone, in lower case, without opening the file, so thumbnailOf() has to cope
// with a file that does not decode. The format list is fetched once and kept.
bool isPicture(const QFileInfo& info) {
  static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
  return info.isFile() && formats.contains(info.suffix().toLower().toLatin1());
}

// As the disc lists show a file, so that the two never disagree.
QString sizeText(std::int64_t bytes) { return FormatSize(kSizeGiven, true, bytes); }

// The name must be a single path component: a slash, "." or ".." would make the rename move the
// folder or point at another one.
bool isUsableNewName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(u'/') && !name.contains(QChar(0));
}

}  // namespace

FolderListingModel::FolderListingModel(QObject* parent) : QAbstractTableModel(parent) {}

bool FolderListingModel::canShow(const QString& path) {
  const QFileInfo target(path);
  return !path.isEmpty() && target.isDir() && target.isReadable();
}

bool FolderListingModel::showFolder(const QString& path) {
  if (!canShow(path)) return false;
  const QFileInfo target(path);
  const QString folder = QDir::cleanPath(target.absoluteFilePath());
  // Read before the reset begins, so the views are held in the reset only while the rows are
  // swapped. The sort order here is the one insertionRowOfFolder() relies on.
  const QFileInfoList infos =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                 QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
  beginResetModel();
  entries_.clear();
  for (const QFileInfo& info : infos) entries_.push_back({info, QString(), true});
  folder_ = folder;
  renamableRow_ = -1;
  icons_.clear();
  thumbnails_.clear();
  endResetModel();
  return true;
}

void FolderListingModel::showComputer() {
  beginResetModel();
  entries_.clear();
  entries_.push_back({QFileInfo(QDir::rootPath()), tr("File System"), true});
  entries_.push_back({QFileInfo(QDir::homePath()), tr("Home"), true});
  // Volumes follow the two fixed places; one that is not ready or is mounted elsewhere, such as
  // "/boot", gets no row.
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isReady() && isRemovableVolumeRoot(volume.rootPath()))
      entries_.push_back({QFileInfo(volume.rootPath()), volume.displayName(), true});
  }
  folder_.clear();
  renamableRow_ = -1;
  icons_.clear();
  thumbnails_.clear();
  endResetModel();
}

// at() throws std::out_of_range for a bad row, also for -1, which the cast turns into a huge
// index.
bool FolderListingModel::isAvailable(int row) const {
  return entries_.at(static_cast<std::size_t>(row)).available;
}

// Only the first call for a row has an effect. The signal names just the text colour role, over
// all columns, so the views need not fetch texts and pictures again.
void FolderListingModel::clearAvailable(int row) {
  Entry& item = entries_.at(static_cast<std::size_t>(row));
  if (!item.available) return;
  item.available = false;
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1), {Qt::ForegroundRole});
}

void FolderListingModel::setThumbnailSize(int pixels) {
  if (pixels == thumbnailPixels_) return;
  thumbnailPixels_ = pixels;
  // Thumbnails are drawn at a fixed pixel size and are stale now; type icons do not depend on it
  // and stay cached.
  thumbnails_.clear();
  if (rowCount() > 0)  // a reset would drop the selection
    emit dataChanged(index(0, kName), index(rowCount() - 1, kName), {Qt::DecorationRole});
}

int FolderListingModel::createFolder() {
  if (folder_.isEmpty()) return -1;
  const QDir dir(folder_);
  QString name = kNewFolderName;
  // Tries "New Folder", then "New Folder (2)", "New Folder (3)" and so on until a name is free;
  // files count as taken names too.
  for (int n = 2; dir.exists(name); ++n) name = QStringLiteral("%1 (%2)").arg(kNewFolderName).arg(n);
  if (!dir.mkdir(name)) return -1;
  // The row has to be known before beginInsertRows(), which must announce it ahead of the change
  // to entries_.
  const int row = insertionRowOfFolder(name);
  beginInsertRows({}, row, row);
  entries_.insert(entries_.begin() + row, {QFileInfo(dir.filePath(name)), QString(), true});
  // Entries below the new row have moved down by one, so pictures cached by row number would now
  // belong to their neighbours.
  icons_.clear();
  thumbnails_.clear();
  endInsertRows();
  // Replaces the previous value, so a folder created earlier can no longer be renamed here.
  renamableRow_ = row;
  return row;
}

// Walks past the folders that sort before the name, ignoring case, and stops at the first file at
// the latest. With folders "Alpha" and "Zoo" followed by files, "New Folder" gets row 1; in an
// empty listing it gets row 0.
int FolderListingModel::insertionRowOfFolder(const QString& name) const {
  int row = 0;
  const int count = static_cast<int>(entries_.size());
  while (row < count && entries_[static_cast<std::size_t>(row)].info.isDir() &&
         QString::compare(entries_[static_cast<std::size_t>(row)].info.fileName(), name,
                          Qt::CaseInsensitive) < 0)
    ++row;
  return row;
}

int FolderListingModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int FolderListingModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

// A non-empty placeName marks one of the computer's places, which show no date and "Place" as
// their type. A root folder has an empty fileName(), hence its full path as the name.
QVariant FolderListingModel::displayText(const Entry& item, int column) const {
  const QFileInfo& info = item.info;
  switch (column) {
    case kName:
      if (!item.placeName.isEmpty()) return item.placeName;
      return info.isRoot() ? info.absoluteFilePath() : info.fileName();
    case kSize:
      return info.isFile() ? sizeText(info.size()) : QString();
    case kType:
      if (!item.placeName.isEmpty()) return tr("Place");
      if (info.isDir()) return tr("File folder");
      return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    case kModified:
      return item.placeName.isEmpty()
                 ? QLocale().toString(info.lastModified(), QLocale::ShortFormat)
                 : QString();
    default:
      return {};
  }
}

QIcon FolderListingModel::iconOf(int row) const {
  auto found = icons_.constFind(row);
  if (found != icons_.constEnd()) return *found;
  const QFileInfo& info = entry(row);
  const QIcon icon = QFileIconProvider().icon(info);
  icons_.insert(row, icon);
  return icon;
}

// Scales the picture to fit a square of thumbnailPixels_ and centres it there: 400 x 200 at 96
// pixels becomes 96 x 48, drawn at (0, 24). The corner comes from the decoded image and not from
// the requested size, because the automatic transform may have swapped width and height.
QIcon FolderListingModel::thumbnailOf(int row) const {
  auto found = thumbnails_.constFind(row);
  if (found != thumbnails_.constEnd()) return *found;
  QIcon icon;
  QImageReader reader(entry(row).absoluteFilePath());
  reader.setAutoTransform(true);
  const QSize full = reader.size();
  if (full.isValid()) {
    reader.setScaledSize(full.scaled(thumbnailPixels_, thumbnailPixels_, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (!image.isNull()) {
      // On a square canvas, so that every thumbnail sits on the same grid.
      QPixmap canvas(thumbnailPixels_, thumbnailPixels_);
      canvas.fill(Qt::transparent);
      QPainter painter(&canvas);
      const QPoint corner((thumbnailPixels_ - image.width()) / 2,
                          (thumbnailPixels_ - image.height()) / 2);
      painter.drawImage(corner, image);
      painter.setPen(QColor(0, 0, 0, 60));
      // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so both
      // are reduced to keep the frame on the picture.
      painter.drawRect(QRect(corner, image.size()).adjusted(0, 0, -1, -1));
      icon = QIcon(canvas);
    }
  }
  // An unreadable picture falls back to its type icon, and that is cached as well, so the decoding
  // is not tried again at each repaint.
  if (icon.isNull()) icon = iconOf(row);
  thumbnails_.insert(row, icon);
  return icon;
}

QVariant FolderListingModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Entry& item = entries_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return displayText(item, index.column());
    case Qt::DecorationRole:
      if (index.column() != kName) return {};
      return thumbnailPixels_ > 0 && isPicture(item.info) ? thumbnailOf(index.row())
                                                          : iconOf(index.row());
    case Qt::ForegroundRole:
      // An empty value leaves the text colour to the view.
      if (item.available) return {};
      return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    case Qt::TextAlignmentRole:
      if (index.column() == kSize) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default:
      return {};
  }
}

QVariant FolderListingModel::headerData(int section, Qt::Orientation orientation,
                                        int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kName: return tr("Name");
    case kSize: return tr("Size");
    case kType: return tr("Type");
    case kModified: return tr("Date Modified");
    default: return {};
  }
}

Qt::ItemFlags FolderListingModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (index.row() == renamableRow_ && index.column() == kName) flags |= Qt::ItemIsEditable;
  return flags;
}

// Renames the folder on disk first and updates the row only if that worked. An invalid index is
// refused by its column of -1, even while renamableRow_ is -1 too. An unchanged name counts as
// success without touching the disk. The row keeps its position even if the new name sorts
// elsewhere.
bool FolderListingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.row() != renamableRow_ || index.column() != kName)
    return false;
  Entry& item = entries_[static_cast<std::size_t>(index.row())];
  const QString name = value.toString().trimmed();
  if (name == item.info.fileName()) return true;
  if (!isUsableNewName(name)) return false;
  QDir dir(folder_);
  if (dir.exists(name) || !dir.rename(item.info.fileName(), name)) return false;
  item.info = QFileInfo(dir.filePath(name));
  emit dataChanged(index, index.siblingAtColumn(kColumnCount - 1));
  return true;
}

}  // namespace framework::windows
