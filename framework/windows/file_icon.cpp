/*
 * Describes a path by its icon, name and type through Qt's icon provider and MIME database; both
 * other forms go through the lookup that returns a FileIconInfo.
 */
#include "framework/windows/file_icon.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>

namespace framework {
namespace {

constexpr int kSmallIconPixels = 16;

}  // namespace

void GetFileIconInfo(const QString& path, QLabel* picture, QString& displayName,
                     QString& typeName) {
  FileIconLookup().lookUp(path, picture, displayName, typeName);
}

FileIconLookup::FileIconLookup() : icons_(std::make_unique<QFileIconProvider>()) {}

// Defined here because the header only declares QFileIconProvider, and unique_ptr needs the
// complete type to delete it.
FileIconLookup::~FileIconLookup() = default;

FileIconInfo FileIconLookup::lookUp(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return {};
  return {icons_->icon(info).pixmap(kSmallIconPixels, kSmallIconPixels),
          info.isRoot() ? info.absoluteFilePath() : info.fileName(),
          types_.mimeTypeForFile(info).comment()};
}

void FileIconLookup::lookUp(const QString& path, QLabel* picture, QString& displayName,
                            QString& typeName) {
  FileIconInfo found = lookUp(path);
  if (picture) {
    // An empty name marks an unknown path; clearing keeps an earlier icon from staying.
    if (found.displayName.isEmpty()) {
      picture->clear();
    } else {
      picture->setPixmap(found.icon);
    }
  }
  displayName = std::move(found.displayName);
  typeName = std::move(found.typeName);
}

}  // namespace framework
