/*
 * Keeps a chain of choices (drive, disc, session, track) and turns the last into an audio file on
 * a worker thread. Choosing a drive or reading a table first clears what hung on the old choice. A
 * grab works on its own copies of the track and settings and reports back through calls queued on
 * the object's thread, where grabState_ is set and cleared.
 */
#include "audiolib/audio_cd_grabber.h"

#include <filesystem>

#include "audiolib/audio_drives.h"
#include "audiolib/audio_encoder.h"
#include "audiolib/cd_drive.h"
#include "audiolib/disc_toc.h"
#include "audiolib/read_faults.h"
#include "audiolib/track_reader.h"

namespace audiolib {
using namespace detail;

namespace {

/// Hands the worker's reports to the grabber's thread as queued calls.
class QueuedObserver final : public GrabObserver {
 public:
  QueuedObserver(AudioCdGrabber& grabber, WorkerLink& link) : grabber_(grabber), link_(link) {}
  void progress(double percent) override {
    // The call captures the grabber's address and the value, not this observer, which lives on the
    // worker's stack and may be gone when the call runs.
    link_.post([g = &grabber_, percent] { emit g->operationProgress(percent); });
  }
  void retry(int attempt, int sector) override {
    link_.post([g = &grabber_, attempt, sector] { emit g->grabRetry(attempt, sector); });
  }
  bool stopRequested() const override { return link_.stopRequested(); }

 private:
  AudioCdGrabber& grabber_;  // reached only through the link's posts
  WorkerLink& link_;
};

/// One grab, on the worker: the track into `path`, which stays only when the grab is whole and
/// the grabber still waits for it.
bool grabInto(const std::string& path, const OutputFormat& format, OpenedDisc& disc,
              const TocTrack& track, const GrabSettings& settings, GrabObserver& observer) {
  std::string error;
  auto encoder = createEncoder(format, path, error);
  if (!encoder) return false;
  ReadFaults faults = ReadFaults::forDrive(disc.node());
  // finish() runs only after a complete read, since && stops at the first false.
  return readTrack(disc, faults, track.firstSector, track.lastSector, settings, *encoder,
                   observer) == GrabOutcome::Complete &&
         encoder->finish();
}

}  // namespace

AudioCdGrabber::AudioCdGrabber(QObject* parent) : QObject(parent) {}

AudioCdGrabber::~AudioCdGrabber() { closeGrabber(); }

void AudioCdGrabber::scanDrives() {
  if (grabState_ != 0) return;
  disc_.reset();
  sessions_.clear();
  selectedDrive_ = 0;
  drives_ = listAudioDrives();
}

int AudioCdGrabber::driveCount() const { return static_cast<int>(drives_.size()); }

bool AudioCdGrabber::selectDrive(int index) {
  if (grabState_ != 0 || index < 1 || index > driveCount()) return false;
  finishDisc();
  disc_.reset();
  selectedDrive_ = index;
  return true;
}

QString AudioCdGrabber::driveName() const {
  return selectedDrive_ > 0 ? drives_[static_cast<std::size_t>(selectedDrive_ - 1)].name : QString();
}

bool AudioCdGrabber::readToc() {
  if (grabState_ != 0 || selectedDrive_ == 0) return false;
  // The old table goes before the drive is opened, so a failed open or read leaves no sessions and
  // both selections at -1.
  finishDisc();
  disc_ = OpenedDisc::open(drives_[static_cast<std::size_t>(selectedDrive_ - 1)].node);
  if (!disc_) return false;
  auto toc = readDiscToc(disc_->cdio(), disc_->cueSessions(), disc_->isImage());
  if (!toc) {
    disc_.reset();
    return false;
  }
  sessions_ = std::move(*toc);
  return selectSession(0);
}

int AudioCdGrabber::sessionCount() const { return static_cast<int>(sessions_.size()); }

bool AudioCdGrabber::selectSession(int session) {
  if (session < 0 || session >= sessionCount()) return false;
  selectedSession_ = session;
  // Track 0 is set even for an empty session; selectedTocTrack() checks the upper bound and then
  // gives null.
  selectedTrack_ = 0;
  return true;
}

int AudioCdGrabber::trackCount() const {
  return selectedSession_ >= 0 ? static_cast<int>(sessions_[static_cast<std::size_t>(selectedSession_)].size())
                               : 0;
}

bool AudioCdGrabber::selectTrack(int track) {
  if (track < 0 || track >= trackCount()) return false;
  selectedTrack_ = track;
  return true;
}

// The pointer leads into sessions_ and dangles once the table is cleared or replaced, so use it at
// once or copy the track.
const TocTrack* AudioCdGrabber::selectedTocTrack() const {
  if (selectedSession_ < 0 || selectedTrack_ < 0 || selectedTrack_ >= trackCount()) return nullptr;
  return &sessions_[static_cast<std::size_t>(selectedSession_)][static_cast<std::size_t>(selectedTrack_)];
}

int AudioCdGrabber::trackKind() const {
  const TocTrack* track = selectedTocTrack();
  return track != nullptr ? track->kind : -1;
}

// The three length parts split one count: 245,678 ms gives 4 minutes, 245 % 60 = 5 seconds and a
// fraction of 678.
int AudioCdGrabber::trackMinutes() const {
  const TocTrack* track = selectedTocTrack();
  return track != nullptr ? static_cast<int>(track->lengthMs() / 60000) : 0;
}

int AudioCdGrabber::trackSeconds() const {
  const TocTrack* track = selectedTocTrack();
  return track != nullptr ? static_cast<int>(track->lengthMs() / 1000 % 60) : 0;
}

int AudioCdGrabber::trackFraction() const {
  const TocTrack* track = selectedTocTrack();
  return track != nullptr ? static_cast<int>(track->lengthMs() % 1000) : 0;
}

// Waits without asking the grab to stop, so it can block for the rest of a track; closeGrabber()
// asks first.
void AudioCdGrabber::finishDisc() {
  worker_.join();
  sessions_.clear();
  selectedSession_ = -1;
  selectedTrack_ = -1;
}

void AudioCdGrabber::closeGrabber() {
  stopGrab();
  finishDisc();
  disc_.reset();
  drives_.clear();
  selectedDrive_ = 0;
}

bool AudioCdGrabber::grabTrack(const QString& path, const OutputFormat& format) {
  if (grabState_ != 0) return false;
  const TocTrack* track = selectedTocTrack();
  if (track == nullptr || track->kind >= kTrackData || !disc_) {
    QMetaObject::invokeMethod(this, [this] { emit operationProgress(100.0); }, Qt::QueuedConnection);
    return false;
  }
  grabState_ = 1;
  // The shared pointer keeps the disc alive for the worker even if disc_ is reset, and settings
  // changed from here on apply to the next grab.
  worker_.start(*this, [this, path = path.toStdString(), format, disc = disc_, track = *track,
                        settings = settings_](WorkerLink& link) {
    QueuedObserver observer(*this, link);
    const bool grabbed = grabInto(path, format, *disc, track, settings, observer);
    // A whole file goes too when the grab was let go meanwhile. The encoder is already destroyed
    // here, and the error code keeps a failed removal from throwing.
    if (!grabbed || link.released()) {
      std::error_code ec;
      std::filesystem::remove(path, ec);
    }
    link.post([this] {
      // Joining and clearing the state come before the signal, so a slot on this last event can
      // start the next grab.
      worker_.join();
      grabState_ = 0;
      emit operationProgress(100.0);
    });
  });
  return true;
}

void AudioCdGrabber::stopGrab() { worker_.requestStop(); }

void AudioCdGrabber::abandonGrab() {
  worker_.letGo();
  grabState_ = 0;
}

}  // namespace audiolib
