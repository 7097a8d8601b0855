#pragma once
// The Rip Audio CD task: one disc per rip title, in list order, through the loader. Each disc
// is checked (a CD that is not empty), gets a new grabber bound to the chosen loader's burner
// and set up from the rip page (read mode, read attempts, error action, output format), has
// its chosen audio tracks listed in the ripped track list and grabbed one after another into
// "<CD title>-<track name>.<extension>" in the destination folder, and gives one result row;
// the loader then moves it on. Ends after the last title, on Stop (after the track being
// grabbed, which an event line says), at an empty tank, or on a loader error.
//
// A track is grabbed under a name of our own in the destination folder (rip_part_files.h) and
// takes its file name only when its grab brought data: a rip that fails keeps the file of an
// earlier rip. A rip first removes the part files that ended rips left in its folder.
//
// The CD title is cleaned of the characters that cannot stand in a file name, so every file
// stays inside the destination folder. Before each disc the chosen loader's burner is
// selected and the done code of the disc before is cleared. A grab that shows no sign of life
// for `limits.grab` is stopped and fails its track, and an event line says that the drive did
// not answer; one given up without Stop ends the task as a device error, and one that does not
// end within `limits.settle` of being stopped is abandoned, so that the task ends whatever the
// drive does. After Stop both waits together take at most `limits.grabAfterStop`.
//
// Thread: UI; returns when the task has ended; pumps events throughout and blocks on every
// loader command and while the grabber reads a disc's table of contents.
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "audio/tasks/task_host.h"
#include "audiolib/audio_cd_grabber.h"

namespace audio {

using GrabberFactory = std::function<std::unique_ptr<audiolib::AudioCdGrabber>()>;

struct RipLimits {
  /// How long a grab may go without a progress or retry event before it is given up: a
  /// careful rip of a long track from a slow disc may take hours, a stalled one never ends.
  std::chrono::milliseconds grab = std::chrono::minutes(30);
  /// Once Stop was pressed, the longest the user waits for a grab that shows no sign of life:
  /// the first half for a sign (the track then goes on to its end), the second for the grab,
  /// then told to stop, to end before it is abandoned.
  std::chrono::milliseconds grabAfterStop = std::chrono::seconds(10);
  /// How long a grab that was told to stop may take to end before it is abandoned.
  std::chrono::milliseconds settle = std::chrono::minutes(2);
};

/// The grabber settings and output format of the rip page's options, with the extension of
/// the ripped files; nullopt when an option has no value in its table (the disc then cannot
/// be ripped). A format position outside 0 to 3 keeps `format` and `extension` unset.
struct GrabberSetup {
  audiolib::GrabSettings settings;
  std::optional<audiolib::OutputFormat> format;
  QString extension;
};
std::optional<GrabberSetup> doSetupGrabber(const RipOptions& options);

/// The file name of a ripped track: the CD title without the characters that cannot stand in
/// a file name, "-", the track name, "." and the extension.
QString RippedFileName(const QString& cdTitle, const QString& trackName, const QString& extension);

void doRipAudioCD(TunemateHost& host,
                  const GrabberFactory& makeGrabber = [] {
                    return std::make_unique<audiolib::AudioCdGrabber>();
                  },
                  const RipLimits& limits = {});

}  // namespace audio
