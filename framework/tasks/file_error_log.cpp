/*
 * Keeps a temporary file open by descriptor alone: the constructor creates and unlinks it, path_
 * leads back to it through /proc, and the destructor closes it.
 */
#include "framework/tasks/file_error_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "framework/file_helpers.h"

namespace framework::tasks {

FileErrorLog::FileErrorLog() {
  QByteArray pattern = QFile::encodeName(GetTempFolder()) + "mbfileerrors-XXXXXX.log";
  // The 4 is the length of ".log", which mkstemps leaves alone while it replaces the X's.
  fd_ = ::mkstemps(pattern.data(), 4);
  if (fd_ < 0) return;
  ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
  ::unlink(pattern.constData());
  path_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
}

FileErrorLog::~FileErrorLog() {
  if (fd_ >= 0) ::close(fd_);
}

QStringList FileErrorLog::failedSources() const {
  QStringList sources;
  QFile file(path_);
  if (path_.isEmpty() || !file.open(QIODevice::ReadOnly)) return sources;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Pieces without a tab, such as the empty one after the last line end, are skipped.
    const int tab = line.indexOf('\t');
    if (tab >= 0) sources << QString::fromUtf8(line.mid(tab + 1));
  }
  return sources;
}

}  // namespace framework::tasks
