#include "framework/tasks/file_error_log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace framework::tasks {

FileErrorLog::FileErrorLog() {
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/mbfileerrors-XXXXXX.log"));
  file.setAutoRemove(false);
  if (file.open()) path_ = file.fileName();
}

FileErrorLog::~FileErrorLog() {
  if (!path_.isEmpty()) QFile::remove(path_);
}

QStringList FileErrorLog::failedSources() const {
  QFile file(path_);
  QStringList sources;
  if (path_.isEmpty() || !file.open(QIODevice::ReadOnly)) return sources;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const int tab = line.indexOf('\t');
    if (tab >= 0) sources << QString::fromUtf8(line.mid(tab + 1));
  }
  return sources;
}

}  // namespace framework::tasks
