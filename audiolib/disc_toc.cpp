/*
 * Turns the table that libcdio reads into sessions of tracks. A first pass collects tracks with
 * their session number and sector range. A second pass groups neighbours of equal number and
 * shortens the track before a session change, which it can only do once the following track is
 * known.
 */
#include "audiolib/disc_toc.h"

#include "audiolib/cd_audio.h"

namespace audiolib::detail {
namespace {

/// Lead-out of a session, lead-in and pre-gap of the next one.
constexpr int kSessionGapSectors = 6750 + 4500 + 150;

TrackKind kindOf(CdIo_t* cdio, track_t track) {
  switch (cdio_get_track_format(cdio, track)) {
    case TRACK_FORMAT_AUDIO:
      return cdio_get_track_preemphasis(cdio, track) == CDIO_TRACK_FLAG_TRUE
                 ? kTrackAudioPreemphasis
                 : kTrackAudio;
    case TRACK_FORMAT_DATA: return kTrackData;
    default: return kTrackDataXa;
  }
}

}  // namespace

std::int64_t TocTrack::lengthMs() const {
  // Both end sectors belong to the track, hence the + 1: sectors 0 to 74 are 75 sectors, which is
  // 1,000 ms. The cast comes before the multiplication to keep the product in 64 bits.
  return static_cast<std::int64_t>(lastSector - firstSector + 1) * 1000 / kSectorsPerSecond;
}

std::optional<DiscToc> readDiscToc(CdIo_t* cdio, const std::map<int, int>& cueSessions,
                                   bool image) {
  const track_t first = cdio_get_first_track_num(cdio);
  const track_t count = cdio_get_num_tracks(cdio);
  if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) return std::nullopt;
  lsn_t lastSessionStart = 0;
  // A failed query counts as a single session, since the start 0 never passes the test below.
  if (cueSessions.empty() && cdio_get_last_session(cdio, &lastSessionStart) != DRIVER_OP_SUCCESS)
    lastSessionStart = 0;

  std::vector<std::pair<int, TocTrack>> tracks;  // session number, track
  for (track_t t = first; t < first + count; ++t) {
    TocTrack track;
    track.number = t;
    track.kind = kindOf(cdio, t);
    track.firstSector = cdio_get_track_lsn(cdio, t);
    track.lastSector = cdio_get_track_last_lsn(cdio, t);
    if (track.firstSector == CDIO_INVALID_LSN || track.lastSector < track.firstSector)
      return std::nullopt;
    int session = 1;
    if (const auto it = cueSessions.find(t); it != cueSessions.end())
      session = it->second;
    else if (lastSessionStart > 0 && track.firstSector >= lastSessionStart)
      session = 2;
    tracks.emplace_back(session, track);
  }

  DiscToc toc;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    auto& [session, track] = tracks[i];
    const bool sessionEnds = i + 1 < tracks.size() && tracks[i + 1].first != session;
    // A track from 0 to 20,000 then ends at 8,600. One shorter than the gap keeps its end, so
    // lastSector never falls below firstSector.
    if (sessionEnds && !image &&
        track.lastSector - kSessionGapSectors >= track.firstSector)
      track.lastSector -= kSessionGapSectors;
    // The empty test comes first and keeps tracks[i - 1] from being read at i = 0.
    if (toc.empty() || session != tracks[i - 1].first) toc.emplace_back();
    toc.back().push_back(track);
  }
  return toc;
}

}  // namespace audiolib::detail
