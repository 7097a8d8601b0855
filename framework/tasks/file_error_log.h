#pragma once
// A private temporary file that a burn or image build writes its unreadable source files into
// ("number TAB path" a line), read back after the operation so that each one can be named in
// the event list. Removed when the object goes. Thread: UI.
#include <QString>
#include <QStringList>

namespace framework::tasks {

class FileErrorLog {
 public:
  FileErrorLog();
  ~FileErrorLog();
  FileErrorLog(const FileErrorLog&) = delete;
  FileErrorLog& operator=(const FileErrorLog&) = delete;

  /// Where the operation writes; empty when no temporary file could be made.
  const QString& path() const { return path_; }
  /// The source paths written so far, in order.
  QStringList failedSources() const;

 private:
  QString path_;
};

}  // namespace framework::tasks
