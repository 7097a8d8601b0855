#pragma once
// What the audio component tests share: generated CD audio, audio CDs as CUE/BIN images in the
// simulated drives of a fake system root, an independent libav reader of audio files, and a
// bounded wait that runs the event loop.
#include <QString>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace audiolib::test {

/// `frames` frames of CD audio (44,100 Hz interleaved stereo 16-bit): a tone with noise, so
/// that every sector differs and a lossy encoder has something to code. Differs with `seed`.
std::vector<std::int16_t> cdAudio(std::size_t frames, unsigned seed);
std::size_t framesOfMs(std::int64_t ms);

/// A RIFF WAVE file of CD audio, written here without the components.
void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

struct ImageTrack {
  enum Kind { Audio, AudioPreemphasis, Data } kind = Audio;
  std::vector<std::int16_t> audio;  // Audio kinds: whole sectors
  int dataSectors = 0;              // Data
  int session = 1;
};

/// A fake system root with `driveCount` optical drives whose nodes are regular files, as the
/// loader simulator makes them. MIRABANT_SYSROOT points at it while it lives.
class FakeSystem {
 public:
  explicit FakeSystem(int driveCount = 1);
  ~FakeSystem();
  FakeSystem(const FakeSystem&) = delete;
  FakeSystem& operator=(const FakeSystem&) = delete;

  std::filesystem::path node(int srIndex = 0) const;
  /// A folder for files of the test, inside the root.
  std::filesystem::path scratch() const { return root_ / "scratch"; }
  /// Puts an audio CD of these tracks into drive srN: the node holds the BIN, a CUE sheet lies
  /// beside it, and the medium is declared as a pressed CD.
  void insertAudioCd(const std::vector<ImageTrack>& tracks, int srIndex = 0);
  /// The bytes of track `index` (0-based) of the disc in drive srN.
  std::string trackBytes(int index, int srIndex = 0) const;
  /// Declares unreadable sectors of drive srN ("<sector> [<failing reads>]" lines).
  void declareUnreadable(const std::string& lines, int srIndex = 0);
  /// Declares drive srN's medium: a blank CD-R with the usual speeds.
  void insertBlankCdR(int srIndex = 0);

 private:
  std::filesystem::path root_;
  std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>> trackRanges_;  // bytes
};

/// An audio file as libav reads it, independent of the components.
struct ProbedAudio {
  std::string codec;      // libav's codec name: "pcm_s16le", "mp3", "vorbis", "wmav2"
  std::string container;  // "wav", "mp3", "ogg", "asf"
  int sampleRate = 0;
  int channels = 0;
  std::int64_t bitRate = 0;  // bit/s of the stream, else of the container
  std::int64_t durationMs = 0;
  std::vector<std::int16_t> samples;  // decoded, interleaved, as s16, no resampling
  std::vector<int> mp3Modes;          // MP3: the channel-mode bits of every frame header
};
/// Empty codec when libav cannot read the file.
ProbedAudio probeAudio(const std::filesystem::path& path);

/// Runs the event loop until `done` holds or the bound passes. Returns `done()`.
bool pumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds bound = std::chrono::seconds(60));

}  // namespace audiolib::test
