#pragma once
// The shape of CD-DA audio: what the disc holds, what the writer burns and what the grabber
// hands to an encoder. Samples are interleaved signed 16-bit little-endian stereo.
#include <cstdint>

namespace audiolib::detail {

inline constexpr int kCdSampleRate = 44100;
inline constexpr int kCdChannels = 2;
inline constexpr int kSectorBytes = 2352;
inline constexpr int kFramesPerSector = 588;  // a frame: one sample of each channel
inline constexpr int kSamplesPerSector = kFramesPerSector * kCdChannels;
inline constexpr int kSectorsPerSecond = 75;
/// The shortest track a CD may hold: four seconds.
inline constexpr std::int64_t kMinimumTrackSectors = 4 * kSectorsPerSecond;

}  // namespace audiolib::detail
