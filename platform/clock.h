#pragma once

namespace platform {

/// Every fixed pause of the loader protocol goes through this, so that a test can record the
/// exact pause sequence instead of waiting for it.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Blocks the calling thread for `milliseconds` (no event pumping).
  virtual void sleepMs(int milliseconds) = 0;
};

/// The wall clock; shared, stateless.
Clock& realClock();

}  // namespace platform
