/*
 * Keeps a serial port locked by forking a child that opens it, takes the lock and then sleeps. The
 * child sends one byte through a pipe to say whether it got the lock, and the constructor waits
 * for that byte before it returns or throws. Killing the child closes its descriptor, which frees
 * the lock.
 */
#include "sim/port_holder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace sim {
namespace {

constexpr char kHolding = 'H';
constexpr char kFailed = 'F';
constexpr int kHighestInheritedFd = 1024;

// Runs in the forked child of a threaded process: async-signal-safe calls only.
[[noreturn]] void holdInChild(const char* node, int reportFd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the simulator
  const int fd = ::open(node, O_RDWR | O_NOCTTY | O_NONBLOCK);
  // Without LOCK_NB a port locked elsewhere would leave the child waiting, and the constructor
  // with it.
  const bool holding = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  // Copies of the simulator's other descriptors (pseudo-terminal masters) would keep lines
  // alive that the simulator closes.
  for (int other = 3; other < kHighestInheritedFd; ++other)
    if (other != fd && other != reportFd) ::close(other);
  const char report = holding ? kHolding : kFailed;
  (void)!::write(reportFd, &report, 1);
  ::close(reportFd);
  if (!holding) ::_exit(1);
  for (;;) ::pause();
}

}  // namespace

PortHolder::PortHolder(const std::filesystem::path& node) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("port holder: pipe failed");
  // Built before the fork, because allocating memory in the child could hang on a lock that
  // another thread held.
  const std::string path = node.string();
  child_ = ::fork();
  if (child_ == 0) {
    ::close(report[0]);
    holdInChild(path.c_str(), report[1]);
  }
  ::close(report[1]);
  // Preset to failure: if the child dies without reporting, read returns 0 at end of file and
  // leaves this value alone.
  char answer = kFailed;
  if (child_ > 0) {
    while (::read(report[0], &answer, 1) < 0 && errno == EINTR) {
    }
  }
  ::close(report[0]);
  if (child_ < 0) throw std::runtime_error("port holder: fork failed");
  if (answer != kHolding) {
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
    throw std::runtime_error("port holder: cannot lock " + path);
  }
}

PortHolder::~PortHolder() {
  if (child_ <= 0) return;
  ::kill(child_, SIGKILL);
  while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace sim
