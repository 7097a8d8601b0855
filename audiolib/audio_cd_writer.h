#pragma once
// The audio-CD writer: a list of drives, the tracks of one disc (audio files of any format the
// decoder reads: WAV, MP3, WMA, Ogg Vorbis), the write settings, and an asynchronous write.
//
// Drives: every optical drive under the system root, named "D:", "E:", ... in sr order, the
// same text as the suite's drive list.
//
// Thread: the object lives on the user-interface thread and every method is called there.
// Blocking: addTrack() opens and decodes the start of the file; setWriteSpeed() asks the drive;
// startWrite() returns at once and the write runs on a worker thread of the object.
// Events: errorEx and operationProgress are emitted on the object's thread. A call that is
// refused (a bad device index, a file that does not decode, a write that cannot start) emits
// errorEx before it returns. During a write the events arrive through queued calls while that
// thread runs its event loop, and writerState(), writePhase(), phaseText() and currentTrack()
// read, inside each event, what they were when the event was raised. A write runs in state
// kWriterWriting (phases 0 analysing, 1 reading, 2 writing, 3 closing a track), then
// kWriterClosing while the disc or session is closed, and ends:
//  - written: with operationProgress(100) in state kWriterClosing, always;
//  - failed: with one errorEx of a failure code;
//  - aborted: with errorEx(kWriterAborted);
// and writerState() reads kWriterIdle from right after that last event on. Warnings
// (errorEx(kWriterWarning)) may come at any time and end nothing.
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "audiolib/cd_audio.h"
#include "audiolib/component_worker.h"
#include "audiolib/write_backend.h"

namespace audiolib {
namespace detail {
struct AudioDrive;
}

/// Sectors of CD audio in a second.
inline constexpr int kCdSectorsPerSecond = detail::kSectorsPerSecond;

/// What a standard blank 80-minute CD-R holds: 359,848 sectors (79:57.98), of which the
/// two-second pause before the first track takes 150.
inline constexpr std::int64_t kCd80Sectors = 359'848;

/// The sectors (2,352 bytes, a CD's blocks) that tracks lasting `trackMs` each take
/// written with `method`: each track's length in whole sectors, at least four seconds, after the
/// two-second pause before the first track and, written track at once, before every other.
/// 0 for no track.
std::int64_t audioCdSectors(const std::vector<std::int64_t>& trackMs, WriteMethod method);

class AudioCdWriter : public QObject {
  Q_OBJECT

 public:
  /// Reads the drive list; no drive is selected.
  explicit AudioCdWriter(std::unique_ptr<WriteBackend> backend = makeAudioCdBackend(),
                         QObject* parent = nullptr);
  /// Aborts a running write and waits for it.
  ~AudioCdWriter() override;

  /// Reads the drive list anew; the selection stays when its drive is still there.
  void refreshDevices();
  int deviceCount() const;
  /// `index` 1 .. deviceCount(); errorEx(kWriterNoDevice) outside it.
  bool selectDevice(int index);
  /// "D:" for the selected drive; empty when none is selected.
  QString deviceName() const;

  /// Forgets the tracks added so far.
  void clearTracks();
  /// Appends an audio file (full path) as the next track. A file that does not decode is
  /// refused with errorEx(kWriterBadTrack) before the call returns.
  bool addTrack(const QString& path);
  int trackCount() const { return static_cast<int>(tracks_.size()); }
  /// The sectors the tracks added so far take with the write method set (audioCdSectors).
  std::int64_t sectorsNeeded() const { return audioCdSectors(trackMs_, method_); }

  void setFinalizeDisc(bool finalize) { finalize_ = finalize; }
  bool finalizeDisc() const { return finalize_; }
  void setWriteMethod(WriteMethod method) { method_ = method; }
  WriteMethod writeMethod() const { return method_; }
  /// Asks for a speed (times the 1x audio speed; 0 the fastest). writeSpeed() then reads the
  /// speed the selected drive will use with the disc in it.
  void setWriteSpeed(int factor);
  int writeSpeed() const { return speed_; }

  /// Starts writing the tracks on the selected drive and returns at once. False, with
  /// errorEx, when no drive is selected, there is no track or a write runs.
  bool startWrite();
  int writerState() const { return current_.state; }
  int writePhase() const { return current_.phase; }
  QString phaseText() const { return current_.phaseText; }
  int currentTrack() const { return current_.track; }
  /// Asks a running write to stop; it ends with errorEx(kWriterAborted).
  void abortWrite();
  /// Gives up a write that does not end (a drive that ignores the abort): it is no longer
  /// waited for, raises no further event, and writerState() reads kWriterIdle at once. Its
  /// worker ends on its own whenever the back end returns.
  void abandonWrite();
  /// Aborts a running write, waits for it and releases the drive list and the tracks.
  void closeWriter();

 signals:
  void errorEx(int errCode, const QString& errDescr);
  void operationProgress(int percent);

 private:
  class Sink;
  void deliverReport(const WriteReport& report);
  void deliverError(int code, const QString& text);
  void finishWrite(WriteResult result);

  std::shared_ptr<WriteBackend> backend_;  // shared with a running write
  std::vector<detail::AudioDrive> drives_;
  int selected_ = 0;  // 1-based, 0 none
  std::vector<QString> tracks_;
  std::vector<std::int64_t> trackMs_;  // the length of each track, as its file measured
  bool finalize_ = false;
  WriteMethod method_ = WriteMethod::TrackAtOnce;
  int speed_ = 0;
  WriteReport current_{kWriterIdle, kPhaseAnalysing, {}, 0, 0};
  bool closedAt100_ = false;     // the write's closing event of 100 % was delivered
  bool failureReported_ = false;
  detail::ComponentWorker worker_;
};

}  // namespace audiolib
