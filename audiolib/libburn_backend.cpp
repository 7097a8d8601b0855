// Audio CDs through libburn: the tracks are decoded into the write cache first, then written as
// audio tracks in one session, Track-At-Once or Session-At-Once (Disc-At-Once is a finalised
// Session-At-Once).
#include <stdint.h>
#include <sys/types.h>

#include <libburn/libburn.h>

#include <chrono>
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "audiolib/audio_drives.h"
#include "audiolib/cd_audio.h"
#include "audiolib/declared_speeds.h"
#include "audiolib/track_cache.h"
#include "audiolib/write_backend.h"

namespace audiolib {
namespace {
using detail::TrackCache;

constexpr auto kPollInterval = std::chrono::milliseconds(100);
/// How long a drive may take to tell what disc it holds (a freshly loaded disc spins up).
constexpr auto kMostReadyWait = std::chrono::minutes(2);
constexpr int kProfileCdR = 0x09;
constexpr int kProfileCdRw = 0x0a;

using detail::declaredSpeedFor;
int factorOf(int kbs) { return detail::speedFactorOf(kbs); }
int kbsOf(int factor) { return detail::kbsOfSpeedFactor(factor); }

// Sets the library up on the first call. The outcome is kept, so a failed start is not tried again
// and each later call returns the same answer.
bool initialiseLibburn() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    ready = burn::burn_initialize() == 1;
    // Failures reach the callers as error events; the library's own texts would only clutter
    // the programs' output.
    if (ready)
      burn::burn_msgs_set_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"),
                                     const_cast<char*>("audiolib"));
  });
  return ready;
}

// Makes a deleter type out of a libburn free function, so the pointers below carry no function
// pointer of their own.
template <auto Free>
struct CallFree {
  template <typename T>
  void operator()(T* p) const { Free(p); }
};
using DiscPtr = std::unique_ptr<burn::burn_disc, CallFree<&burn::burn_disc_free>>;
using SessionPtr = std::unique_ptr<burn::burn_session, CallFree<&burn::burn_session_free>>;
using TrackPtr = std::unique_ptr<burn::burn_track, CallFree<&burn::burn_track_free>>;
using SourcePtr = std::unique_ptr<burn::burn_source, CallFree<&burn::burn_source_free>>;
using OptsPtr = std::unique_ptr<burn::burn_write_opts, CallFree<&burn::burn_write_opts_free>>;

/// A drive held through libburn; released (not ejected) when destroyed.
class HeldDrive {
 public:
  // The "stdio:" prefix makes libburn treat a plain path as a drive. The 1 asks it to load the
  // medium as well. Returns null when the library or the drive cannot be opened.
  static std::unique_ptr<HeldDrive> grab(const std::filesystem::path& node) {
    if (!initialiseLibburn()) return nullptr;
    std::string address = detail::isSimulatedDrive(node) ? "stdio:" + node.string() : node.string();
    burn::burn_drive_info* infos = nullptr;
    if (burn::burn_drive_scan_and_grab(&infos, address.data(), 1) != 1) return nullptr;
    return std::unique_ptr<HeldDrive>(new HeldDrive(infos));
  }
  ~HeldDrive() {
    // Released first, because the drive pointer is read from the array that the next call frees.
    burn::burn_drive_release(infos_[0].drive, 0);
    burn::burn_drive_info_free(infos_);
  }
  burn::burn_drive* drive() const { return infos_[0].drive; }

 private:
  explicit HeldDrive(burn::burn_drive_info* infos) : infos_(infos) {}
  burn::burn_drive_info* infos_;
};

class LibburnBackend final : public WriteBackend {
 public:
  // A simulated drive is answered from its declaration without being opened. A real one is set to
  // the wanted speed and then asked what it settled on. If it cannot be opened or names no speed,
  // the wanted factor comes back unchanged.
  int speedFor(const std::filesystem::path& node, int factor) override {
    if (detail::isSimulatedDrive(node)) return declaredSpeedFor(node, factor);
    const auto held = HeldDrive::grab(node);
    if (!held) return factor;
    burn::burn_drive_set_speed(held->drive(), 0, kbsOf(factor));
    const int kbs = burn::burn_drive_get_write_speed(held->drive());
    return kbs > 0 ? factorOf(kbs) : factor;
  }

  WriteResult write(const WriteJob& job, WriteSink& sink) override {
    bool aborted = false;
    // All tracks are decoded before the drive is opened, so a track that cannot be decoded costs
    // no disc and the drive is not held meanwhile. Once grabbed, the drive is released on every
    // way out by `held`.
    const auto cache = TrackCache::build(job.tracks, sink, aborted);
    if (!cache) return aborted ? WriteResult::Aborted : WriteResult::Failed;
    if (sink.abortRequested()) return WriteResult::Aborted;
    const auto held = HeldDrive::grab(job.driveNode);
    if (!held) {
      sink.error(kWriterDriveFailed, "The drive could not be opened.");
      return WriteResult::Failed;
    }
    if (!driveReady(held->drive(), sink)) {
      // driveReady returns false both for Stop and for the timeout. Asking again separates them,
      // and only the timeout is an error.
      if (sink.abortRequested()) return WriteResult::Aborted;
      sink.error(kWriterDriveFailed, "The drive did not become ready.");
      return WriteResult::Failed;
    }
    if (!blankCdInDrive(held->drive(), sink)) return WriteResult::Failed;
    return burn(*held, job, *cache, sink);
  }

 private:
  /// Waits for the drive to know its disc; false when it did not in time or Stop came.
  static bool driveReady(burn::burn_drive* drive, const WriteSink& sink) {
    const auto deadline = std::chrono::steady_clock::now() + kMostReadyWait;
    // Only the unready state is waited out. Any other one, an empty drive included, ends the wait
    // and is judged by blankCdInDrive.
    while (burn::burn_disc_get_status(drive) == burn::BURN_DISC_UNREADY) {
      if (sink.abortRequested() || std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(kPollInterval);
    }
    return true;
  }

  static bool blankCdInDrive(burn::burn_drive* drive, WriteSink& sink) {
    int profile = 0;
    char profileName[80] = {};
    burn::burn_disc_get_profile(drive, &profile, profileName);
    if (profile != kProfileCdR && profile != kProfileCdRw) {
      sink.error(kWriterMediumRefused, "The disc is not a recordable CD.");
      return false;
    }
    // A CD-RW that already holds data is refused as well; nothing here erases it.
    if (burn::burn_disc_get_status(drive) != burn::BURN_DISC_BLANK) {
      sink.error(kWriterMediumRefused, "The disc is not blank.");
      return false;
    }
    return true;
  }

  // Builds disc, session and tracks from the cache files, checks them against the drive and
  // writes. Those objects and the cache must last until the drive is idle, which followWrite waits
  // for.
  static WriteResult burn(HeldDrive& held, const WriteJob& job, const TrackCache& cache,
                          WriteSink& sink) {
    burn::burn_drive* drive = held.drive();
    DiscPtr disc(burn::burn_disc_create());
    SessionPtr session(burn::burn_session_create());
    burn::burn_disc_add_session(disc.get(), session.get(), BURN_POS_END);
    for (const auto& cached : cache.tracks()) {
      TrackPtr track(burn::burn_track_create());
      // No bytes are skipped at the start or the end. The 1 has an incomplete last sector filled
      // up with zeros.
      burn::burn_track_define_data(track.get(), 0, 0, 1, BURN_AUDIO);
      SourcePtr source(burn::burn_file_source_new(cached.file.c_str(), nullptr));
      if (!source || burn::burn_track_set_source(track.get(), source.get()) != burn::BURN_SOURCE_OK) {
        sink.error(kWriterWriteFailed, "The write cache could not be read.");
        return WriteResult::Failed;
      }
      // libburn counts references: the session now holds the track and the track its source, so
      // the pointers that end with this pass give up only their own share.
      burn::burn_session_add_track(session.get(), track.get(), BURN_POS_END);
    }

    OptsPtr opts(burn::burn_write_opts_new(drive));
    // Write type and block type go together and are set as a pair. Any method other than
    // Track-At-Once is written as Session-At-Once.
    if (job.method == WriteMethod::TrackAtOnce)
      burn::burn_write_opts_set_write_type(opts.get(), burn::BURN_WRITE_TAO, burn::BURN_BLOCK_MODE1);
    else
      burn::burn_write_opts_set_write_type(opts.get(), burn::BURN_WRITE_SAO, burn::BURN_BLOCK_SAO);
    // A 1 leaves the disc open for a further session, a 0 closes it for good.
    burn::burn_write_opts_set_multi(opts.get(), job.finalize ? 0 : 1);
    burn::burn_write_opts_set_underrun_proof(opts.get(), 1);
    // A speed of 0 asks libburn for the fastest one.
    burn::burn_drive_set_speed(drive, 0, job.speedFactor > 0 ? kbsOf(job.speedFactor) : 0);
    char reasons[BURN_REASONS_LEN] = {};
    // Checks the options and tracks before anything is written, so a refusal here leaves the disc
    // blank. The reasons go into the error text.
    if (burn::burn_precheck_write(opts.get(), disc.get(), reasons, 1) <= 0) {
      sink.error(kWriterMediumRefused, QString("The disc cannot take these tracks: %1").arg(reasons));
      return WriteResult::Failed;
    }

    // Returns at once, while libburn writes in a thread of its own.
    burn::burn_disc_write(opts.get(), disc.get());
    const bool aborted = followWrite(drive, cache, sink);
    if (aborted) return WriteResult::Aborted;
    // Asked only once the drive is idle, when the result is final. An abort has returned before,
    // so it raises no error event.
    if (burn::burn_drive_wrote_well(drive) != 1) {
      sink.error(kWriterWriteFailed, "The drive failed to write the disc.");
      return WriteResult::Failed;
    }
    return WriteResult::Written;
  }

  /// Reports the running write until the drive is idle again. True when it was aborted.
  static bool followWrite(burn::burn_drive* drive, const TrackCache& cache, WriteSink& sink) {
    burn::burn_progress progress{};
    // Until the writing thread has started, the status carries no progress worth reporting.
    while (burn::burn_drive_get_status(drive, nullptr) == burn::BURN_DRIVE_SPAWNING)
      std::this_thread::sleep_for(kPollInterval);
    bool cancelled = false;
    WriteReport last{};
    burn::burn_drive_status status;
    while ((status = burn::burn_drive_get_status(drive, &progress)) != burn::BURN_DRIVE_IDLE) {
      // The cancel is sent once, but the loop goes on until the drive is idle, since it needs time
      // to stop.
      if (!cancelled && sink.abortRequested()) {
        burn::burn_drive_cancel(drive);
        cancelled = true;
      }
      const WriteReport now = reportOf(status, progress, cache, last);
      // The status is polled every 100 ms, but the sink hears only of changes.
      if (!(now == last)) sink.report(now);
      last = now;
      std::this_thread::sleep_for(kPollInterval);
    }
    return cancelled;
  }

  static WriteReport reportOf(burn::burn_drive_status status, const burn::burn_progress& progress,
                              const TrackCache& cache, const WriteReport& last) {
    const auto& tracks = cache.tracks();
    // The clamp keeps the index inside the cached tracks whatever the drive reports. Index 0 is
    // shown as "Track 01".
    const int track = std::clamp(progress.track, 0, static_cast<int>(tracks.size()) - 1);
    const QString name = QString("Track %1").arg(track + 1, 2, 10, QChar('0'));
    switch (status) {
      case burn::BURN_DRIVE_CLOSING_TRACK:
        return {kWriterWriting, kPhaseClosingTrack, name, track, last.percent};
      case burn::BURN_DRIVE_CLOSING_SESSION:
      case burn::BURN_DRIVE_WRITING_LEADOUT:
        return {kWriterClosing, kPhaseWriting, name, track, 0};
      case burn::BURN_DRIVE_WRITING:
      case burn::BURN_DRIVE_WRITING_PREGAP:
      case burn::BURN_DRIVE_WRITING_LEADIN: {
        std::int64_t done = progress.sector;
        for (int i = 0; i < track; ++i) done += tracks[static_cast<std::size_t>(i)].sectors;
        // The sector counts from the start of the current track, so earlier tracks are added. With
        // tracks of 1,000 and 3,000 sectors, sector 500 of the second gives 1,500 * 100 / 4,000 =
        // 37. Writing stops at 99 percent, as closing is still to come.
        const int percent = static_cast<int>(std::min<std::int64_t>(99, done * 100 / cache.totalSectors()));
        return {kWriterWriting, kPhaseWriting, name, track, percent};
      }
      default:
        // Repeating the last report makes followWrite send nothing for such states.
        return last;
    }
  }
};

}  // namespace

std::unique_ptr<WriteBackend> makeLibburnBackend() { return std::make_unique<LibburnBackend>(); }

}  // namespace audiolib
