#pragma once
// The shell's view of a file: its small icon and the names shown for it. Thread: UI.
#include <QMimeDatabase>
#include <QPixmap>
#include <QString>
#include <memory>

class QFileIconProvider;
class QLabel;

namespace framework {

/// Puts the small icon of `path` into `picture` (when not null) and gives the name shown for
/// the item and the description of its type; empty texts when the path is unknown.
void GetFileIconInfo(const QString& path, QLabel* picture, QString& displayName,
                     QString& typeName);

/// A path's small icon and the names shown for it; a null icon and empty texts when the path
/// is unknown.
struct FileIconInfo {
  QPixmap icon;
  QString displayName;
  QString typeName;
};

/// GetFileIconInfo for many paths in a row, as a list fills: one icon provider and one type
/// database serve them all, so each kind of icon is drawn once rather than once per path.
class FileIconLookup {
 public:
  FileIconLookup();
  ~FileIconLookup();
  FileIconLookup(const FileIconLookup&) = delete;
  FileIconLookup& operator=(const FileIconLookup&) = delete;

  FileIconInfo lookUp(const QString& path);
  /// What GetFileIconInfo gives for `path`.
  void lookUp(const QString& path, QLabel* picture, QString& displayName, QString& typeName);

 private:
  std::unique_ptr<QFileIconProvider> icons_;
  QMimeDatabase types_;
};

}  // namespace framework
