/*
 * Picks the encoder from the format's alternative: MP3 goes to LAME; WAV, WMA and Vorbis go to
 * libav.
 */
#include "audiolib/audio_encoder.h"

namespace audiolib::detail {

std::unique_ptr<AudioEncoder> createEncoder(const OutputFormat& format, const std::string& path,
                                            std::string& error) {
  if (const auto* mp3 = std::get_if<Mp3Settings>(&format))
    return createLameEncoder(*mp3, path, error);
  return createLibavEncoder(format, path, error);
}

}  // namespace audiolib::detail
