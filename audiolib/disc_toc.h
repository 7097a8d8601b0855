#pragma once
// The table of contents as the grabber shows it: sessions, each with its tracks, their kinds
// and the sectors that hold their audio.
// Thread: any. Blocks while libcdio reads the table.
#include <cdio/cdio.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace audiolib::detail {

/// Below kTrackData: audio to list.
enum TrackKind : int {
  kTrackAudio = 0,
  kTrackAudioPreemphasis = 1,
  kTrackData = 2,     // mode 1
  kTrackDataXa = 3,   // mode 2 / CD-ROM XA / CD-i
};

struct TocTrack {
  int number = 0;       // the disc's track number
  TrackKind kind = kTrackAudio;
  int firstSector = 0;  // 0-based sector addresses (LSN), both included
  int lastSector = 0;
  std::int64_t lengthMs() const;
};

/// Sessions in disc order, each with its tracks in disc order.
using DiscToc = std::vector<std::vector<TocTrack>>;

/// The disc's table. Tracks go to sessions by `cueSessions` (an image's) when it is not empty,
/// else by the drive's start of the last session (a real multi-session disc then shows as its
/// first and its last session). On a real disc the last track before a new session ends
/// 11,400 sectors (lead-out, lead-in and pre-gap) before that session's first track. Empty when
/// the table cannot be read.
std::optional<DiscToc> readDiscToc(CdIo_t* cdio, const std::map<int, int>& cueSessions,
                                   bool image);

}  // namespace audiolib::detail
