/*
 * Converts between kB/s and speed factors, rounding to the nearest, and fits a requested factor to
 * the medium's declared speeds.
 */
#include "audiolib/declared_speeds.h"

#include <cmath>

#include "platform/medium_declaration.h"

namespace audiolib::detail {

int speedFactorOf(int kbs) { return static_cast<int>(std::lround(kbs / kAudioSpeedKBs)); }
int kbsOfSpeedFactor(int factor) { return static_cast<int>(std::lround(factor * kAudioSpeedKBs)); }

int declaredSpeedFor(const std::filesystem::path& node, int factor) {
  const auto medium = platform::readMediumDeclaration(node);
  if (!medium || medium->writeSpeedsKBs.empty()) return factor;
  int chosen = 0, slowest = 0;
  for (const int kbs : medium->writeSpeedsKBs) {
    if (kbs <= kbsOfSpeedFactor(factor) && kbs > chosen) chosen = kbs;
    if (slowest == 0 || kbs < slowest) slowest = kbs;
  }
  // If 4x and 16x are declared, a request for 8 gives 4; a request for 2 falls back to the
  // slowest, 4.
  return speedFactorOf(chosen > 0 ? chosen : slowest);
}

}  // namespace audiolib::detail
