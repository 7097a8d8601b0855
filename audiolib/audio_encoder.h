#pragma once
// Writing CD PCM (44,100 Hz interleaved stereo 16-bit) into an audio file of an output format.
// Thread: any, one thread per encoder. Blocks on the file's writes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audiolib/audio_file.h"

namespace audiolib::detail {

class AudioEncoder {
 public:
  virtual ~AudioEncoder() = default;
  /// Encodes `frameCount` frames (two samples each). False on a failure; the encoder is
  /// unusable afterwards.
  virtual bool write(const std::int16_t* samples, std::size_t frameCount) = 0;
  /// Flushes the encoder and completes the file. False when the file could not be completed.
  virtual bool finish() = 0;
};

/// Creates `path` (replacing a file of that name) for `format`. Empty, with the reason in
/// `error`, when the file cannot be created or the encoder refuses the settings.
std::unique_ptr<AudioEncoder> createEncoder(const OutputFormat& format, const std::string& path,
                                            std::string& error);

// The two kinds of encoder behind createEncoder.
std::unique_ptr<AudioEncoder> createLameEncoder(const Mp3Settings& settings,
                                                const std::string& path, std::string& error);
std::unique_ptr<AudioEncoder> createLibavEncoder(const OutputFormat& format,
                                                 const std::string& path, std::string& error);

}  // namespace audiolib::detail
