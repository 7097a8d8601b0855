/*
 * Checks and holds the output settings for ripping, and reads a file's facts through a short-lived
 * decoder. Each setter tests its arguments before it assigns, so a refused call changes nothing.
 * The MP3 and WMA encoder objects gather their settings apart from AudioFile, whose one format
 * variant then takes a copy; the last format set replaces the one before it.
 */
#include "audiolib/audio_file.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

#include "audiolib/audio_decoder.h"
#include "audiolib/wma_profiles.h"

namespace audiolib {
namespace {

constexpr std::array kMp3SampleRates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
constexpr std::array kMp3Bitrates{8,   16,  24,  32,  40,  48,  56,  64,  80,
                                  96,  112, 128, 144, 160, 192, 224, 256, 320};

template <typename Table>
bool inTable(const Table& table, int value) {
  return std::find(table.begin(), table.end(), value) != table.end();
}

bool validChannels(int channels) { return channels == 1 || channels == 2; }

// Three fixed decimals guarantee a point, so trimming zeros cannot eat into the whole number:
// 44100 gives "44.100", then "44.1", and 48000 gives "48.000", then "48".
QString kiloHertz(int hz) {
  return QString::number(hz / 1000.0, 'f', 3).remove(QRegularExpression("\\.?0+$"));
}

}  // namespace

QString fileExtension(const OutputFormat& format) {
  struct Visitor {
    QString operator()(const PcmSettings&) const { return "wav"; }
    QString operator()(const Mp3Settings&) const { return "mp3"; }
    QString operator()(const WmaSettings&) const { return "wma"; }
    QString operator()(const VorbisSettings&) const { return "ogg"; }
  };
  // A new alternative in OutputFormat will not compile here until Visitor has an overload for it.
  return std::visit(Visitor{}, format);
}

bool Mp3Encoder::setSampleRate(int hz) {
  if (!inTable(kMp3SampleRates, hz)) return false;
  settings_.sampleRate = hz;
  return true;
}

bool Mp3Encoder::setQuality(int quality) {
  if (quality < 0 || quality > 9) return false;
  settings_.quality = quality;
  return true;
}

bool Mp3Encoder::setBitrate(int kbps) {
  // Checked apart from the sample rate, so 320 kbit/s is accepted even when the rate is 8000 Hz.
  if (!inTable(kMp3Bitrates, kbps)) return false;
  settings_.bitrateKbps = kbps;
  return true;
}

bool Mp3Encoder::setChannels(int channels) {
  if (!validChannels(channels)) return false;
  settings_.channels = channels;
  return true;
}

bool Mp3Encoder::setChannelMode(int mode) {
  // Tested before the cast, so that 0 or 5 cannot become a mode without an enumerator.
  if (mode < static_cast<int>(Mp3ChannelMode::Stereo) ||
      mode > static_cast<int>(Mp3ChannelMode::DualChannels))
    return false;
  settings_.channelMode = static_cast<Mp3ChannelMode>(mode);
  return true;
}

void WmaEncoder::init(const QString&) { selected_ = 1; }

int WmaEncoder::formatCount() const { return static_cast<int>(detail::wmaProfiles().size()); }

bool WmaEncoder::selectFormat(int number) {
  if (number < 1 || number > formatCount()) return false;
  selected_ = number;
  return true;
}

const WmaSettings& WmaEncoder::settings() const {
  // Format numbers start at 1 and table indexes at 0: format 1 is entry 0. The range check in
  // selectFormat keeps this index inside the table.
  return detail::wmaProfiles()[static_cast<std::size_t>(selected_ - 1)];
}

QString WmaEncoder::formatDescription() const {
  const WmaSettings& s = settings();
  return QString("WMA 2, %1 kbit/s, %2 kHz, %3")
      .arg(s.bitrateKbps)
      .arg(kiloHertz(s.sampleRate), s.channels == 1 ? QString("mono") : QString("stereo"));
}

bool AudioFile::openFile(const QString& path) {
  // Cleared first, so a failed open does not leave the previous file's facts behind.
  info_ = {};
  const auto decoder = detail::AudioDecoder::open(path.toStdString());
  if (!decoder) return false;
  info_.durationMs = decoder->durationMs();
  info_.sampleRate = decoder->sampleRate();
  info_.channels = decoder->channels();
  info_.bitrateKbps = decoder->bitrateKbps();
  return true;
}

bool AudioFile::setPcmFormat(int sampleRate, int channels, int bitsPerSample) {
  if (sampleRate < 8000 || sampleRate > 192000 || !validChannels(channels) ||
      !inTable(std::array{8, 16, 24, 32}, bitsPerSample))
    return false;
  format_ = PcmSettings{sampleRate, channels, bitsPerSample};
  return true;
}

bool AudioFile::setVorbisFormat(int sampleRate, int channelPosition, int bitrateKbps,
                                int quality100) {
  // Only the value in use is range-checked: quality 500 passes with whatever bitrate comes along,
  // while quality -1 needs a bitrate from 8 to 320.
  const bool byQuality = quality100 != kVorbisByBitrate;
  if (sampleRate < 8000 || sampleRate > 192000 || (channelPosition != 0 && channelPosition != 1) ||
      (byQuality && (quality100 < 0 || quality100 > 1000)) ||
      (!byQuality && (bitrateKbps < 8 || bitrateKbps > 320)))
    return false;
  // Position 0 becomes one channel and position 1 becomes two.
  format_ = VorbisSettings{sampleRate, channelPosition + 1, bitrateKbps, quality100};
  return true;
}

}  // namespace audiolib
