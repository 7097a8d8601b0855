#pragma once
// The Burn Audio CD task: every burn title written onto one blank CD-R or CD-RW per copy,
// through the loader (copy 1 of every title, then copy 2, ...). Each disc is checked (a CD-R
// or CD-RW, empty), gets a new audio-CD writer bound to the chosen loader's burner, its
// title's track files (a file that is gone, is no regular file or cannot be read fails the
// disc and is named in the event list), the page's write method, Finalize and speed, and is
// written; one result row follows, and the loader moves the disc on (failed ones to the
// reject position when bad discs are separated). Ends after the total of discs, on Stop (a
// running write is aborted), at an empty tank, or on a loader error.
//
// Before each disc the chosen loader's burner is selected and the done code of the disc
// before is cleared. A write that reports no end within `limits.write`, or a writer that does
// not come back to idle within `limits.settle` of being told to stop, fails its disc and ends
// the task as a device error; such a writer is abandoned, so that the task ends whatever the
// drive does.
//
// The writer's events arrive while the engine waits: an error other than a warning marks the
// write failed; progress shows the phase in the progress caption, the first closing report
// lowers the loader arm to the good-disc position, and the closing report of 100 % ends the
// write as written.
//
// Thread: UI; returns when the task has ended; pumps events throughout and blocks on every
// loader command.
#include <chrono>
#include <functional>
#include <memory>

#include "audio/tasks/task_host.h"
#include "audiolib/audio_cd_writer.h"

namespace audio {

using WriterFactory = std::function<std::unique_ptr<audiolib::AudioCdWriter>()>;

struct BurnLimits {
  std::chrono::milliseconds write = std::chrono::minutes(60);
  std::chrono::milliseconds settle = std::chrono::minutes(2);
};

/// The writer of the burners, real or simulated.
std::unique_ptr<audiolib::AudioCdWriter> MakeAudioCdWriter();

void doBurnAudioCD(TunemateHost& host, const WriterFactory& makeWriter = MakeAudioCdWriter,
                   const BurnLimits& limits = {});

}  // namespace audio
