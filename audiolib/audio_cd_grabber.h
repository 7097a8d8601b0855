#pragma once
// The audio-CD grabber: lists the drives, reads the table of contents of the disc in the
// selected drive, and grabs one track at a time into an audio file of an output format.
//
// Drives: every optical drive under the system root, named "D:", "E:", ... in sr order, the
// same text as the suite's drive list. A simulated drive (a regular-file node) holds an audio
// CD when a CUE sheet lies beside its node (see cd_drive.h); its unreadable sectors can be
// declared beside it too (see read_faults.h).
//
// Thread: the object lives on the user-interface thread and every method is called there.
// Blocking: readToc() blocks while the drive reads the disc's table; grabTrack() returns at
// once and the grab runs on a worker thread of the object.
// Events: operationProgress and grabRetry are emitted on the object's thread, through queued
// calls from the worker, so they arrive while that thread runs its event loop. Every
// grabTrack() that is not refused as busy ends with exactly one operationProgress(100.0), the
// grab's last event, whether the track was grabbed, failed, or was stopped; grabState() is 0
// from that event on. Retries come before it, each as grabRetry(retry number from 1, sector).
// Outcome: a grabbed track is a complete file; a failed or stopped grab leaves no file.
// Failures: calls that cannot be carried out return false (or 0) and change nothing.
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "audiolib/audio_file.h"
#include "audiolib/component_worker.h"
#include "audiolib/grab_settings.h"

namespace audiolib {
namespace detail {
struct AudioDrive;
class OpenedDisc;
struct TocTrack;
}  // namespace detail

class AudioCdGrabber : public QObject {
  Q_OBJECT

 public:
  explicit AudioCdGrabber(QObject* parent = nullptr);
  /// Stops a running grab and waits for it.
  ~AudioCdGrabber() override;

  // Drives.
  /// Reads the drive list anew; no drive is selected afterwards.
  void scanDrives();
  int driveCount() const;
  /// `index` 1 .. driveCount(). Closes the disc of the drive selected before. False when the
  /// index is outside the list or a grab runs.
  bool selectDrive(int index);
  /// "D:" for the selected drive; empty when none is selected.
  QString driveName() const;

  // The disc in the selected drive.
  /// Reads the table of contents. False when no drive is selected, a grab runs, the tray is
  /// empty or the disc has no readable table; then the disc has no sessions.
  bool readToc();
  int sessionCount() const;
  /// `session` 0-based; selects its first track. False outside the disc's sessions.
  bool selectSession(int session);
  /// Tracks of the selected session (0 without a table).
  int trackCount() const;
  /// `track` 0-based within the selected session. False outside it.
  bool selectTrack(int track);
  /// The selected track's kind: 0 audio, 1 audio with pre-emphasis, 2 data (mode 1),
  /// 3 data (mode 2 / XA). Below 2 is audio. -1 when no track is selected.
  int trackKind() const;
  /// The selected track's length as whole minutes, the seconds after them and the
  /// milliseconds after those (0 when no track is selected).
  int trackMinutes() const;
  int trackSeconds() const;
  int trackFraction() const;
  /// Done with the disc: waits for a running grab and forgets the table (a new readToc()
  /// reads it again).
  void finishDisc();
  /// Stops a running grab, waits for it and releases the drive and the disc.
  void closeGrabber();

  // Reading.
  void setReadMode(ReadMode mode) { settings_.readMode = mode; }
  ReadMode readMode() const { return settings_.readMode; }
  /// Further reads of a sector after a failed one, 0 or more (a negative count reads as 0).
  void setRetryCount(int count) { settings_.retryCount = count < 0 ? 0 : count; }
  int retryCount() const { return settings_.retryCount; }
  void setErrorAction(ErrorAction action) { settings_.errorAction = action; }
  ErrorAction errorAction() const { return settings_.errorAction; }

  /// Starts grabbing the selected audio track into `path` (replaced) in `format` and returns
  /// at once. False, with no event, while a grab runs; false, with the closing
  /// operationProgress(100.0), when no audio track is selected.
  bool grabTrack(const QString& path, const OutputFormat& format);
  /// 1 from grabTrack() until the grab's last event, 0 otherwise.
  int grabState() const { return grabState_; }
  /// Asks a running grab to stop; it ends soon after with its last event and leaves no file.
  void stopGrab();
  /// Gives up a grab that does not end (a drive that ignores the stop): it is no longer waited
  /// for, raises no further event, and grabState() reads 0 at once. Its worker ends on its own
  /// whenever the drive lets it, and leaves no file.
  void abandonGrab();

 signals:
  /// Percent of the track grabbed; 100 is the grab's last event.
  void operationProgress(double percent);
  /// A read of `sector` failed and is tried again for the `retry`-th time.
  void grabRetry(int retry, int sector);

 private:
  const detail::TocTrack* selectedTocTrack() const;

  std::vector<detail::AudioDrive> drives_;
  int selectedDrive_ = 0;  // 1-based, 0 none
  std::shared_ptr<detail::OpenedDisc> disc_;  // shared with a running grab
  std::vector<std::vector<detail::TocTrack>> sessions_;
  int selectedSession_ = -1;
  int selectedTrack_ = -1;
  GrabSettings settings_;
  int grabState_ = 0;
  detail::ComponentWorker worker_;
};

}  // namespace audiolib
