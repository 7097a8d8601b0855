#pragma once
// Groups of the disc library's medium codes that the writing engines treat alike.
#include <cstdint>

#include "disclib/disclib.h"

namespace framework::tasks {

/// The three medium codes of a DVD-RW (7 is a DVD-RW the library does not place further).
inline bool isDvdRw(std::int16_t medium) {
  constexpr std::int16_t kMediumDvdRwOther = 7;
  return medium == kMediumDvdRwOther || medium == disclib::kMediumDvdRwRestricted ||
         medium == disclib::kMediumDvdRwSequential;
}

/// Media that are never finalised: DVD-RAM and DVD+RW.
inline bool neverFinalised(std::int16_t medium) {
  return medium == disclib::kMediumDvdRam || medium == disclib::kMediumDvdPlusRw;
}

}  // namespace framework::tasks
