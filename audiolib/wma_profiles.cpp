#include "audiolib/wma_profiles.h"

#include <array>

namespace audiolib::detail {

std::span<const WmaSettings> wmaProfiles() {
  // Mono first, then stereo, each from the smallest files up; format 24 (the applications'
  // default position 23) is the common 128 kbit/s, 44.1 kHz stereo.
  static constexpr std::array<WmaSettings, 39> kProfiles{{
      {8000, 1, 24}, {11025, 1, 24}, {16000, 1, 24}, {22050, 1, 24},
      {16000, 1, 32}, {22050, 1, 32}, {32000, 1, 32}, {22050, 1, 48},
      {32000, 1, 48}, {44100, 1, 48}, {44100, 1, 64}, {48000, 1, 64},
      {16000, 2, 32}, {22050, 2, 32}, {32000, 2, 32}, {22050, 2, 40},
      {32000, 2, 40}, {22050, 2, 48}, {32000, 2, 48}, {44100, 2, 48},
      {32000, 2, 64}, {44100, 2, 64}, {44100, 2, 96}, {44100, 2, 128},
      {48000, 2, 128}, {32000, 2, 160}, {44100, 2, 160}, {48000, 2, 160},
      {32000, 2, 192}, {44100, 2, 192}, {48000, 2, 192}, {44100, 2, 224},
      {48000, 2, 224}, {44100, 2, 256}, {48000, 2, 256}, {44100, 2, 288},
      {48000, 2, 288}, {44100, 2, 320}, {48000, 2, 320},
  }};
  return kProfiles;
}

}  // namespace audiolib::detail
