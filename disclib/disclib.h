#pragma once
// The disc library: everything the disc applications do on a disc goes through these calls.
//
// One process holds one drive list, one selected drive, one disc layout and one long operation
// at a time. All calls are meant for the user-interface thread; none of them pumps events.
// Short calls block for as long as the drive needs to answer (a real drive is grabbed for the
// call and released again, so that the loader can move its tray between calls).
//
// Long operations (do_Burn, do_EraseDisc, do_BuildISOImage, do_BurnISOImage) run on a worker
// thread. They return at once: non-zero when the operation was started, 0 when it was refused
// (then no completion routine is ever called). A started operation ends with exactly one call
// of its completion routine on the worker thread, with 0 (success) or 1 (failure); an abort or
// a failure while it was starting also ends that way. Besides the routines it was handed, the
// worker touches nothing of the caller's. At the end of the process a running operation is asked
// to stop and no longer reports its end; one that takes no notice (a drive that hangs) is left to
// end with the process.
//
// Flags are passed as the programs pass them: -1 (or any non-zero value) for on, 0 for off.
// Texts are UTF-8. Paths inside the disc layout use "\" as separator, "\" alone is the root.
// Source paths are local paths; a drive root such as "E:\" names the disc in that drive.
// Results are 32-bit integers: unless said otherwise 1 means done, 0 means refused or failed,
// and do_GetErrorNumber tells why.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace disclib {

/// Completion routine of a long operation: (result 0 success / 1 failure, user value).
using DoneRoutine = void (*)(std::int32_t result, std::int32_t userValue);
/// File-error routine: called once per source file that could not be read, with the file's
/// error number (kFileNotFound, kFileAccessDenied, kFileReadFault) and the user value.
using FileErrorRoutine = void (*)(std::int32_t fileErrorNumber, std::int32_t userValue);

/// Error numbers of do_GetErrorNumber. kErrorMedium is the one the programs tell apart
/// ("Disc corrupted."); every other non-zero number is a device or function error.
enum ErrorNumber : std::int32_t {
  kErrorNone = 0,
  kErrorNoDevice = 1,        // no drive selected, or the letter has no drive
  kErrorNotReady = 2,        // tray empty or open, no medium, no readable disc
  kErrorBusy = 3,            // a long operation is running
  kErrorBadArgument = 4,     // a path that is not a folder, a bad name, a bad range, ...
  kErrorSourceFile = 5,      // a source file or folder is missing or cannot be read
  kErrorNotPrepared = 6,     // burn or build without a prepared layout
  kErrorNotAnImage = 7,      // the image file is not an ISO 9660 image
  kErrorTargetFile = 8,      // the image file could not be written
  kErrorAborted = 9,         // the operation was aborted
  kErrorDevice = 10,         // the drive or the burning libraries failed
  kErrorMedium = 9216,       // the medium refused the write: closed, not writable, too small
};

/// The values the programs pass for a flag argument.
inline constexpr std::int16_t kOn = -1;
inline constexpr std::int16_t kOff = 0;

/// Error numbers passed to the file-error routine and written to the error log (the numbers
/// the file utility library uses for the same conditions).
inline constexpr std::int32_t kFileNotFound = 2;
inline constexpr std::int32_t kFileAccessDenied = 5;
inline constexpr std::int32_t kFileReadFault = 30;

/// Medium codes of do_DiscIs (from the drive's current MMC profile).
enum MediumCode : std::int32_t {
  kMediumNone = 0, kMediumCdRom = 1, kMediumCdR = 2, kMediumCdRw = 3, kMediumDvdRom = 4,
  kMediumDvdR = 5, kMediumDvdRam = 6, kMediumDvdRwRestricted = 8, kMediumDvdRwSequential = 9,
  kMediumDvdPlusRw = 10, kMediumDvdPlusR = 11, kMediumDvdPlusRDl = 12, kMediumDdcdRom = 13,
  kMediumDdcdR = 14, kMediumDdcdRw = 15,
};
/// The medium code of an MMC profile number; kMediumNone for any profile not in the table.
MediumCode mediumCodeForProfile(int profile);

/// Volume label and file-system name of the disc in a drive: "UDF" for a disc with UDF (alone or
/// as the bridge beside ISO 9660; this library writes none), "ISO9660" otherwise.
struct VolumeInfo {
  std::string label;
  std::string fileSystem;
  std::string volumeSet;  // the volume set id of the descriptor; empty when none was written
};
/// `drivePath` is "E", "E:" or "E:\..." (only the letter counts). Blocks while the disc is
/// read. Empty when there is no drive, no disc or no readable file system on it; a UDF-only
/// disc gives its UDF label.
std::optional<VolumeInfo> readVolumeInfo(std::string_view drivePath);

/// One file or folder of a disc, as reading a disc's tree gives it.
struct DiscEntry {
  std::string path;        // "\folder\name" from the disc root
  bool isFolder = false;
  std::int64_t size = 0;   // bytes; 0 for folders
  // Whether the disc records permissions, owner and group (Rock Ridge); when it does not, the
  // three below are 0 and mean nothing: a mode of 0 recorded is no permission at all.
  bool permissionsRecorded = false;
  std::uint32_t mode = 0;  // permission bits as the disc records them (07777)
  std::uint32_t owner = 0;  // user and group ids as the disc records them
  std::uint32_t group = 0;
};

/// Reads the files of the disc in one drive (the newest session), for restoring. Opening reads
/// the disc's directory tree into memory; the drive is not kept grabbed while the reader lives,
/// but its device is held open for reading from the first copy on: let the reader go before
/// the disc is ejected.
/// Thread: any, one thread at a time per reader. Not tied to the selected drive.
class DiscReader {
 public:
  /// Empty when the drive letter has no drive, the tray is empty or the disc has no ISO 9660
  /// file system.
  static std::optional<DiscReader> open(std::string_view drivePath);
  DiscReader(DiscReader&&) noexcept;
  DiscReader& operator=(DiscReader&&) noexcept;
  ~DiscReader();

  const VolumeInfo& volume() const;
  /// Every folder and file, parents before their children, in name order within a folder.
  const std::vector<DiscEntry>& entries() const;
  /// The entry at a disc path ("\a\b", "a/b" or with a drive prefix "E:\a\b"): the one of
  /// exactly that name; only when there is none, one whose name differs in ASCII letter case
  /// alone (as the disc's Joliet names are read on Windows). Two names that differ only in
  /// case are two entries, each found by its own name.
  std::optional<DiscEntry> find(std::string_view discPath) const;
  /// Called after each chunk with the number of chunks of this file done so far; a non-zero
  /// answer abandons the copy.
  using ChunkProgress = int (*)(std::int32_t chunksDone, void* context);
  /// Copies a disc file to `target` (replaced, or appended to when `append`; created when
  /// missing; missing folders of the target are not created). Blocks until done. True on
  /// success; on failure an appended target keeps its earlier bytes. On failure `why`, when
  /// given, gets the errno of the call that failed: that of the target's open, write or close
  /// (ENOSPC for a full disk), EIO when the disc could not be read, ENOENT when the disc path
  /// names no file, ECANCELED when the progress routine abandoned the copy.
  bool copyFile(std::string_view discPath, const std::string& target, bool append,
                std::size_t chunkBytes = 262144, ChunkProgress progress = nullptr,
                void* context = nullptr, int* why = nullptr) const;
  /// Writes a disc file at the position of the open descriptor `fd` (left open), as copyFile
  /// does; on failure the bytes written so far stay. `why` as for copyFile.
  bool copyInto(std::string_view discPath, int fd, std::size_t chunkBytes = 262144,
                ChunkProgress progress = nullptr, void* context = nullptr,
                int* why = nullptr) const;

 private:
  struct Impl;
  explicit DiscReader(Impl* impl);
  Impl* impl_;
};

}  // namespace disclib

// ---------------------------------------------------------------------------------------------
// Drives

/// Builds the drive list from the optical drives of the system root. The arguments are kept for
/// the programs' calls (0, "1", 0, "1") and not used. Returns the number of drives found (0 when
/// none). Also the first call that sets up the burning libraries.
std::int32_t do_InitializeASPI(std::int32_t, const std::string&, std::int32_t, const std::string&);
/// Number of drives in the list of the last do_InitializeASPI (0 to 255).
std::int32_t do_GetDeviceCount();
/// "a:t:l,E: VENDOR MODEL REV" for list index 0 .. count-1: characters 7 and 8 (1-based) are
/// the drive letter and ":". Empty for an index outside the list.
std::string do_GetDeviceName(std::int32_t index);
/// Selects the drive whose letter has this character code (either case) for every later call.
/// 1 when such a drive exists, else 0 (kErrorNoDevice) and no drive stays selected. Refused
/// (0, kErrorBusy) while a long operation runs.
std::int32_t do_SelectDeviceByLetter(std::int32_t letterCode);
/// Lock or unlock the selected drive's tray. 1 done, 0 failed.
std::int32_t do_LockMedium();
std::int32_t do_UnlockMedium();
std::int32_t do_UnlockDrive();
/// Non-zero when the selected drive has a medium and its tray is closed; 0 otherwise.
std::int32_t do_TestUnitReady();

// Medium facts of the selected drive. 0 when there is no drive, no medium or it is not ready.
/// Medium code (MediumCode).
std::int32_t do_DiscIs();
/// Blocks of 2,048 bytes: the whole medium (a writable disc's capacity; a pressed disc's data
/// size), and what a new session can still take (0 on a closed or pressed disc).
std::int32_t do_GetTotalBlocksOnDisc();
std::int32_t do_GetFreeBlocksOnDisc();
/// Complete sessions on the disc (0 on a blank disc).
std::int32_t do_SessionsOnDisc();
/// Non-zero when the medium is rewritable and can be erased.
std::int32_t do_Erasable();

// Speeds in kB/s (1,000 bytes). 0 asks for the maximum. The drive takes the fastest speed it
// supports that is not above the request (its slowest when all are above); the get calls
// report the speed in force. Set returns 1 when a drive is selected, else 0.
std::int32_t do_SetDeviceSpeed(std::int32_t readKBs, std::int32_t writeKBs);
std::int32_t do_GetReadSpeed();
std::int32_t do_GetWriteSpeed();

// ---------------------------------------------------------------------------------------------
// The disc layout and its options

/// Empties the layout and resets every option to its default (Joliet on, burn-proof on, OPC
/// on, no UDF bridge, finalise off, test write off, files that fail abort the write, no
/// session import, empty volume id). Returns 1; refused (0) while a long operation runs.
std::int32_t do_ClearAll();
/// Options, each returning 1. Joliet adds the long-name tree (Rock Ridge is always written).
std::int32_t do_SetJolietFS(std::int16_t on);
std::int32_t do_SetBurnProof(std::int16_t on);
std::int32_t do_SetPerformOPC(std::int16_t on);
/// Accepted and kept; no UDF bridge is written (the burning libraries write ISO 9660 only).
std::int32_t do_SetUDFBridge(std::int16_t on);
/// Close the disc after this session (no further sessions possible).
std::int32_t do_SetFinalizeDisc(std::int16_t on);
/// Simulate the write (the laser stays off; a simulated disc is left as it was).
std::int32_t do_SetTestWrite(std::int16_t on);
/// Both on: a source file that cannot be read is left out of the disc, reported through the
/// file-error routine and the error log, and the write goes on. Off (either): such a file
/// fails the write. In both cases do_GetErrorNumber gives kErrorSourceFile afterwards.
std::int32_t do_SetSkipFileOnError(std::int16_t on);
std::int32_t do_SetFileError_Skip(std::int16_t on);

/// Takes the newest session of the disc in the selected drive into the layout: the next burn
/// appends a session that holds the old tree plus the new items (a new item replaces an old one
/// of the same name). `session` 0 is the newest; `folder` must be "\" (the disc root).
/// 1 when the disc has a session that could be read; 0 otherwise (the burn then starts a disc
/// of its own).
std::int32_t do_ImportSession(std::int32_t session, const std::string& folder);
/// Creates folder `name` inside `parent` ("\" root, "\a\b" or "\a\b\"). 1 when it exists
/// afterwards (also when it did already); 0 for a missing parent or an empty or bad name. A name
/// given on its own may hold "\", an ordinary character of a local name; "/" is bad.
std::int32_t do_CreateDir(const std::string& parent, const std::string& name);
/// do_CreateDir of a folder that records the permissions, owner and times of the local folder
/// `sourceFolder`, read when the image is composed (a source gone by then leaves the defaults
/// of do_CreateDir). A folder that exists already keeps what it has.
std::int32_t do_CreateDirLike(const std::string& parent, const std::string& name,
                              const std::string& sourceFolder);
/// Puts the contents of a source folder into the layout folder `destination` (the root or a
/// created folder): files whose names match `mask` ("*.*" or "*" all; "*.txt;*.doc"; letter
/// case ignored), and with `recurse` its subfolders likewise (a subfolder stays even when no
/// file in it matches). With `wholeDisc`, or a source that is a drive root such as "E:\", the
/// tree of the disc in that drive is put in (a disc copy; its files are read from the disc when
/// the layout is written). 1 done; 0 when the source is missing, is not a folder or has no disc.
std::int32_t do_InsertDir(const std::string& destination, const std::string& sourcePath,
                          const std::string& mask, std::int16_t recurse, std::int16_t wholeDisc);
/// do_InsertDir (without a disc) into folder `name` of layout folder `parent`, which must exist:
/// the form that reaches a folder whose name holds "\", which a layout path would split.
std::int32_t do_InsertDirWithName(const std::string& parent, const std::string& name,
                                  const std::string& sourcePath, const std::string& mask,
                                  std::int16_t recurse);
/// Puts one source file into layout folder `folder` under `name`. Whole file: isPiece 0 (the
/// other numbers 0). A piece: isPiece -1, the bytes from startBlock x 2,048 of length
/// gibibytes x 1,073,741,824 + restBytes (cut at the file's end). `reserved` is not used.
/// 1 done; 0 when the source is missing or not a file, the folder is missing, or the name or
/// range is bad. The source is read when the disc is written.
std::int32_t do_InsertFileWithName(const std::string& folder, const std::string& sourcePath,
                                   const std::string& name, const std::string& reserved,
                                   std::int16_t isPiece, std::int32_t startBlock,
                                   std::int32_t restBytes, std::int32_t gibibytes);
/// Checks the layout and works out its image size. The size in blocks (> 0) when ready; 0 on
/// failure (see do_GetErrorNumber; kErrorSourceFile when a source went missing and files are
/// not skipped). Burns and builds need a prepared layout. The first burn or build after it
/// writes the tree this preparation listed; a later one, or one after the layout changed, lists
/// the sources afresh, so items added after the preparation are written too. Either way each
/// file is checked once just before the write, so one that went away or became unreadable
/// since is found, and one that changed makes the write list the sources afresh. A layout
/// prepared again with the same items (the next copy of a disc) takes the tree kept from the
/// last preparation as long as none of its source folders changed.
std::int32_t do_Prepare();
/// Volume id of the disc or image, kept as given (cut to 32 bytes, 16 characters in the Joliet
/// tree). May be set before or after do_Prepare. Returns 1.
std::int32_t do_SetVolumeID(const std::string& volumeId);
/// Volume set id of the disc or image: what the discs of one set share (cut to 128 bytes).
/// Empty writes none. Returns 1.
std::int32_t do_SetVolumeSetID(const std::string& volumeSetId);

// ---------------------------------------------------------------------------------------------
// Long operations (worker thread; see the top of this file)

/// Burns the layout onto the disc in the selected drive as a new session. `errorLogPath`, when
/// not empty, receives one line per source file that could not be read: the file error number,
/// TAB, the source path, LF.
std::int32_t do_Burn(disclib::DoneRoutine done, disclib::FileErrorRoutine fileError,
                     std::int32_t userValue, const std::string& errorLogPath);
/// Erases the rewritable disc in the selected drive: quick (non-zero) or full (0).
std::int32_t do_EraseDisc(std::int16_t quick, disclib::DoneRoutine done,
                          std::int32_t userValue = 0);
/// Writes the layout into an ISO image file at `imagePath`. The file appears under that name
/// only when the build succeeded; a failed or aborted build leaves any earlier file untouched.
std::int32_t do_BuildISOImage(const std::string& imagePath, disclib::DoneRoutine done,
                              disclib::FileErrorRoutine fileError, std::int32_t userValue,
                              const std::string& errorLogPath);
/// Burns an ISO 9660 image file onto the disc in the selected drive. Refused (0,
/// kErrorNotAnImage) when the file is not an ISO image.
std::int32_t do_BurnISOImage(const std::string& imagePath, disclib::DoneRoutine done,
                             std::int32_t userValue);
/// Blocks the running (or last) operation has done, and its size in blocks; 0 before the
/// size is known. An erase reports no blocks.
std::int32_t do_GetBlocksWritten();
std::int32_t do_GetImageSize();
/// Asks the running operation to stop; it then ends with the completion result 1. An erase
/// that has already begun still runs to its end first. 1 when an operation was running, else 0.
std::int32_t do_AbortBurn();
/// 0 idle; 1 while a long operation runs (until after its completion routine has returned).
std::int32_t do_GetState();
/// The error number of the last failure (ErrorNumber), then 0 until the next failure.
std::int32_t do_GetErrorNumber();
