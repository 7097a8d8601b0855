/*
 * Opens a terminal device, claims it, sets the line up and hands it out as a SerialPort that owns
 * the descriptor. The descriptor is non-blocking, so read returns at once with what is there,
 * while write waits in poll when the output queue is full. Destroying the port gives up both
 * claims before closing it.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// A write that makes no progress for this long is given up; the loader's replies are
// checked afterwards, so a short write only costs a mismatch.
constexpr int kWriteStallMs = 1000;

class TerminalPort final : public SerialPort {
 public:
  explicit TerminalPort(int fd) : fd_(fd) {}
  ~TerminalPort() override {
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  TerminalPort(const TerminalPort&) = delete;
  TerminalPort& operator=(const TerminalPort&) = delete;

  std::size_t bytesWaiting() override {
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
    return static_cast<std::size_t>(waiting);
  }

  std::string read(std::size_t count) override {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    // One call may deliver only part of what waits, so the loop goes on until `count` bytes are
    // there or a call brings none; the string is then cut to what came.
    while (got < count) {
      const ssize_t n = ::read(fd_, bytes.data() + got, count - got);
      if (n > 0) {
        got += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;  // nothing more waiting, or the line failed
      }
    }
    bytes.resize(got);
    return bytes;
  }

  std::size_t write(std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p{fd_, POLLOUT, 0};
        // The limit applies to each wait, not to the whole write, so a slow line that keeps taking
        // bytes is not cut off.
        if (::poll(&p, 1, kWriteStallMs) <= 0) break;
      } else {
        break;
      }
    }
    return done;
  }

 private:
  int fd_;
};

void configureLine(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return;  // line settings failing is not fatal
  ::cfmakeraw(&tio);
  ::cfsetispeed(&tio, B9600);
  ::cfsetospeed(&tio, B9600);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
  // With both at 0, a read returns at once even when no byte is waiting.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &tio);
}

class TerminalPortOpener final : public SerialPortOpener {
 public:
  std::unique_ptr<SerialPort> open(const std::filesystem::path& node) override {
    if (node.empty()) return nullptr;
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the line from
    // becoming the controlling terminal.
    const int fd = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // The lock comes before TIOCEXCL and the line settings, so a port that another holder has
    // locked is left as it was.
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return nullptr;
    }
    ::ioctl(fd, TIOCEXCL);
    configureLine(fd);
    return std::make_unique<TerminalPort>(fd);
  }
};

}  // namespace

SerialPortOpener& terminalPortOpener() {
  static TerminalPortOpener opener;
  return opener;
}

}  // namespace platform
