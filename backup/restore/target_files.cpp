#include "backup/restore/target_files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backup/engine/backup_log.h"
#include "backup/engine/file_utility.h"

namespace backup {
namespace {

constexpr int kTemporaryAttempts = 100;

QByteArray local(const QString& path) { return QFile::encodeName(path); }

}  // namespace

std::optional<QString> SafeRelativePath(const QString& name) {
  if (name.isEmpty() || name.startsWith(u'/') || name.contains(QChar(u'\0'))) return std::nullopt;
  if (name.size() >= 2 && name[1] == u':' && name[0].isLetter()) return std::nullopt;
  QStringList parts;
  for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
    if (part == u"." || part == u"..") return std::nullopt;
    parts << part;
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(u'/');
}

std::optional<QString> CreateTemporaryBeside(const QString& target, int& errorNumber) {
  const QFileInfo info(target);
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(local(info.path()).toStdString()),
                                      error);
  if (error) {
    errorNumber = error.value();
    return std::nullopt;
  }
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    const QString path = info.path() + QStringLiteral("/.") + info.fileName() +
                         QStringLiteral(".restoring-%1-%2").arg(::getpid()).arg(attempt);
    const int fd = ::open(local(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) {
      errorNumber = errno;
      return std::nullopt;
    }
  }
  errorNumber = EEXIST;
  return std::nullopt;
}

bool PlaceOver(const QString& temporary, const QString& target, bool replacing, int& errorNumber) {
  const QByteArray from = local(temporary);
  bool ok = true;
  if (replacing) {
    const int fd = ::open(from.constData(), O_WRONLY | O_CLOEXEC);
    ok = fd >= 0 && ::fsync(fd) == 0;
    if (!ok) errorNumber = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
      errorNumber = errno;
      ok = false;
    }
  }
  if (ok && ::rename(from.constData(), local(target).constData()) != 0) {
    errorNumber = errno;
    ok = false;
  }
  if (!ok) ::unlink(from.constData());
  return ok;
}

void SetModifiedStamp(const QString& path, const QString& stamp) {
  const QDateTime time = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss"));
  if (!time.isValid()) return;
  struct timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[0].tv_sec = 0;
  times[1].tv_sec = static_cast<time_t>(time.toSecsSinceEpoch());
  times[1].tv_nsec = 0;
  ::utimensat(AT_FDCWD, local(path).constData(), times, 0);
}

QString ModifiedStamp(const QString& path) {
  struct stat status {};
  if (::stat(local(path).constData(), &status) != 0) return {};
  return TimeStamp(status.st_mtime);
}

int CopyErrorCode(int errorNumber) {
  return errorNumber == EIO ? kReadFault : FileErrorCodeOf(errorNumber);
}

}  // namespace backup
