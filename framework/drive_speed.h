#pragma once
// Drive speeds as multiples of the medium's single speed ("x"), over the disc library's speeds
// in kB/s, on the drive selected there. Thread: UI. Blocks: for every speed command; no events
// are pumped. Per-application values (labels, the CD list's first factor) come from the
// application state's profile.
#include <QString>
#include <cstdint>

namespace framework {

inline constexpr std::int32_t kDvdSingleSpeedKBs = 1385;
inline constexpr std::int32_t kCdSingleSpeedKBs = 176;

/// 1,385 kB/s for the DVD medium codes 4 to 12, else 176 kB/s.
std::int32_t SingleSpeedOf(std::int16_t mediumCode);

/// Sets the drive to the speed of the chosen list entry (index 0 or less: the maximum; DVD
/// index i: (22 - 2i)x; CD index i: (base - 2i)x) unless that is not below the maximum, and
/// describes the speed the drive then reports: "<label> <factor>x (<kB/s rounded down to
/// hundreds> KB/s)". A `mediumCode` of 0 is replaced by the loaded disc's code. `write` 1
/// describes the write speed, any other value the read speed.
QString SetSpeedAndDescribe(std::int16_t& mediumCode, std::int16_t dvdIndex, std::int16_t cdIndex,
                            std::int16_t write);

/// Walks the drive down from its maximum and lists every distinct whole factor it accepts, as
/// one run such as "48x40x32x"; the drive keeps the last speed set.
QString ReadSpeedList(std::int16_t mediumCode);
QString WriteSpeedList(std::int16_t mediumCode);

}  // namespace framework
