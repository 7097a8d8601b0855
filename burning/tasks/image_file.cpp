#include "burning/tasks/image_file.h"

#include <QFile>
#include <QTemporaryFile>
#include <cstdio>

namespace burning {

QString withTrailingSeparator(const QString& folder) {
  if (folder.endsWith('/') || folder.endsWith('\\')) return folder;
  return folder + '/';
}

PartialImage::PartialImage(const QString& folder) {
  QTemporaryFile file(folder + QStringLiteral(".mbiso-XXXXXX.part"));
  file.setAutoRemove(false);
  if (file.open()) path_ = file.fileName();
}

PartialImage::~PartialImage() {
  if (!path_.isEmpty()) QFile::remove(path_);
}

bool PartialImage::moveTo(const QString& target) {
  if (path_.isEmpty() ||
      std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target).constData()) != 0)
    return false;
  path_.clear();
  return true;
}

}  // namespace burning
