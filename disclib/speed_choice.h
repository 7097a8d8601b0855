#pragma once
#include <vector>

namespace disclib::detail {

/// The speed a drive takes for a request, from the speeds it accepts (kB/s, any order): the
/// fastest that is not above the request, the slowest when all are above, the fastest for a
/// request of 0 or less. 0 when the table is empty.
int chooseSpeed(const std::vector<int>& acceptedKBs, int requestedKBs);

}  // namespace disclib::detail
