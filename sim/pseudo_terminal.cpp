/*
 * Opens and configures a pseudo-terminal pair, then moves bytes through its master side without
 * blocking. The constructor works step by step and undoes its work if one fails; after close,
 * reads give nothing and writes do nothing.
 */
#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace sim {
namespace {

[[noreturn]] void fail(const char* step) {
  throw std::runtime_error(std::string("pseudo-terminal: ") + step + ": " + std::strerror(errno));
}

// Resetting to -1 lets close run twice without closing an unrelated descriptor that has since
// received the same number.
void closeIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) fail("posix_openpt");
  // A constructor that throws gets no destructor call, so the descriptors must be closed here.
  try {
    if (::grantpt(master_) != 0) fail("grantpt");
    if (::unlockpt(master_) != 0) fail("unlockpt");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) fail("ptsname_r");
    slavePath_ = name;
    heldSlave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (heldSlave_ < 0) fail("open slave");
    termios tio{};
    if (::tcgetattr(heldSlave_, &tio) != 0) fail("tcgetattr");
    ::cfmakeraw(&tio);
    // With echo on, replies written to the master would come back on it as if a program had sent
    // them.
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    if (::tcsetattr(heldSlave_, TCSANOW, &tio) != 0) fail("tcsetattr");
    const int flags = ::fcntl(master_, F_GETFL);
    // readAvailable reads until the queue is empty and relies on EAGAIN to stop; a blocking master
    // would hang it there.
    if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) fail("O_NONBLOCK");
  } catch (...) {
    close();
    throw;
  }
}

PseudoTerminal::~PseudoTerminal() { close(); }

std::string PseudoTerminal::readAvailable() {
  std::string bytes;
  if (master_ < 0) return bytes;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EAGAIN: all read; EIO: no slave open (cannot happen while one is held)
    }
  }
  return bytes;
}

void PseudoTerminal::write(std::string_view bytes) {
  while (master_ >= 0 && !bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    // The line may take part of the data; the loop then offers the rest.
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (!(n < 0 && errno == EINTR)) {
      return;
    }
  }
}

void PseudoTerminal::close() {
  closeIfOpen(master_);
  closeIfOpen(heldSlave_);
}

}  // namespace sim
