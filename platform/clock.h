#pragma once
// The loader protocol's time. Every fixed pause goes through a Clock, so that a test can record
// the exact pause sequence instead of waiting for it. A simulated machine, whose mechanics take
// no time, may declare that it runs its fixed pauses shortened; waits for another party (a reply,
// a port that someone else holds) keep their real length everywhere, since their bounds belong
// to the protocol.
#include <filesystem>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Blocks the calling thread for a fixed pause of `milliseconds` (no event pumping).
  virtual void sleepMs(int milliseconds) = 0;
  /// Blocks the calling thread for one look of a bounded wait for another party (no event
  /// pumping). A clock that records pauses records these like any other.
  virtual void pollMs(int milliseconds) { sleepMs(milliseconds); }
};

/// The wall clock; shared, stateless. Its fixed pauses last machinePauseMs(), its polls their
/// full length.
Clock& realClock();

/// How long this machine takes for a fixed pause of `milliseconds`: all of it, unless the
/// system root declares a simulated machine's pause scale (declarePauseScale). A pause above 0
/// never drops to 0. Thread: any; reads the declaration anew on each call.
int machinePauseMs(int milliseconds);

/// Declares, for the simulated machine under `root`, that its fixed pauses take `percent`
/// (1 to 100) of their length. False when the declaration cannot be written.
bool declarePauseScale(const std::filesystem::path& root, int percent);

}  // namespace platform
