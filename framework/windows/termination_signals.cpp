/*
 * Carries signals from the handler to the event loop through a pipe whose write end sits in a
 * global, since a handler gets no object pointer. The constructor makes the pipe, then the
 * notifier, then installs the handlers; the destructor undoes this in reverse.
 */
#include "framework/windows/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

namespace framework::windows {
namespace {

// Lock-free, so that the handler may read it.
std::atomic<int> gWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void onTerminationSignal(int number) {
  // write() may change errno, and the interrupted code may be about to read it.
  const int savedErrno = errno;
  const int fd = gWriteEnd.load(std::memory_order_relaxed);
  const auto byte = static_cast<unsigned char>(number);
  if (fd >= 0) {
    // A full pipe holds signals enough already: this one may be lost.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

bool ignored(const struct sigaction& handling) {
  // The two handler fields may share storage, so the flag tells which one is valid.
  return !(handling.sa_flags & SA_SIGINFO) && handling.sa_handler == SIG_IGN;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  int ends[2];
  // Non-blocking at both ends: a full pipe can't hang the handler, and readPipe() stops once the
  // pipe is empty.
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readEnd_ = platform::UniqueFd(ends[0]);
  writeEnd_ = platform::UniqueFd(ends[1]);
  // Stored before any handler is installed, so the first signal already finds the pipe.
  gWriteEnd.store(writeEnd_.get(), std::memory_order_relaxed);
  notifier_ = new QSocketNotifier(readEnd_.get(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

  struct sigaction handling {};
  handling.sa_handler = onTerminationSignal;
  sigemptyset(&handling.sa_mask);
  handling.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], nullptr, &previous_[i]);
    if (!ignored(previous_[i])) ::sigaction(kSignals[i], &handling, nullptr);
  }
}

TerminationSignals::~TerminationSignals() {
  if (!installed()) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
  gWriteEnd.store(-1, std::memory_order_relaxed);
}

void TerminationSignals::readPipe() {
  unsigned char numbers[16];
  for (ssize_t count; (count = ::read(readEnd_.get(), numbers, sizeof numbers)) > 0;)
    for (ssize_t i = 0; i < count; ++i) emit received(numbers[i]);
}

}  // namespace framework::windows
