/*
 * Collects tracks and settings, hands a snapshot of them to a backend on a worker thread, and
 * turns the backend's reports and result into signals. Reports and errors pass through Sink as
 * queued calls to deliverReport() and deliverError(), and the result follows them to
 * finishWrite(). Two flags record what the backend has already announced, so that finishWrite()
 * adds a closing event only where it is missing.
 */
#include "audiolib/audio_cd_writer.h"

#include <algorithm>
#include <numeric>

#include "audiolib/audio_decoder.h"
#include "audiolib/cd_audio.h"
#include "audiolib/audio_drives.h"

namespace audiolib {
using namespace detail;

/// Hands the backend's reports to the writer's thread as queued calls.
class AudioCdWriter::Sink final : public WriteSink {
 public:
  Sink(AudioCdWriter& writer, WorkerLink& link) : writer_(writer), link_(link) {}
  void report(const WriteReport& report) override {
    link_.post([w = &writer_, report] { w->deliverReport(report); });
  }
  void error(int code, const QString& text) override {
    link_.post([w = &writer_, code, text] { w->deliverError(code, text); });
  }
  bool abortRequested() const override { return link_.stopRequested(); }

 private:
  AudioCdWriter& writer_;  // reached only through the link's posts
  WorkerLink& link_;
};

namespace {

constexpr std::int64_t kPauseSectors = 2 * kSectorsPerSecond;
// Far beyond any disc (some 35 years), so that what a file claims cannot overflow the sum.
constexpr std::int64_t kLongestCountedMs = std::int64_t{1} << 40;

}  // namespace

std::int64_t audioCdSectors(const std::vector<std::int64_t>& trackMs, WriteMethod method) {
  if (trackMs.empty()) return 0;
  const auto pauses =
      static_cast<std::int64_t>(method == WriteMethod::TrackAtOnce ? trackMs.size() : 1);
  const auto addTrack = [](std::int64_t sectors, std::int64_t ms) {
    const std::int64_t counted = std::clamp<std::int64_t>(ms, 0, kLongestCountedMs);
    // Adding 999 rounds up to whole sectors: at 75 a second, 1,001 ms is 75,075 thousandths and
    // counts as 76, before the minimum track length applies.
    return sectors + std::max((counted * kSectorsPerSecond + 999) / 1000, kMinimumTrackSectors);
  };
  // The sum starts with the pauses: two tracks of 10 seconds take 300 + 750 + 750 = 1,800 sectors
  // track at once, and 150 + 1,500 = 1,650 otherwise.
  return std::accumulate(trackMs.begin(), trackMs.end(), pauses * kPauseSectors, addTrack);
}

AudioCdWriter::AudioCdWriter(std::unique_ptr<WriteBackend> backend, QObject* parent)
    : QObject(parent), backend_(std::move(backend)), drives_(listAudioDrives()) {}

AudioCdWriter::~AudioCdWriter() { abortWrite(); }

void AudioCdWriter::refreshDevices() {
  // The name is taken before the list is replaced, because the same index may mean another drive
  // afterwards.
  const QString selectedName = deviceName();
  drives_ = listAudioDrives();
  selected_ = 0;
  for (std::size_t i = 0; i < drives_.size(); ++i)
    if (drives_[i].name == selectedName) selected_ = static_cast<int>(i) + 1;
}

int AudioCdWriter::deviceCount() const { return static_cast<int>(drives_.size()); }

bool AudioCdWriter::selectDevice(int index) {
  if (index < 1 || index > deviceCount()) {
    emit errorEx(kWriterNoDevice, QString("There is no drive %1.").arg(index));
    return false;
  }
  selected_ = index;
  return true;
}

QString AudioCdWriter::deviceName() const {
  return selected_ > 0 ? drives_[static_cast<std::size_t>(selected_ - 1)].name : QString();
}

void AudioCdWriter::clearTracks() {
  tracks_.clear();
  trackMs_.clear();
}

bool AudioCdWriter::addTrack(const QString& path) {
  // Opening decodes a first frame and needs a length above zero, so a file with an audio header
  // but no usable audio is refused too.
  const std::unique_ptr<AudioDecoder> decoder = AudioDecoder::open(path.toStdString());
  if (!decoder) {
    emit errorEx(kWriterBadTrack, QString("The file %1 is not audio that can be read.").arg(path));
    return false;
  }
  tracks_.push_back(path);
  trackMs_.push_back(decoder->durationMs());
  return true;
}

// With no drive selected, or a factor of 0 or less, the factor is stored as given and the backend
// is not asked.
void AudioCdWriter::setWriteSpeed(int factor) {
  speed_ = selected_ > 0 && factor > 0
               ? backend_->speedFor(drives_[static_cast<std::size_t>(selected_ - 1)].node, factor)
               : factor;
}

bool AudioCdWriter::startWrite() {
  if (current_.state != kWriterIdle) {
    emit errorEx(kWriterBusy, "A write is running.");
    return false;
  }
  if (selected_ == 0) {
    emit errorEx(kWriterNoDevice, "No drive is selected.");
    return false;
  }
  if (tracks_.empty()) {
    emit errorEx(kWriterNoTracks, "There is no track to write.");
    return false;
  }
  current_ = WriteReport{};
  // Both flags belong to one write; left over from the last one, they would suppress this one's
  // closing event.
  closedAt100_ = false;
  failureReported_ = false;
  WriteJob job{drives_[static_cast<std::size_t>(selected_ - 1)].node, tracks_, method_, finalize_,
               speed_};
  // The job holds copies, so later changes to tracks or settings do not reach this write, and the
  // shared backend outlives an abandoned one.
  worker_.start(*this, [this, backend = backend_, job = std::move(job)](WorkerLink& link) {
    Sink sink(*this, link);
    const WriteResult result = backend->write(job, sink);
    link.post([this, result] { finishWrite(result); });
  });
  return true;
}

void AudioCdWriter::abortWrite() { worker_.requestStop(); }

void AudioCdWriter::abandonWrite() {
  worker_.letGo();
  // Reset by hand, since finishWrite() is not going to do it for a write that was let go.
  current_ = WriteReport{kWriterIdle, kPhaseAnalysing, {}, 0, 0};
}

void AudioCdWriter::closeWriter() {
  abortWrite();
  worker_.join();
  drives_.clear();
  selected_ = 0;
  tracks_.clear();
}

void AudioCdWriter::deliverReport(const WriteReport& report) {
  // Stored before the signal, so that slots calling the getters read the state this event
  // describes.
  current_ = report;
  if (report.state == kWriterClosing && report.percent == 100) closedAt100_ = true;
  emit operationProgress(report.percent);
}

void AudioCdWriter::deliverError(int code, const QString& text) {
  // A warning must not count as the failure event, or a write that then fails would end without
  // one.
  if (!isWriterWarning(code)) failureReported_ = true;
  emit errorEx(code, text);
}

void AudioCdWriter::finishWrite(WriteResult result) {
  worker_.join();
  switch (result) {
    case WriteResult::Written:
      // If the last closing report said 97, a report of 100 with the same phase, text and track is
      // added here.
      if (!closedAt100_) deliverReport(WriteReport{kWriterClosing, current_.phase, current_.phaseText,
                                                   current_.track, 100});
      break;
    case WriteResult::Failed:
      if (!failureReported_) deliverError(kWriterWriteFailed, "The write failed.");
      break;
    case WriteResult::Aborted:
      deliverError(kWriterAborted, "The write was aborted.");
      break;
  }
  // Cleared only after the last event, so a startWrite() called from a slot on the closing 100 is
  // still refused as busy.
  current_ = WriteReport{kWriterIdle, kPhaseAnalysing, {}, 0, 0};
}

}  // namespace audiolib
