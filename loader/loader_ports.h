#pragma once
// The port table and the four port operations every loader action is built from. Results are
// the library's 16-bit codes. All calls block the caller for their fixed pauses.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "loader/loader_commands.h"
#include "loader/loader_environment.h"

namespace loader {

/// Device indexes that can hold a port: 1 to 25.
inline constexpr int kMaxDeviceIndex = 25;

/// How long a reply may take to reach eight characters, counted in the 50 ms polls that wait
/// for it. A loader echoes within a few milliseconds at 9600 baud; 1.5 s leaves ample room for
/// a busy USB adapter while a silent port still fails quickly.
inline constexpr int kReplyPollMs = 50;
inline constexpr int kReplyWaitBoundMs = 1500;

class LoaderPorts {
 public:
  explicit LoaderPorts(const LoaderEnvironment& environment) : env_(environment) {}

  /// 2 the index already has an open port (nothing done); 1 opened, set up and emptied;
  /// 0 the port could not be opened or the index lies outside 1 to 25.
  std::int16_t openDevicePort(std::int16_t deviceIndex, std::int16_t portNumber);
  /// 1 emptied and closed; 0 index outside 1 to 25 or nothing open there.
  std::int16_t closeDevicePort(std::int16_t deviceIndex);
  /// 1 when the loader's reply equals the command's expected reply; else 0.
  std::int16_t sendLoaderCommand(std::int16_t deviceIndex, DeviceCommand command);
  /// 1 when the port opened (within five attempts) and answered Detect; the port is closed
  /// again before it returns.
  std::int16_t probeDevicePort(std::int16_t deviceIndex, std::int16_t portNumber);

  /// Forgets every open port without closing it: it stays held until the process ends, as a
  /// rediscovery leaves it.
  void forgetAll();

  bool isOpen(std::int16_t deviceIndex) const;

 private:
  platform::SerialPort* portOf(std::int16_t deviceIndex) const;
  void drainWaiting(platform::SerialPort& port);

  LoaderEnvironment env_;
  std::array<std::unique_ptr<platform::SerialPort>, kMaxDeviceIndex + 1> table_;
  std::vector<std::unique_ptr<platform::SerialPort>> forgotten_;
};

}  // namespace loader
