/*
 * Picks from a drive's speed table: with 1,000, 2,000 and 4,000 accepted, a request of 3,000 gives
 * 2,000 and one of 500 gives 1,000.
 */
#include "disclib/speed_choice.h"

#include <algorithm>

namespace disclib::detail {

int chooseSpeed(const std::vector<int>& acceptedKBs, int requestedKBs) {
  if (acceptedKBs.empty()) return 0;
  const auto [slowest, fastest] = std::minmax_element(acceptedKBs.begin(), acceptedKBs.end());
  if (requestedKBs <= 0) return *fastest;
  int best = 0;
  for (int speed : acceptedKBs)
    if (speed <= requestedKBs) best = std::max(best, speed);
  return best > 0 ? best : *slowest;
}

}  // namespace disclib::detail
