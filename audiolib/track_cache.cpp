/*
 * Decodes a list of audio files into raw CD sector files in a fresh temporary folder. All sources
 * are opened before the first is decoded, so a file that does not open ends the build early, and
 * the summed durations give the scale for the decoding percent. The cache object owns the folder:
 * its destructor deletes it, also when the build returns early, and a move hands that duty on.
 */
#include "audiolib/track_cache.h"

#include <stdlib.h>

#include <QFileInfo>

#include <fstream>
#include <memory>

#include "audiolib/audio_decoder.h"
#include "audiolib/cd_audio.h"

namespace audiolib::detail {
namespace fs = std::filesystem;
namespace {

/// Reports a phase's percent whenever it changes.
class PhaseReport {
 public:
  PhaseReport(WriteSink& sink, int phase) : sink_(sink), phase_(phase) {}
  void set(int track, const QString& file, std::int64_t done, std::int64_t total) {
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    // The track is compared too, so a new track is reported even at an unchanged percent; the
    // initial -1 values let the first call through.
    if (percent == last_.percent && track == last_.track) return;
    last_ = WriteReport{kWriterWriting, phase_, QFileInfo(file).fileName(), track, percent};
    sink_.report(last_);
  }

 private:
  WriteSink& sink_;
  int phase_;
  WriteReport last_{kWriterWriting, -1, {}, -1, -1};
};

}  // namespace

std::optional<TrackCache> TrackCache::build(const std::vector<QString>& sources, WriteSink& sink,
                                            bool& aborted) {
  aborted = false;
  TrackCache cache;
  std::string pattern = (fs::temp_directory_path() / "audiolib-write-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    sink.error(kWriterWriteFailed, "The write cache could not be made.");
    return std::nullopt;
  }
  // mkdtemp has filled in the X's in place, so pattern now holds the real name. Until here folder_
  // is empty and the destructor removes nothing.
  cache.folder_ = pattern;

  std::vector<std::unique_ptr<AudioDecoder>> decoders;
  std::int64_t totalMs = 0;
  PhaseReport analysing(sink, kPhaseAnalysing);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    analysing.set(static_cast<int>(i), sources[i], static_cast<std::int64_t>(i),
                  static_cast<std::int64_t>(sources.size()));
    decoders.push_back(AudioDecoder::open(sources[i].toStdString()));
    if (!decoders.back()) {
      sink.error(kWriterBadTrack, QString("The file %1 is not audio that can be read.").arg(sources[i]));
      return std::nullopt;
    }
    totalMs += decoders.back()->durationMs();
  }

  PhaseReport reading(sink, kPhaseReading);
  // Counts the samples of both channels, as samples.size() does below: 2000 ms at 44100 Hz in
  // stereo make 176400.
  const std::int64_t totalSamples = totalMs * kCdSampleRate / 1000 * kCdChannels;
  std::int64_t samplesDone = 0;
  std::vector<std::int16_t> samples;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const int track = static_cast<int>(i);
    Track cached{cache.folder_ / ("track" + std::to_string(i + 1) + ".cdda"), 0};
    std::ofstream out(cached.file, std::ios::binary);
    std::int64_t bytes = 0;
    reading.set(track, sources[i], samplesDone, totalSamples);
    while (decoders[i]->readCdPcm(samples)) {
      if (sink.abortRequested()) {
        aborted = true;
        return std::nullopt;
      }
      out.write(reinterpret_cast<const char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
      bytes += static_cast<std::int64_t>(samples.size() * sizeof(std::int16_t));
      samplesDone += static_cast<std::int64_t>(samples.size());
      samples.clear();
      reading.set(track, sources[i], std::min(samplesDone, totalSamples), totalSamples);
    }
    // Rounds up to whole sectors: at 2352 bytes each, 5000 bytes need 3, which leaves 2056 bytes
    // of silence unless the minimum below asks for more.
    cached.sectors = (bytes + kSectorBytes - 1) / kSectorBytes;
    if (cached.sectors < kMinimumTrackSectors) {
      cached.sectors = kMinimumTrackSectors;
      sink.error(kWriterWarning, QString("Track %1 is shorter than four seconds: silence was added.")
                                     .arg(track + 1));
    }
    const std::int64_t padding = cached.sectors * kSectorBytes - bytes;
    out.write(std::string(static_cast<std::size_t>(padding), '\0').data(), padding);
    // Closing flushes the stream, so a failed last write shows in the test below, as does a failed
    // open.
    out.close();
    if (decoders[i]->failed() || !out) {
      sink.error(kWriterBadTrack, QString("The file %1 could not be read to its end.").arg(sources[i]));
      return std::nullopt;
    }
    decoders[i].reset();
    cache.tracks_.push_back(std::move(cached));
  }
  return cache;
}

TrackCache::TrackCache(TrackCache&& other) noexcept
    : folder_(std::move(other.folder_)), tracks_(std::move(other.tracks_)) {
  // A moved-from path need not be empty; without this the source's destructor could delete the
  // folder the new cache uses.
  other.folder_.clear();
}

TrackCache::~TrackCache() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

std::int64_t TrackCache::totalSectors() const {
  std::int64_t total = 0;
  for (const auto& track : tracks_) total += track.sectors;
  return total;
}

}  // namespace audiolib::detail
