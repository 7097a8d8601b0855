#pragma once
// The audio-file component: what an audio file holds (its duration above all), and the output
// formats that the grabber writes ripped tracks in: WAV, MP3, WMA and Ogg Vorbis.
//
// Thread: any; the objects are plain values with no events and no threads of their own. One
// object is used by one thread at a time.
// Blocking: AudioFile::openFile reads the file's header and decodes its first audio; the rest
// returns at once.
// Failures: a setter given a value outside its range returns false and leaves the setting as it
// was; openFile returns false for anything that is not a decodable WAV, MP3, WMA or Ogg Vorbis
// file (then fileInfo() reads all zero, duration 0 included).
//
// The encoders' fixed options that the applications set without observing them (the MP3
// encoder's three, the last argument of the PCM format, two zero arguments of the Vorbis
// format) have no counterpart here.
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace audiolib {

/// Uncompressed PCM in a RIFF WAVE file.
struct PcmSettings {
  int sampleRate = 44100;
  int channels = 2;
  int bitsPerSample = 16;  // 8, 16, 24 or 32
  bool operator==(const PcmSettings&) const = default;
};

enum class Mp3ChannelMode { Stereo = 1, JointStereo = 2, ForcedJointStereo = 3, DualChannels = 4 };

/// MPEG-1/2 layer III at a constant bitrate, with a LAME information frame (exact length).
struct Mp3Settings {
  int sampleRate = 44100;
  int quality = 5;        // 0 best .. 9 fastest
  int bitrateKbps = 128;
  int channels = 2;       // 1 mono, 2 two channels in `channelMode`
  Mp3ChannelMode channelMode = Mp3ChannelMode::Stereo;
  bool operator==(const Mp3Settings&) const = default;
};

/// Windows Media Audio 2 in an ASF file, at a constant bitrate.
struct WmaSettings {
  int sampleRate = 44100;
  int channels = 2;
  int bitrateKbps = 128;
  bool operator==(const WmaSettings&) const = default;
};

/// Vorbis in an Ogg file: by quality (0 .. 1000, a hundredth of Vorbis' quality scale 0 .. 10)
/// or, with quality kVorbisByBitrate, at an average bitrate.
inline constexpr int kVorbisByBitrate = -1;
struct VorbisSettings {
  int sampleRate = 44100;
  int channels = 2;
  int bitrateKbps = 128;
  int quality100 = kVorbisByBitrate;
  bool operator==(const VorbisSettings&) const = default;
};

using OutputFormat = std::variant<PcmSettings, Mp3Settings, WmaSettings, VorbisSettings>;

/// "wav", "mp3", "wma" or "ogg".
QString fileExtension(const OutputFormat& format);

/// The MP3 encoder's settings, set one by one as the applications do.
class Mp3Encoder {
 public:
  /// 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 or 48000.
  bool setSampleRate(int hz);
  /// 0 .. 9.
  bool setQuality(int quality);
  /// An MP3 bitrate from 8 to 320 kbit/s. The encoder takes the nearest bitrate that the
  /// sample rate allows (MPEG-1 rates start at 32, MPEG-2 rates end at 160).
  bool setBitrate(int kbps);
  bool setChannels(int channels);
  /// 1 Stereo, 2 Joint Stereo, 3 Forced Joint Stereo, 4 Dual Channels; used with 2 channels.
  bool setChannelMode(int mode);
  const Mp3Settings& settings() const { return settings_; }

 private:
  Mp3Settings settings_;
};

/// The WMA encoder: a fixed list of formats (sample rate, channels, bitrate), numbered from 1,
/// of which one is current. Every format in the list can be encoded.
class WmaEncoder {
 public:
  /// Resets to the first format. The text (a profile name) is not used.
  void init(const QString& profile);
  int formatCount() const;
  /// False for a number outside 1 .. formatCount().
  bool selectFormat(int number);
  int selectedFormat() const { return selected_; }
  /// "WMA 2, 128 kbit/s, 44 kHz, stereo" for the current format.
  QString formatDescription() const;
  const WmaSettings& settings() const;

 private:
  int selected_ = 1;
};

/// What openFile learnt about a file. All zero after a failure and after closeFile.
struct AudioFileInfo {
  std::int64_t durationMs = 0;
  int sampleRate = 0;
  int channels = 0;
  int bitrateKbps = 0;
};

/// An audio file to read durations from, and the output format for ripping.
class AudioFile {
 public:
  /// Reads the file's facts. False (and zero facts) when it is not a decodable audio file.
  bool openFile(const QString& path);
  const AudioFileInfo& fileInfo() const { return info_; }
  void closeFile() { info_ = {}; }

  /// WAV output. Rates 8,000 to 192,000 Hz, 1 or 2 channels, 8/16/24/32 bits.
  bool setPcmFormat(int sampleRate, int channels, int bitsPerSample);
  void setMp3Encoder(const Mp3Encoder& encoder) { format_ = encoder.settings(); }
  void setWmaEncoder(const WmaEncoder& encoder) { format_ = encoder.settings(); }
  /// Ogg Vorbis output: `channelPosition` 0 mono, 1 stereo; `quality100` 0 .. 1000, or
  /// kVorbisByBitrate to encode at `bitrateKbps` (8 .. 320). When the Vorbis encoder cannot
  /// reach a bitrate at that sample rate and channel count, it takes the nearest one it can.
  bool setVorbisFormat(int sampleRate, int channelPosition, int bitrateKbps, int quality100);
  /// WAV, 44,100 Hz, two channels, 16 bits until set otherwise.
  const OutputFormat& outputFormat() const { return format_; }

 private:
  AudioFileInfo info_;
  OutputFormat format_ = PcmSettings{};
};

}  // namespace audiolib
