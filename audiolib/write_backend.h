#pragma once
// What the audio-CD writer hands the actual writing to: the seam between the writer's state
// machine (AudioCdWriter) and the burning library. The programs use the back end of the drive:
// libburn on a real burner, the CUE sheet + BIN writer on a simulated drive (libburn writes no
// audio to a pseudo-drive); tests may put a scripted one in its place.
#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

namespace audiolib {

enum class WriteMethod { TrackAtOnce = 0, SessionAtOnce = 1, DiscAtOnce = 2 };

/// WriterState values.
enum WriterStateCode : int { kWriterIdle = 0, kWriterWriting = 11, kWriterClosing = 12 };
/// WritePhase values while the state is kWriterWriting.
enum WritePhaseCode : int {
  kPhaseAnalysing = 0,     // the track files are opened and measured
  kPhaseReading = 1,       // the tracks are decoded into the write cache
  kPhaseWriting = 2,
  kPhaseClosingTrack = 3,
};

/// Error codes of the writer's errorEx event. The two warnings do not end a write.
enum WriterErrorCode : int {
  kWriterAborted = -101,        // warning: the write was aborted on request
  kWriterNoDevice = -102,       // no such drive in the list, or none selected
  kWriterBusy = -103,           // a write is running
  kWriterWarning = -104,        // warning: the write goes on (text says why)
  kWriterBadTrack = -105,       // the file is not audio that can be decoded
  kWriterNoTracks = -106,       // writing without a track
  kWriterDriveFailed = -107,    // the drive could not be opened or used
  kWriterMediumRefused = -108,  // no blank recordable CD (or, as the drive judged, no room)
  kWriterWriteFailed = -109,    // the drive or the library failed while writing
  kWriterNoRoom = -110,         // the tracks do not fit on the disc
};

/// Whether an error code is one of the warnings that leave a write running.
constexpr bool isWriterWarning(int code) { return code == kWriterAborted || code == kWriterWarning; }

/// Everything one write needs.
struct WriteJob {
  std::filesystem::path driveNode;
  std::vector<QString> tracks;  // audio files, in disc order
  WriteMethod method = WriteMethod::TrackAtOnce;
  bool finalize = false;
  int speedFactor = 0;          // times 1x audio speed; 0 the drive's fastest
};

/// The writer's state at one moment of a write, as the properties show it during the event.
struct WriteReport {
  int state = kWriterWriting;
  int phase = kPhaseAnalysing;
  QString phaseText;   // the file being worked on
  int track = 0;       // 0-based track being written or closed
  int percent = 0;     // of the current state
  bool operator==(const WriteReport&) const = default;
};

/// Receives a backend's reports. Called on the writer's worker thread.
class WriteSink {
 public:
  virtual ~WriteSink() = default;
  virtual void report(const WriteReport& report) = 0;
  /// A failure (then write() returns kFailed) or a warning (kWriterWarning, the write goes on).
  virtual void error(int code, const QString& text) = 0;
  virtual bool abortRequested() const = 0;
};

enum class WriteResult { Written, Failed, Aborted };

class WriteBackend {
 public:
  virtual ~WriteBackend() = default;
  /// The speed factor the drive at `node` would write at when asked for `factor`; `factor`
  /// itself when the drive cannot tell. Thread: the writer's. Blocks briefly on a real drive.
  virtual int speedFor(const std::filesystem::path& node, int factor) = 0;
  /// Writes the job, reporting through `sink` as it goes, and polls sink.abortRequested().
  /// Thread: the writer's worker. Blocks until the write has ended.
  virtual WriteResult write(const WriteJob& job, WriteSink& sink) = 0;
};

/// Writes real audio CDs through libburn.
std::unique_ptr<WriteBackend> makeLibburnBackend();
/// Writes the audio CD of a simulated drive as the node's raw sectors and its CUE sheet beside
/// it (platform::cueSheetPath), the form in which the grabber reads a simulated audio CD, and
/// declares the medium closed (finalised) or appendable.
std::unique_ptr<WriteBackend> makeSimulatedDriveBackend();
/// Each job to the back end of its drive: the simulated one for a simulated drive, else
/// libburn.
std::unique_ptr<WriteBackend> makeAudioCdBackend();

}  // namespace audiolib
