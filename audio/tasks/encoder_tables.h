#pragma once
// The values behind the positions of the encoder settings: the sample-rate lists of MP3 and
// OGG and the bitrate sliders of both. The settings file, the rip page, the options dialog
// and the rip set-up store and pass positions; these tables turn them into values.
#include <array>

namespace audio {

inline constexpr std::array<int, 8> kSampleRates{8000, 11025, 16000, 22050,
                                                 24000, 32000, 44100, 48000};
inline constexpr std::array<int, 15> kBitratesKbps{8,   16,  24,  32,  48,  56,  64, 96,
                                                   112, 128, 160, 192, 224, 256, 320};
inline constexpr int kLastBitratePosition = static_cast<int>(kBitratesKbps.size()) - 1;

/// The bitrate of slider position `position`; 0 for a position outside 0 to 14.
constexpr int BitrateOf(int position) {
  return position >= 0 && position <= kLastBitratePosition
             ? kBitratesKbps[static_cast<std::size_t>(position)]
             : 0;
}

/// The sample rate of list position `position`; 0 for a position outside the list.
constexpr int SampleRateOf(int position) {
  return position >= 0 && position < static_cast<int>(kSampleRates.size())
             ? kSampleRates[static_cast<std::size_t>(position)]
             : 0;
}

}  // namespace audio
