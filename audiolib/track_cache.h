#pragma once
// The write cache: the tracks of one write decoded into raw CD-DA files (interleaved stereo
// 16-bit little-endian, whole sectors, at least the four seconds a CD track needs) in a private
// folder that lives as long as the cache. Building it is the write's analysing and reading.
// Thread: the writer's worker.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "audiolib/write_backend.h"

namespace audiolib::detail {

class TrackCache {
 public:
  struct Track {
    std::filesystem::path file;
    std::int64_t sectors = 0;
  };

  /// Reports phase 0 (each file opened and measured) and phase 1 (each file decoded) through
  /// `sink`, and a kWriterWarning for every track padded to the shortest CD track. Empty, after
  /// an errorEx of its failure, when a file does not decode or the cache cannot be written;
  /// empty without an event when an abort was requested (`aborted` then reads true).
  static std::optional<TrackCache> build(const std::vector<QString>& sources, WriteSink& sink,
                                         bool& aborted);
  TrackCache(TrackCache&& other) noexcept;
  TrackCache& operator=(TrackCache&&) = delete;
  ~TrackCache();

  const std::vector<Track>& tracks() const { return tracks_; }
  std::int64_t totalSectors() const;

 private:
  TrackCache() = default;
  std::filesystem::path folder_;
  std::vector<Track> tracks_;
};

}  // namespace audiolib::detail
