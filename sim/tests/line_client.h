#pragma once
// The programs' side of a simulated serial line, opened the way the programs open it.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace sim {

class LineClient {
 public:
  /// Fails the calling test (and leaves ok() false) when the port cannot be opened.
  explicit LineClient(const std::filesystem::path& node);
  bool ok() const { return port_ != nullptr; }
  /// Closes the line, then opens `node` anew.
  void reopen(const std::filesystem::path& node);

  void send(std::string_view frame);
  /// Every byte that arrives within `window`, however long it is.
  std::string collectFor(std::chrono::milliseconds window);
  /// Bytes until a line end arrives or `bound` passes.
  std::string readLine(std::chrono::milliseconds bound = std::chrono::milliseconds(1000));
  /// send, then readLine.
  std::string exchange(std::string_view frame,
                       std::chrono::milliseconds bound = std::chrono::milliseconds(1000));

 private:
  std::unique_ptr<platform::SerialPort> port_;
};

}  // namespace sim
