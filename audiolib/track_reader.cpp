#include "audiolib/track_reader.h"

#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "audiolib/cd_audio.h"
#include "audiolib/cd_drive.h"
#include "audiolib/read_faults.h"

namespace audiolib::detail {
namespace {

using DriveRead = long (*)(cdrom_drive_t*, void*, lsn_t, long);

/// Sectors per read in Fast mode.
constexpr long kFastChunkSectors = 26;
/// Paranoia's own re-reads of a sector whose overlaps do not match (its tool's default).
constexpr int kParanoiaRetries = 20;

/// The read guard of one grab (see the header).
struct ReadGuard {
  cdrom_drive_t* drive = nullptr;
  DriveRead driveRead = nullptr;  // the drive's own read, below the guard
  ReadFaults* faults = nullptr;
  const GrabSettings* settings = nullptr;
  GrabObserver* observer = nullptr;
  int first = 0, last = 0;        // the track: sectors outside it are read but never retried
  std::set<int> givenUp;          // read as silence from now on, as a drive would keep failing
  std::set<int> cut;
  bool failed = false;            // a sector was given up under ErrorAction::Stop

  bool deviceRead(void* buffer, lsn_t start, long count) {
    takeTheDrivesTime(start, count);
    return !faults->readFails(start, count) && driveRead(drive, buffer, start, count) == count;
  }

  // A slow or hung simulated drive: its reads take their time, do not come back before the
  // grab is stopped, or do not come back at all while it hangs. A slow read's time is counted
  // on the clock, so that a busy machine's late wake-ups do not add up over its steps.
  void takeTheDrivesTime(lsn_t start, long count) {
    constexpr auto kStep = std::chrono::milliseconds(5);
    const auto slowUntil =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(faults->readPauseMs());
    while (faults->hangs(start, count) ||
           ((faults->stalls(start, count) || std::chrono::steady_clock::now() < slowUntil) &&
            !observer->stopRequested()))
      std::this_thread::sleep_for(kStep);
  }

  void readSector(std::uint8_t* buffer, lsn_t sector) {
    if (givenUp.count(sector) == 0) {
      if (deviceRead(buffer, sector, 1)) return;
      const bool ours = sector >= first && sector <= last;
      for (int attempt = 1; ours && attempt <= settings->retryCount; ++attempt) {
        if (observer->stopRequested()) break;
        observer->retry(attempt, sector);
        if (deviceRead(buffer, sector, 1)) return;
      }
      giveUp(sector, ours);
    }
    std::memset(buffer, 0, kSectorBytes);
  }

  void giveUp(int sector, bool ours) {
    givenUp.insert(sector);
    if (!ours) return;
    switch (settings->errorAction) {
      case ErrorAction::Stop: failed = true; break;
      case ErrorAction::Silence: break;
      case ErrorAction::Cut: cut.insert(sector); break;
    }
  }

  long read(void* buffer, lsn_t start, long count) {
    // Paranoia reads without a buffer to move the drive past its cache.
    std::vector<std::uint8_t> discarded;
    if (buffer == nullptr) discarded.resize(static_cast<std::size_t>(count) * kSectorBytes);
    auto* bytes = buffer != nullptr ? static_cast<std::uint8_t*>(buffer) : discarded.data();
    const bool touchesGivenUp = givenUp.lower_bound(start) != givenUp.lower_bound(start + count);
    if (failed) {
      std::memset(bytes, 0, static_cast<std::size_t>(count) * kSectorBytes);
    } else if (touchesGivenUp || !deviceRead(bytes, start, count)) {
      for (long i = 0; i < count; ++i)
        readSector(bytes + i * kSectorBytes, static_cast<lsn_t>(start + i));
    }
    return count;
  }
};

/// The guard of the grab running on this thread; the drive's read function has no room for one.
thread_local ReadGuard* tGuard = nullptr;

long guardedRead(cdrom_drive_t*, void* buffer, lsn_t start, long count) {
  return tGuard->read(buffer, start, count);
}

struct CloseCdda {
  void operator()(cdrom_drive_t* drive) const { cdio_cddap_close_no_free_cdio(drive); }
};
struct FreeParanoia { void operator()(cdrom_paranoia_t* p) const { cdio_paranoia_free(p); } };
using CddaPtr = std::unique_ptr<cdrom_drive_t, CloseCdda>;
using ParanoiaPtr = std::unique_ptr<cdrom_paranoia_t, FreeParanoia>;

int paranoiaMode(ReadMode mode) {
  switch (mode) {
    case ReadMode::Synch: return PARANOIA_MODE_OVERLAP;
    case ReadMode::Secure: return PARANOIA_MODE_OVERLAP | PARANOIA_MODE_VERIFY;
    case ReadMode::Paranoid: return PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP;
    case ReadMode::Fast: break;
  }
  return PARANOIA_MODE_DISABLE;
}

/// Counts sectors done and reports each whole percent once.
class ProgressCount {
 public:
  ProgressCount(long total, GrabObserver& observer) : total_(total), observer_(observer) {}
  void add(long sectors) {
    done_ += sectors;
    const double percent = std::floor(100.0 * static_cast<double>(done_) / static_cast<double>(total_));
    if (percent > reported_ && percent < 100.0) {
      reported_ = percent;
      observer_.progress(percent);
    }
  }

 private:
  long total_;
  long done_ = 0;
  double reported_ = 0;
  GrabObserver& observer_;
};

class TrackRead {
 public:
  TrackRead(ReadGuard& guard, AudioEncoder& encoder, GrabObserver& observer)
      : guard_(guard), encoder_(encoder), observer_(observer),
        progress_(guard.last - guard.first + 1, observer) {}

  GrabOutcome fast() {
    std::vector<std::int16_t> samples(kFastChunkSectors * kSamplesPerSector);
    for (lsn_t sector = guard_.first; sector <= guard_.last; sector += kFastChunkSectors) {
      if (observer_.stopRequested()) return GrabOutcome::Stopped;
      const long count = std::min<long>(kFastChunkSectors, guard_.last - sector + 1);
      if (cdio_cddap_read(guard_.drive, samples.data(), sector, count) != count || guard_.failed)
        return GrabOutcome::Failed;
      for (long i = 0; i < count; ++i)
        if (!put(samples.data() + i * kSamplesPerSector, static_cast<lsn_t>(sector + i)))
          return GrabOutcome::Failed;
      progress_.add(count);
    }
    return GrabOutcome::Complete;
  }

  GrabOutcome withParanoia(ReadMode mode) {
    ParanoiaPtr paranoia(cdio_paranoia_init(guard_.drive));
    if (!paranoia) return GrabOutcome::Failed;
    cdio_paranoia_modeset(paranoia.get(), paranoiaMode(mode));
    cdio_paranoia_set_range(paranoia.get(), guard_.first, guard_.last);
    cdio_paranoia_seek(paranoia.get(), guard_.first, SEEK_SET);
    for (lsn_t sector = guard_.first; sector <= guard_.last; ++sector) {
      if (observer_.stopRequested()) return GrabOutcome::Stopped;
      const std::int16_t* samples =
          cdio_paranoia_read_limited(paranoia.get(), [](long, paranoia_cb_mode_t) {}, kParanoiaRetries);
      if (samples == nullptr || guard_.failed || !put(samples, sector)) return GrabOutcome::Failed;
      progress_.add(1);
    }
    return GrabOutcome::Complete;
  }

 private:
  bool put(const std::int16_t* samples, lsn_t sector) {
    return guard_.cut.count(sector) != 0 || encoder_.write(samples, kFramesPerSector);
  }

  ReadGuard& guard_;
  AudioEncoder& encoder_;
  GrabObserver& observer_;
  ProgressCount progress_;
};

}  // namespace

GrabOutcome readTrack(OpenedDisc& disc, ReadFaults& faults, int first, int last,
                      const GrabSettings& settings, AudioEncoder& encoder, GrabObserver& observer) {
  CddaPtr drive(cdio_cddap_identify_cdio(disc.cdio(), CDDA_MESSAGE_FORGETIT, nullptr));
  if (!drive || cdio_cddap_open(drive.get()) != 0) return GrabOutcome::Failed;
  // An image holds its samples little-endian, as its sheet says; paranoia would otherwise guess
  // the byte order from the first audio it reads.
  if (disc.isImage()) drive->bigendianp = 0;

  ReadGuard guard;
  guard.drive = drive.get();
  guard.driveRead = drive->read_audio;
  guard.faults = &faults;
  guard.settings = &settings;
  guard.observer = &observer;
  guard.first = first;
  guard.last = last;
  drive->read_audio = &guardedRead;
  tGuard = &guard;
  TrackRead read(guard, encoder, observer);
  const GrabOutcome outcome =
      settings.readMode == ReadMode::Fast ? read.fast() : read.withParanoia(settings.readMode);
  drive->read_audio = guard.driveRead;
  tGuard = nullptr;
  return outcome;
}

}  // namespace audiolib::detail
