#pragma once
// A serial line as the loader protocol uses it: 9600 8-N-1, no flow control, reads of the
// bytes already waiting only, held exclusively while open.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  /// Bytes waiting in the receive queue; 0 when the query fails (a failed query counts as
  /// nothing waiting, and the next poll asks again).
  virtual std::size_t bytesWaiting() = 0;
  /// Reads up to `count` bytes without waiting for more than are there.
  virtual std::string read(std::size_t count) = 0;
  /// Writes all of `bytes` unless the line fails; returns how many were written.
  virtual std::size_t write(std::string_view bytes) = 0;
};

class SerialPortOpener {
 public:
  virtual ~SerialPortOpener() = default;
  /// nullptr when the port is missing, not a terminal, or held by anyone else.
  virtual std::unique_ptr<SerialPort> open(const std::filesystem::path& node) = 0;
};

/// Opens terminal devices with termios; the lock (flock) also holds against other processes of
/// the same user and against root, which TIOCEXCL alone would let through.
SerialPortOpener& terminalPortOpener();

}  // namespace platform
