/*
 * Collects one length per track in milliseconds, has the audio library turn them into sectors for
 * the write method, and converts what exceeds the disc into seconds.
 */
#include "audio/tasks/title_sectors.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "audio/tasks/title_lists.h"
#include "audiolib/audio_cd_writer.h"
#include "audiolib/audio_file.h"
#include "framework/file_helpers.h"

namespace audio {

int SecondsBeyondCd80(const QString& trackEntryList, audiolib::WriteMethod method) {
  std::vector<std::int64_t> lengthsMs;
  audiolib::AudioFile file;
  for (const TrackEntry& track : ParseTrackEntryList(trackEntryList)) {
    // A pipe would hold the reader until something writes into it.
    const bool measured = framework::IsRegularFile(track.path) && file.openFile(track.path);
    // Widened before multiplying: the limit of 10,000,000 seconds is 10,000,000,000 ms, too many
    // for a 32-bit int.
    lengthsMs.push_back(measured ? file.fileInfo().durationMs
                                 : std::int64_t{SecondsOf(track.seconds)} * 1000);
    file.closeFile();
  }
  const std::int64_t beyond = audiolib::audioCdSectors(lengthsMs, method) - audiolib::kCd80Sectors;
  if (beyond <= 0) return 0;
  // Rounds up, so a single sector too many already counts as one second.
  const std::int64_t seconds =
      (beyond + audiolib::kCdSectorsPerSecond - 1) / audiolib::kCdSectorsPerSecond;
  return static_cast<int>(std::min<std::int64_t>(seconds, std::numeric_limits<int>::max()));
}

}  // namespace audio
