#include "disclib/disc_jobs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "disclib/disclib.h"
#include "disclib/image_composer.h"
#include "disclib/image_file_writer.h"
#include "disclib/medium_codes.h"
#include "disclib/medium_facts.h"
#include "disclib/spawned_threads.h"
#include "disclib/speed_choice.h"
#include "platform/erase_faults.h"
#include "platform/medium_declaration.h"
#include "platform/unique_fd.h"

namespace disclib::detail {

namespace fs = std::filesystem;
using platform::DiscState;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr int kFlushOnlyAtEnd = 1;  // libburn's rhythm value for a single fsync at the end

struct IgoptsDestroy {
  void operator()(isoburn_imgen_opts* o) const { isoburn_igopt_destroy(&o, 0); }
};
using IsoburnGenOptsPtr = std::unique_ptr<isoburn_imgen_opts, IgoptsDestroy>;
struct RoptsDestroy {
  void operator()(isoburn_read_opts* o) const { isoburn_ropt_destroy(&o, 0); }
};
using IsoburnReadOptsPtr = std::unique_ptr<isoburn_read_opts, RoptsDestroy>;

std::shared_ptr<IsoImage> adoptImage(IsoImage* image) {
  return std::shared_ptr<IsoImage>(image, [](IsoImage* i) { iso_image_unref(i); });
}

/// What a drive may be given: checked before it is grabbed for writing.
struct WritableMedium {
  MediumFacts facts;
  std::optional<platform::MediumDeclaration> declaration;  // simulated drives only
};

std::int32_t checkWritable(const DriveAddress& drive, WritableMedium& medium) {
  const auto facts = readMediumFacts(drive);
  if (!facts) return kErrorNotReady;
  if (isReadOnly(facts->code) || facts->state == DiscState::Closed) return kErrorMedium;
  medium.facts = *facts;
  if (drive.simulated) medium.declaration = platform::readMediumDeclaration(drive.node);
  return kErrorNone;
}

/// Grab flags for writing: a simulated disc file is cut where the new session starts, and
/// holds nothing that counts when its disc is declared blank.
int writeGrabFlags(const DriveAddress& drive, DiscState state, bool overwriteWhole) {
  if (!drive.simulated) return kGrabPlain;
  int flags = kGrabTruncateAtWrite;
  if (state == DiscState::Blank || overwriteWhole) flags |= kGrabTreatAsBlank;
  return flags;
}

void applySpeeds(const DriveAddress& address, burn_drive* drive, const MediumFacts& facts,
                 const SpeedRequest& speeds) {
  // libburn would pace a disc file at the chosen speed; a simulated drive only reports it.
  if (address.simulated) return;
  burn::burn_drive_set_speed(toBurn(drive), chooseSpeed(facts.readSpeedsKBs, speeds.readKBs),
                       chooseSpeed(facts.writeSpeedsKBs, speeds.writeKBs));
}

BurnWriteOptsPtr newBurnOptions(burn_drive* drive, const WriteOptions& options) {
  BurnWriteOptsPtr opts(burn::burn_write_opts_new(toBurn(drive)));
  if (!opts) return nullptr;
  burn::burn_write_opts_set_perform_opc(opts.get(), options.performOpc ? 1 : 0);
  burn::burn_write_opts_set_underrun_proof(opts.get(), options.burnProof ? 1 : 0);
  burn::burn_write_opts_set_simulate(opts.get(), options.testWrite ? 1 : 0);
  // Media without sessions of their own (overwritable ones, disc files) take no "keep open"
  // request; their sessions are emulated and finalising is a matter of the recorded state.
  burn::burn_multi_caps* caps = nullptr;
  bool multiSession = false;
  if (burn::burn_disc_get_multi_caps(toBurn(drive), burn::BURN_WRITE_NONE, &caps, 0) > 0 && caps)
    multiSession = caps->multi_session != 0;
  if (caps) burn::burn_disc_free_multi_caps(&caps);
  burn::burn_write_opts_set_multi(opts.get(), multiSession && !options.finalize ? 1 : 0);
  // A disc file is flushed once, when it is complete: flushing it every few megabytes (the
  // default) makes reading the sources and writing the disc wait on each other.
  burn::burn_write_opts_set_stdio_fsync(opts.get(), kFlushOnlyAtEnd);
  return opts;
}

/// Lets libburn pick the write type the medium takes for `disc`; false when there is none.
bool chooseWriteType(burn::burn_write_opts* opts, burn::burn_disc* disc) {
  char reasons[BURN_REASONS_LEN] = {};
  return burn::burn_write_opts_auto_write_type(opts, disc, reasons, 0) != burn::BURN_WRITE_NONE;
}

/// Runs libburn's write of `disc` to its end, cancelling it when an abort is asked for.
/// kErrorNone when the drive reports a good write.
std::int32_t writeAndWait(burn_drive* drive, burn::burn_write_opts* opts, burn::burn_disc* disc,
                          OperationControl& control, bool throughIsoburn) {
  SpawnedThreads writer;
  if (throughIsoburn) isoburn_disc_write(toIso(opts), toIso(disc));
  else burn::burn_disc_write(opts, disc);
  writer.endCall();
  burn::burn_progress progress{};
  bool cancelled = false;
  while (burn::burn_drive_get_status(toBurn(drive), &progress) != burn::BURN_DRIVE_IDLE) {
    if (progress.sector > 0) control.blocksWritten.store(progress.sector);
    if (!cancelled && control.abortRequested.load()) {
      burn::burn_drive_cancel(toBurn(drive));
      cancelled = true;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  // libburn reports the drive idle a moment before its write thread lets go of the drive's
  // transfer buffer: a random-access write in that moment (the session's activation) would have
  // its buffer freed and replaced under it.
  writer.waitForTheirEnd();
  if (cancelled || control.abortRequested.load()) return kErrorAborted;
  if (burn::burn_drive_wrote_well(toBurn(drive)) <= 0) return kErrorMedium;
  // A short write may end between two looks at the drive's progress.
  control.blocksWritten.store(std::max(control.blocksWritten.load(), control.imageBlocks.load()));
  return kErrorNone;
}

/// After a real write to a simulated disc: the state the simulator's drive now reports.
void recordSimulatedState(const DriveAddress& drive, const WritableMedium& medium,
                          DiscState state) {
  if (!drive.simulated || !medium.declaration) return;
  auto declaration = *medium.declaration;
  declaration.state = state;
  platform::writeMediumDeclaration(drive.node, declaration);
}

IsoburnGenOptsPtr newDiscImageOptions(const WriteOptions& options) {
  isoburn_imgen_opts* raw = nullptr;
  if (isoburn_igopt_new(&raw, 0) <= 0) return nullptr;
  IsoburnGenOptsPtr opts(raw);
  isoburn_igopt_set_level(raw, 3);
  isoburn_igopt_set_extensions(
      raw, isoburn_igopt_rockridge | (options.joliet ? isoburn_igopt_joliet : 0));
  int relaxed = 0;
  isoburn_igopt_get_relaxed(raw, &relaxed);
  isoburn_igopt_set_relaxed(raw, relaxed | isoburn_igopt_joliet_longer_paths |
                                     isoburn_igopt_joliet_long_names);
  return opts;
}

/// What the probe of an image's files means for the write: unreadable files have left the
/// image (skip on) or stop the write.
std::int32_t settledError(const SourceProblems& problems, const WriteOptions& options) {
  return !options.skipsUnreadableFiles() && !problems.empty() ? kErrorSourceFile : kErrorNone;
}

/// The layout's image on its own, its files probed once: the prepared one while its files are
/// still those it was composed from, else a fresh one. Null with `error` set when the write
/// cannot go on.
std::shared_ptr<IsoImage> probedLayoutImage(const LayoutSnapshot& snapshot,
                                            const std::shared_ptr<SourceProblems>& problems,
                                            std::int32_t& error) {
  const bool skip = snapshot.options.skipsUnreadableFiles();
  if (const auto& prepared = snapshot.prepared) {
    const SourceCheck check = checkSourceFiles(prepared->image.get(), *problems, skip);
    if (!check.changed) {
      // A tree that lost files (or would have) does not serve another write.
      if (!check.allReadable) prepared->spoiled.store(true);
      error = settledError(*problems, snapshot.options);
      return error == kErrorNone ? prepared->image : nullptr;
    }
    prepared->spoiled.store(true);
    problems->reset({});
  }
  auto fresh = composeFreshImage(snapshot.layout, problems, error);
  if (!fresh) return nullptr;
  checkSourceFiles(fresh->image.get(), *problems, skip);
  error = settledError(*problems, snapshot.options);
  return error == kErrorNone ? fresh->image : nullptr;
}

/// The image the new session carries, its files probed: the newest session's tree plus the
/// layout when the session is imported, else the layout alone.
std::shared_ptr<IsoImage> sessionImage(burn_drive* drive, const LayoutSnapshot& snapshot,
                                       const std::shared_ptr<SourceProblems>& problems,
                                       std::int32_t& error) {
  const bool import = snapshot.options.importSession &&
                      isoburn_disc_get_status(drive) == burn::BURN_DISC_APPENDABLE;
  if (!import) {
    auto image = probedLayoutImage(snapshot, problems, error);
    if (image) {
      iso_image_ref(image.get());  // the drive keeps a reference of its own
      if (isoburn_attach_image(drive, image.get()) <= 0) {
        error = kErrorDevice;
        return nullptr;
      }
    }
    return image;
  }
  isoburn_read_opts* rawRopts = nullptr;
  if (isoburn_ropt_new(&rawRopts, 0) <= 0) {
    error = kErrorDevice;
    return nullptr;
  }
  IsoburnReadOptsPtr ropts(rawRopts);
  // The defaults pretend a blank medium; the point here is the session that is on it.
  int extensions = 0;
  isoburn_ropt_get_extensions(rawRopts, &extensions);
  isoburn_ropt_set_extensions(rawRopts, extensions & ~isoburn_ropt_pretend_blank);
  IsoImage* raw = nullptr;
  if (isoburn_read_image(drive, ropts.get(), &raw) <= 0 || raw == nullptr) {
    error = kErrorMedium;
    return nullptr;
  }
  auto image = adoptImage(raw);
  const auto outcome = composeLayout(image.get(), snapshot.layout, problems);
  if (!outcome.ok) {
    error = outcome.errorNumber;
    return nullptr;
  }
  checkSourceFiles(image.get(), *problems, snapshot.options.skipsUnreadableFiles());
  error = settledError(*problems, snapshot.options);
  return error == kErrorNone ? image : nullptr;
}

/// A simulated drive declared to hang in its erase (platform::eraseHangs) takes no notice of
/// anything, an abort included, until the declaration goes. Then it goes on only with the disc
/// it was given: false when that disc has left the tray meanwhile (as the loader may take it),
/// so that a disc put in since is never erased in its place.
bool sitOutEraseHang(const DriveAddress& drive) {
  if (!drive.simulated || !platform::eraseHangs(drive.node)) return true;
  // Held open, the disc's file keeps its identity wherever it is moved, even when removed.
  const platform::UniqueFd given(::open(drive.node.c_str(), O_RDONLY | O_CLOEXEC));
  while (platform::eraseHangs(drive.node)) std::this_thread::sleep_for(kPollInterval);
  struct stat givenDisc {}, trayDisc {};
  return given.valid() && ::fstat(given.get(), &givenDisc) == 0 &&
         ::stat(drive.node.c_str(), &trayDisc) == 0 && givenDisc.st_dev == trayDisc.st_dev &&
         givenDisc.st_ino == trayDisc.st_ino;
}

}  // namespace

std::shared_ptr<PreparedImage> composeFreshImage(const Layout& layout,
                                                 std::shared_ptr<SourceProblems> problems,
                                                 std::int32_t& error) {
  if (!ensureBurnLibraries()) {
    error = kErrorDevice;
    return nullptr;
  }
  IsoImage* raw = nullptr;
  if (iso_image_new("", &raw) < 0) {
    error = kErrorDevice;
    return nullptr;
  }
  auto prepared = std::make_shared<PreparedImage>();
  prepared->image = adoptImage(raw);
  auto outcome = composeLayout(prepared->image.get(), layout, problems);
  if (!outcome.ok) {
    error = outcome.errorNumber;
    return nullptr;
  }
  prepared->recipe = layout.items();
  prepared->composeProblems = problems->list();
  prepared->problems = std::move(problems);
  prepared->folders = std::move(outcome.folders);
  prepared->files = outcome.files;
  return prepared;
}

std::int32_t burnLayoutJob(const DriveAddress& drive, const SpeedRequest& speeds,
                           const LayoutSnapshot& snapshot,
                           const std::shared_ptr<SourceProblems>& problems,
                           OperationControl& control) {
  WritableMedium medium;
  if (const auto error = checkWritable(drive, medium); error != kErrorNone) return error;
  auto grabbed =
      GrabbedDrive::acquire(drive, writeGrabFlags(drive, medium.facts.state, false));
  if (!grabbed) return kErrorNotReady;
  burn_drive* d = grabbed->drive();

  std::int32_t error = kErrorNone;
  auto image = sessionImage(d, snapshot, problems, error);
  if (!image) return error;
  const auto problemsBefore = problems->list().size();
  if (!snapshot.options.volumeId.empty())
    iso_image_set_volume_id(image.get(), snapshot.options.volumeId.c_str());
  if (!snapshot.options.volumeSetId.empty())
    iso_image_set_volset_id(image.get(), snapshot.options.volumeSetId.c_str());
  if (control.abortRequested.load()) return kErrorAborted;

  applySpeeds(drive, d, medium.facts, speeds);
  auto igopts = newDiscImageOptions(snapshot.options);
  if (!igopts) return kErrorDevice;
  burn_disc* rawDisc = nullptr;
  if (isoburn_prepare_disc(d, &rawDisc, igopts.get()) <= 0 || rawDisc == nullptr)
    return kErrorDevice;
  BurnDiscPtr disc(toBurn(rawDisc));
  const int sessionBlocks = burn::burn_disc_get_sectors(disc.get());
  control.imageBlocks.store(sessionBlocks);

  int lba = 0, nwa = 0;
  if (isoburn_disc_track_lba_nwa(d, nullptr, 0, &lba, &nwa) <= 0) nwa = 0;
  const std::int64_t capacity = drive.simulated
                                    ? medium.declaration->capacityBlocks
                                    : nwa + isoburn_disc_available_space(d, nullptr) / 2048;
  if (nwa + static_cast<std::int64_t>(sessionBlocks) > capacity) {
    isoburn_cancel_prepared_write(d, nullptr, 0);
    return kErrorMedium;
  }

  auto opts = newBurnOptions(d, snapshot.options);
  if (!opts || !chooseWriteType(opts.get(), disc.get())) {
    isoburn_cancel_prepared_write(d, nullptr, 0);
    return opts ? kErrorMedium : kErrorDevice;
  }
  error = writeAndWait(d, opts.get(), disc.get(), control, true);
  // libisofs reports the end of the data before its writer thread has finished: the thread's
  // last steps drop counts on the image and on libisofs' shared objects, which are not atomic.
  // Joining it here, before the session is activated and before anything is released, keeps
  // every later call into the libraries off those counts.
  isoburn_sync_after_write(d, nullptr, 0);
  if (error == kErrorNone && !snapshot.options.testWrite && isoburn_activate_session(d) <= 0)
    error = kErrorMedium;
  if (error == kErrorNone && !snapshot.options.testWrite)
    recordSimulatedState(drive, medium,
                         snapshot.options.finalize ? DiscState::Closed : DiscState::Appendable);
  // A source that failed while it was written left zeros on the disc.
  if (error == kErrorNone && problems->list().size() > problemsBefore) error = kErrorSourceFile;
  return error;
}

std::int32_t buildImageFileJob(const LayoutSnapshot& snapshot, const fs::path& target,
                               const std::shared_ptr<SourceProblems>& problems,
                               OperationControl& control) {
  std::int32_t error = kErrorNone;
  auto image = probedLayoutImage(snapshot, problems, error);
  if (!image) return error;
  iso_image_set_volume_id(image.get(), snapshot.options.volumeId.c_str());
  iso_image_set_volset_id(image.get(), snapshot.options.volumeSetId.c_str());
  auto opts = newImageWriteOptions(snapshot.options);
  if (!opts) return kErrorDevice;
  return writeImageFile(image.get(), opts.get(), target, control, *problems);
}

std::int32_t burnImageFileJob(const DriveAddress& drive, const SpeedRequest& speeds,
                              const WriteOptions& options, const fs::path& image,
                              OperationControl& control) {
  WritableMedium medium;
  if (const auto error = checkWritable(drive, medium); error != kErrorNone) return error;
  std::error_code ec;
  const auto bytes = static_cast<std::int64_t>(fs::file_size(image, ec));
  if (ec) return kErrorSourceFile;
  const std::int64_t blocks = blocksOf(bytes);
  control.imageBlocks.store(static_cast<std::int32_t>(blocks));
  // A burned image starts at the beginning of the medium on a simulated disc.
  const std::int64_t capacity = drive.simulated ? medium.declaration->capacityBlocks
                                                : medium.facts.freeBlocks;
  BurnSourcePtr fileSource(burn::burn_file_source_new(image.c_str(), nullptr));
  if (!fileSource) return kErrorSourceFile;
  if (blocks > capacity) return kErrorMedium;

  auto grabbed = GrabbedDrive::acquire(drive, writeGrabFlags(drive, medium.facts.state, true));
  if (!grabbed) return kErrorNotReady;
  burn_drive* d = grabbed->drive();
  applySpeeds(drive, d, medium.facts, speeds);

  // A real drive is fed through libburn's fifo so that it never runs dry; a file needs none.
  BurnSourcePtr source = drive.simulated
                             ? std::move(fileSource)
                             : BurnSourcePtr(burn::burn_fifo_source_new(fileSource.get(), 2048, 8192, 0));
  if (!source) return kErrorDevice;
  BurnDiscPtr disc(burn::burn_disc_create());
  BurnSessionPtr session(burn::burn_session_create());
  BurnTrackPtr track(burn::burn_track_create());
  burn::burn_track_define_data(track.get(), 0, 0, 1, BURN_MODE1);
  if (burn::burn_track_set_source(track.get(), source.get()) != burn::BURN_SOURCE_OK) return kErrorDevice;
  burn::burn_session_add_track(session.get(), track.get(), BURN_POS_END);
  burn::burn_disc_add_session(disc.get(), session.get(), BURN_POS_END);

  auto opts = newBurnOptions(d, options);
  if (!opts) return kErrorDevice;
  if (!chooseWriteType(opts.get(), disc.get())) return kErrorMedium;
  const std::int32_t error = writeAndWait(d, opts.get(), disc.get(), control, false);
  if (error == kErrorNone && !options.testWrite)
    recordSimulatedState(drive, medium, options.finalize ? DiscState::Closed : DiscState::Appendable);
  return error;
}

std::int32_t eraseDiscJob(const DriveAddress& drive, bool quick, OperationControl& control) {
  const auto facts = readMediumFacts(drive);
  if (!facts) return kErrorNotReady;
  if (!facts->erasable) return kErrorMedium;
  if (!sitOutEraseHang(drive)) return kErrorNotReady;
  if (control.abortRequested.load()) return kErrorAborted;
  {
    auto grabbed = GrabbedDrive::acquire(drive, kGrabPlain);
    if (!grabbed) return kErrorNotReady;
    burn_drive* d = grabbed->drive();
    if (isoburn_disc_get_status(d) != burn::BURN_DISC_BLANK) {
      isoburn_disc_erase(d, quick ? 1 : 0);
      while (burn::burn_drive_get_status(toBurn(d), nullptr) != burn::BURN_DRIVE_IDLE)
        std::this_thread::sleep_for(kPollInterval);
    }
  }
  // The drive tells what the erase left only when it looks at the medium afresh.
  auto grabbed = GrabbedDrive::acquire(drive, kGrabPlain);
  if (!grabbed) return kErrorNotReady;
  if (isoburn_disc_get_status(grabbed->drive()) != burn::BURN_DISC_BLANK) return kErrorMedium;
  if (drive.simulated) {
    grabbed.reset();
    // A full erase leaves nothing of the old data behind.
    if (!quick && ::truncate(drive.node.c_str(), 0) != 0) return kErrorDevice;
    auto declaration = platform::readMediumDeclaration(drive.node);
    if (!declaration) return kErrorNotReady;
    declaration->state = DiscState::Blank;
    if (!platform::writeMediumDeclaration(drive.node, *declaration)) return kErrorDevice;
  }
  return kErrorNone;
}

}  // namespace disclib::detail
