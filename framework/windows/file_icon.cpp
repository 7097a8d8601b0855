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

FileIconLookup::~FileIconLookup() = default;

void FileIconLookup::lookUp(const QString& path, QLabel* picture, QString& displayName,
                            QString& typeName) {
  displayName.clear();
  typeName.clear();
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) {
    if (picture) picture->clear();
    return;
  }
  displayName = info.isRoot() ? info.absoluteFilePath() : info.fileName();
  typeName = types_.mimeTypeForFile(info).comment();
  if (picture)
    picture->setPixmap(icons_->icon(info).pixmap(kSmallIconPixels, kSmallIconPixels));
}

}  // namespace framework
