// Encodes a WAV file into MP3, Ogg Vorbis or WMA through the audio-file component's encoders
// at 128 kbit/s, 44.1 kHz stereo, and prints the seconds it took. Used by
// scripts/bench-encode.sh, which runs the ffmpeg command line with the same settings beside it.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "audiolib/audio_decoder.h"
#include "audiolib/audio_encoder.h"

int main(int argc, char** argv) {
  using namespace audiolib;
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <input.wav> <output> mp3|ogg|wma\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[3];
  OutputFormat format;
  if (kind == "mp3")
    format = Mp3Settings{44100, 5, 128, 2, Mp3ChannelMode::JointStereo};
  else if (kind == "ogg")
    format = VorbisSettings{44100, 2, 128, kVorbisByBitrate};
  else if (kind == "wma")
    format = WmaSettings{44100, 2, 128};
  else
    return 2;

  const auto start = std::chrono::steady_clock::now();
  const auto decoder = detail::AudioDecoder::open(argv[1]);
  std::string error;
  const auto encoder = detail::createEncoder(format, argv[2], error);
  if (!decoder || !encoder) {
    std::fprintf(stderr, "cannot start: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::int16_t> samples;
  while (decoder->readCdPcm(samples)) {
    if (!encoder->write(samples.data(), samples.size() / 2)) return 1;
    samples.clear();
  }
  if (decoder->failed() || !encoder->finish()) return 1;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%.3f\n", elapsed.count());
  return 0;
}
