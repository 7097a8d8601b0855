#pragma once
// Lets go of what would hold a test for good (a simulated drive that ignores the stop, a pipe
// that nobody writes into) once the test's own bound has passed. A fault that makes the code
// under test wait on it then fails that test with a message, within its bound, rather than
// running into the test runner's timeout.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace audiolib::test {

class LetGoAfter {
 public:
  /// Runs `letGo` on a thread of its own once `bound` has passed, unless the guard went first,
  /// and again every few milliseconds from then on until the guard goes: what it lets go of
  /// may be waited on anew.
  LetGoAfter(std::chrono::milliseconds bound, std::function<void()> letGo)
      : thread_([this, bound, letGo = std::move(letGo)] {
          std::unique_lock lock(mutex_);
          const auto ended = [this] { return done_; };
          if (ended_.wait_for(lock, bound, ended)) return;
          fired_ = true;
          do letGo();
          while (!ended_.wait_for(lock, std::chrono::milliseconds(20), ended));
        }) {}
  ~LetGoAfter() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }
  LetGoAfter(const LetGoAfter&) = delete;
  LetGoAfter& operator=(const LetGoAfter&) = delete;

  /// Whether the bound passed and the guard had to let go.
  bool fired() const { return fired_; }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;  // last: it starts once everything it reads exists
};

/// Makes a named pipe at `path`; true when it was made.
inline bool MakePipe(const QString& path) {
  return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Lets go of a reader stuck on a pipe after `limit`: opening the write end and closing it
// again ends the reader's wait with an end of file, so a test that would hang fails instead.
// The limit counts from the guard's making: make it when the pipe is there.
class PipeRelease {
 public:
  PipeRelease(const QString& pipe, std::chrono::milliseconds limit)
      : guard_(limit, [this, path = QFile::encodeName(pipe)] {
          const int end = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (end < 0) return;
          // A regular file in the pipe's place opens for writing with no reader at all.
          struct stat opened {};
          if (::fstat(end, &opened) == 0 && S_ISFIFO(opened.st_mode)) released_ = true;
          ::close(end);
        }) {}
  /// Whether a reader was waiting on the pipe when the limit passed.
  bool released() const { return released_; }

 private:
  std::atomic<bool> released_{false};
  LetGoAfter guard_;  // after the flag it sets
};

}  // namespace audiolib::test
