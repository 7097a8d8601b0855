#pragma once
// Reading an audio file (WAV, MP3, WMA, Ogg Vorbis, or anything else libavformat and libavcodec
// decode) and giving its audio as CD PCM. Thread: any, one thread per decoder. Blocks on the
// file's reads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audiolib::detail {

class AudioDecoder {
 public:
  /// Opens the file and decodes its first audio, so that a file that cannot be decoded is
  /// refused here. Empty when the file is not readable, is no regular file (a named pipe, a
  /// socket or a device is refused at once, without waiting on it), holds no audio stream, has
  /// no decoder, or its first audio does not decode.
  static std::unique_ptr<AudioDecoder> open(const std::string& path);
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  /// The audio's playing time, from the container (exact for WAV, Ogg and files with a LAME
  /// frame), else counted from the packets' durations. Always above 0.
  std::int64_t durationMs() const;
  int sampleRate() const;
  int channels() const;
  /// The stream's or the container's bitrate in kbit/s; 0 when neither tells.
  int bitrateKbps() const;

  /// Appends the next piece of audio, converted to 44,100 Hz interleaved stereo 16-bit, to
  /// `samples`. False once the file has ended or a read or decode failed; failed() tells which.
  bool readCdPcm(std::vector<std::int16_t>& samples);
  bool failed() const;

 private:
  struct Impl;
  explicit AudioDecoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace audiolib::detail
