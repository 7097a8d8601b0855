/*
 * Creates image files under private names and publishes them by renaming. A PartialImage owns its
 * file through path_: while that is set the destructor deletes the file, and moveTo empties it
 * once the rename has succeeded.
 */
#include "burning/tasks/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace burning {
namespace {

// The names a build gives its files until they are complete; the disc library adds ".part"
// and six characters to the name it is given.
const QStringList kPartialNames = {QStringLiteral(".mbiso-*.part"),
                                   QStringLiteral(".mbiso-*.part.part*"),
                                   QStringLiteral("mbiso_*.iso.part*")};

/// The process's file-creation mask, read without setting it: another thread may be creating
/// files meanwhile.
mode_t currentUmask() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (!line.startsWith("Umask:")) continue;
      bool ok = false;
      // For a line "Umask:" followed by a tab and 0022, the text after the six characters is
      // trimmed and read as octal, giving 022.
      const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
      if (ok) return static_cast<mode_t>(mask);
    }
  }
  return 022;
}

}  // namespace

QString withTrailingSeparator(const QString& folder) {
  if (folder.endsWith('/')) return folder;
  return folder + '/';
}

void clearStalePartialImages(const QString& folder) {
  const QDir dir(folder);
  const auto filter = QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks;
  for (const QFileInfo& entry : dir.entryInfoList(kPartialNames, filter))
    if (entry.ownerId() == ::geteuid()) QFile::remove(entry.filePath());
}

PartialImage::PartialImage(const QString& folder) {
  // Must come before the new file is made, whose name matches the first stale pattern.
  clearStalePartialImages(folder);
  QTemporaryFile file(folder + QStringLiteral(".mbiso-XXXXXX.part"));
  // The QTemporaryFile is a local, so with auto-remove on, the file would vanish when the
  // constructor ends.
  file.setAutoRemove(false);
  if (file.open()) path_ = file.fileName();
}

PartialImage::~PartialImage() {
  if (!path_.isEmpty()) QFile::remove(path_);
}

bool PartialImage::moveTo(const QString& target) {
  if (path_.isEmpty()) return false;
  // Permissions are widened before the rename, so the final name never appears with 0600; with
  // mask 022 they become 0644. A failed rename puts 0600 back.
  const QByteArray from = QFile::encodeName(path_);
  ::chmod(from.constData(), 0666 & ~currentUmask());
  if (std::rename(from.constData(), QFile::encodeName(target).constData()) != 0) {
    ::chmod(from.constData(), 0600);
    return false;
  }
  path_.clear();
  return true;
}

bool makePrivateFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat facts {};
  // lstat does not follow links, so a symbolic link is itself removed and its target stays. A
  // directory is left, and the open below then fails.
  if (::lstat(name.constData(), &facts) == 0 && !S_ISDIR(facts.st_mode)) ::unlink(name.constData());
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace burning
