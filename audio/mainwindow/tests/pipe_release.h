#pragma once
// A named pipe for the tests of what is no regular file, and a guard that keeps a window that
// would wait on it for ever from hanging its test.
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tunemate::testing {

/// Makes a named pipe at `path`; true when it was made.
inline bool MakePipe(const QString& path) {
  return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Lets go of a reader stuck on a pipe after `limit`: opening the write end and closing it
// again ends the reader's wait with an end of file, so a test that would hang fails instead.
class PipeRelease {
 public:
  PipeRelease(const QString& pipe, std::chrono::seconds limit)
      : thread_([this, path = QFile::encodeName(pipe), limit] {
          std::unique_lock lock(mutex_);
          if (ended_.wait_for(lock, limit, [this] { return done_; })) return;
          const int end = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
          if (end >= 0) {
            released_ = true;
            ::close(end);
          }
        }) {}
  ~PipeRelease() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }
  PipeRelease(const PipeRelease&) = delete;
  PipeRelease& operator=(const PipeRelease&) = delete;
  bool released() const { return released_; }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::atomic<bool> released_{false};
  std::thread thread_;
};

}  // namespace tunemate::testing
