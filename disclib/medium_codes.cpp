/*
 * Translates drive profile numbers into the library's medium codes and sorts those codes into
 * rewritable and read-only.
 */
#include "disclib/disclib.h"
#include "disclib/medium_codes.h"

#include <array>
#include <utility>

namespace disclib {

MediumCode mediumCodeForProfile(int profile) {
  // The size must match the rows: with fewer rows, zeroed pairs would fill the rest and match
  // profile 0.
  static constexpr std::array<std::pair<int, MediumCode>, 14> kTable{{
      {0x08, kMediumCdRom}, {0x09, kMediumCdR}, {0x0A, kMediumCdRw}, {0x10, kMediumDvdRom},
      {0x11, kMediumDvdR}, {0x12, kMediumDvdRam}, {0x13, kMediumDvdRwRestricted},
      {0x14, kMediumDvdRwSequential}, {0x1A, kMediumDvdPlusRw}, {0x1B, kMediumDvdPlusR},
      {0x2B, kMediumDvdPlusRDl}, {0x20, kMediumDdcdRom}, {0x21, kMediumDdcdR},
      {0x22, kMediumDdcdRw},
  }};
  for (const auto& [p, code] : kTable)
    if (p == profile) return code;
  return kMediumNone;
}

namespace detail {

// An unknown medium (kMediumNone) is neither rewritable here nor read-only below, so a false from
// one does not imply the other.
bool isRewritable(MediumCode code) {
  switch (code) {
    case kMediumCdRw: case kMediumDvdRam: case kMediumDvdRwRestricted:
    case kMediumDvdRwSequential: case kMediumDvdPlusRw: case kMediumDdcdRw:
      return true;
    default:
      return false;
  }
}

bool isReadOnly(MediumCode code) {
  return code == kMediumCdRom || code == kMediumDvdRom || code == kMediumDdcdRom;
}

}  // namespace detail
}  // namespace disclib
