// Audio CDs on a simulated drive, the way the grabber reads them there: the node takes the
// disc's raw 2,352-byte sectors, track after track, and "<node>.cue" its CUE sheet; the medium
// declaration beside it then says the disc is closed (finalised) or appendable. A drive that
// fails, a medium that is no blank recordable CD or too small, and an abort end the write as
// they would on a burner; a disc whose writing began and did not end is left spoiled (written
// to, no CUE sheet), as a real disc would be.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "audiolib/cd_audio.h"
#include "audiolib/declared_speeds.h"
#include "audiolib/track_cache.h"
#include "audiolib/write_backend.h"
#include "platform/atomic_file.h"
#include "platform/medium_declaration.h"

namespace audiolib {
namespace {
using detail::TrackCache;

constexpr int kProfileCdR = 0x09;
constexpr int kProfileCdRw = 0x0a;
// Written between two looks at an abort request and two progress reports: one second of audio.
constexpr std::size_t kChunkBytes = detail::kSectorsPerSecond * detail::kSectorBytes;

/// A CUE sheet of `tracks` laid one after another from the disc's first sector.
std::string cueSheetOf(const std::vector<TrackCache::Track>& tracks) {
  std::string sheet = "FILE \"disc.bin\" BINARY\n";
  std::int64_t start = 0;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    char lines[80];
    std::snprintf(lines, sizeof lines, "  TRACK %02zu AUDIO\n    INDEX 01 %02lld:%02lld:%02lld\n", i + 1,
                  static_cast<long long>(start / detail::kSectorsPerSecond / 60),
                  static_cast<long long>(start / detail::kSectorsPerSecond % 60),
                  static_cast<long long>(start % detail::kSectorsPerSecond));
    sheet += lines;
    start += tracks[i].sectors;
  }
  return sheet;
}

/// The node, open for writing from its first byte; closed when it goes.
class NodeFile {
 public:
  explicit NodeFile(const std::filesystem::path& node) : fd_(::open(node.c_str(), O_WRONLY | O_CLOEXEC)) {}
  ~NodeFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  NodeFile(const NodeFile&) = delete;
  NodeFile& operator=(const NodeFile&) = delete;
  bool isOpen() const { return fd_ >= 0; }
  /// Writes all of `bytes` at the end of what was written; false when the medium takes no more.
  bool append(const char* bytes, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::pwrite(fd_, bytes, size, at_);
      if (n <= 0) return false;
      bytes += n;
      size -= static_cast<std::size_t>(n);
      at_ += n;
    }
    return true;
  }
  /// Whether the written data reached the medium.
  bool flush() { return ::fdatasync(fd_) == 0; }

 private:
  int fd_;
  off_t at_ = 0;
};

class SimulatedBackend final : public WriteBackend {
 public:
  int speedFor(const std::filesystem::path& node, int factor) override {
    return detail::declaredSpeedFor(node, factor);
  }

  WriteResult write(const WriteJob& job, WriteSink& sink) override {
    bool aborted = false;
    const auto cache = TrackCache::build(job.tracks, sink, aborted);
    if (!cache) return aborted ? WriteResult::Aborted : WriteResult::Failed;
    if (sink.abortRequested()) return WriteResult::Aborted;
    auto medium = blankCdInDrive(job.driveNode, *cache, sink);
    if (!medium) return WriteResult::Failed;
    NodeFile node(job.driveNode);
    if (!node.isOpen()) {
      sink.error(kWriterDriveFailed, "The drive could not be opened.");
      return WriteResult::Failed;
    }
    const WriteResult result = writeTracks(node, *cache, sink);
    // From the first byte on the disc is no longer blank: only a whole write gives it a table of
    // contents and the state the job asked for.
    medium->state = result == WriteResult::Written && job.finalize ? platform::DiscState::Closed
                                                                  : platform::DiscState::Appendable;
    if (result == WriteResult::Written) {
      sink.report({kWriterClosing, kPhaseWriting, {}, static_cast<int>(cache->tracks().size()) - 1, 0});
      if (!platform::writeFileAtomically(platform::cueSheetPath(job.driveNode),
                                         cueSheetOf(cache->tracks()))) {
        platform::writeMediumDeclaration(job.driveNode, *medium);
        sink.error(kWriterWriteFailed, "The drive failed to close the session.");
        return WriteResult::Failed;
      }
    }
    platform::writeMediumDeclaration(job.driveNode, *medium);
    return result;
  }

 private:
  static std::optional<platform::MediumDeclaration> blankCdInDrive(
      const std::filesystem::path& node, const TrackCache& cache, WriteSink& sink) {
    const auto medium = platform::readMediumDeclaration(node);
    if (!medium) {
      sink.error(kWriterMediumRefused, "There is no disc in the drive.");
      return std::nullopt;
    }
    if (medium->profile != kProfileCdR && medium->profile != kProfileCdRw) {
      sink.error(kWriterMediumRefused, "The disc is not a recordable CD.");
      return std::nullopt;
    }
    if (medium->state != platform::DiscState::Blank) {
      sink.error(kWriterMediumRefused, "The disc is not blank.");
      return std::nullopt;
    }
    // A CD's blocks and its audio sectors are the same units.
    if (medium->capacityBlocks > 0 && cache.totalSectors() > medium->capacityBlocks) {
      sink.error(kWriterNoRoom, "The disc cannot take these tracks: they do not fit.");
      return std::nullopt;
    }
    return medium;
  }

  static WriteResult writeTracks(NodeFile& node, const TrackCache& cache, WriteSink& sink) {
    const auto& tracks = cache.tracks();
    const std::int64_t totalBytes = cache.totalSectors() * detail::kSectorBytes;
    std::int64_t written = 0;
    std::vector<char> chunk(kChunkBytes);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      const int track = static_cast<int>(i);
      const QString name = QString("Track %1").arg(track + 1, 2, 10, QChar('0'));
      std::ifstream in(tracks[i].file, std::ios::binary);
      while (in) {
        if (sink.abortRequested()) return WriteResult::Aborted;
        sink.report({kWriterWriting, kPhaseWriting, name, track,
                     static_cast<int>(std::min<std::int64_t>(99, written * 100 / totalBytes))});
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto size = static_cast<std::size_t>(in.gcount());
        if (size > 0 && !node.append(chunk.data(), size)) {
          sink.error(kWriterWriteFailed, "The drive failed to write the disc.");
          return WriteResult::Failed;
        }
        written += static_cast<std::int64_t>(size);
      }
      if (!in.eof()) {
        sink.error(kWriterWriteFailed, "The write cache could not be read.");
        return WriteResult::Failed;
      }
      sink.report({kWriterWriting, kPhaseClosingTrack, name, track,
                   static_cast<int>(std::min<std::int64_t>(99, written * 100 / totalBytes))});
    }
    if (!node.flush()) {
      sink.error(kWriterWriteFailed, "The drive failed to write the disc.");
      return WriteResult::Failed;
    }
    return WriteResult::Written;
  }
};

}  // namespace

std::unique_ptr<WriteBackend> makeSimulatedDriveBackend() {
  return std::make_unique<SimulatedBackend>();
}

}  // namespace audiolib
