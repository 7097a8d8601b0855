#pragma once
// A private temporary file that a burn or image build writes its unreadable source files into
// ("number TAB path" a line), read back after the operation so that each one can be named in
// the event list. The file has no name in any folder from the start (it is reached through
// this process's descriptor), so nothing of it outlives the task, even a killed one.
// Thread: UI; the operation's thread may write through path() meanwhile.
#include <QString>
#include <QStringList>

namespace framework::tasks {

class FileErrorLog {
 public:
  FileErrorLog();
  ~FileErrorLog();
  FileErrorLog(const FileErrorLog&) = delete;
  FileErrorLog& operator=(const FileErrorLog&) = delete;

  /// Where the operation writes (a path that opens this process's descriptor); empty when no
  /// temporary file could be made.
  const QString& path() const { return path_; }
  /// The source paths written so far, in order.
  QStringList failedSources() const;

 private:
  int fd_ = -1;
  QString path_;
};

}  // namespace framework::tasks
