#pragma once
// Reading one track's sectors and handing its audio to an encoder: the work of one grab, run
// on the grabber's worker thread.
//
// Every read of the drive goes through one guard: a read that fails is repeated sector by
// sector, each unreadable sector up to the retry count (each repetition reported), and a
// sector that stays unreadable is given up as the error action says. Paranoia, in the modes
// that use it, sits above the guard and so never sees a read error.
#include "audiolib/audio_encoder.h"
#include "audiolib/grab_settings.h"

namespace audiolib::detail {

class OpenedDisc;
class ReadFaults;

/// Called on the reading thread.
class GrabObserver {
 public:
  virtual ~GrabObserver() = default;
  /// Whole percents below 100 as they are passed.
  virtual void progress(double percent) = 0;
  /// Retry `attempt` (1 ..) of `sector` is about to be read.
  virtual void retry(int attempt, int sector) = 0;
  virtual bool stopRequested() const = 0;
};

enum class GrabOutcome { Complete, Failed, Stopped };

/// Reads sectors `first` to `last` of the disc and writes their audio through `encoder`
/// (not finished here). Blocks until the track is read, a sector is given up under
/// ErrorAction::Stop (Failed), a read fails outright (Failed), or a stop is requested.
GrabOutcome readTrack(OpenedDisc& disc, ReadFaults& faults, int first, int last,
                      const GrabSettings& settings, AudioEncoder& encoder, GrabObserver& observer);

}  // namespace audiolib::detail
