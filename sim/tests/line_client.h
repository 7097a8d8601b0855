#pragma once
// The programs' side of a simulated serial line, opened the way the programs open it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace sim {

/// How long a test waits for bytes it expects: an answer comes within milliseconds, but on a
/// machine busy with other work the serving thread may wait long for its turn.
inline constexpr std::chrono::milliseconds kArrivalBound = std::chrono::seconds(60);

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
  /// Bytes until `count` of them have arrived or `bound` passes.
  std::string collect(std::size_t count, std::chrono::milliseconds bound = kArrivalBound);
  /// Bytes until a line end arrives or `bound` passes.
  std::string readLine(std::chrono::milliseconds bound = kArrivalBound);
  /// send, then readLine.
  std::string exchange(std::string_view frame, std::chrono::milliseconds bound = kArrivalBound);

 private:
  /// Bytes until `enough` says so of what has come or `bound` passes.
  std::string gather(const std::function<bool(const std::string&)>& enough,
                     std::chrono::milliseconds bound);

  std::unique_ptr<platform::SerialPort> port_;
};

}  // namespace sim
