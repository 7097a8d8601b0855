#pragma once
// The plan of the tasks that take whatever disc comes (Erase, Test Disc): a number of discs to
// load, or none ("Auto detect", 0: until the input tank is empty).
#include <cstdint>
#include <limits>

namespace burning {

/// The planned number of loads for the pass runner: `discCount`, or one that is never reached.
inline int plannedLoads(std::int16_t discCount) {
  return discCount > 0 ? discCount : std::numeric_limits<int>::max();
}

}  // namespace burning
