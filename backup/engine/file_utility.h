#pragma once
// The file operations of the backup application's copying: sizes, folders, the open-file test,
// and copying or appending a file in chunks of 262,144 bytes with a progress routine after each
// chunk that may abandon the operation. A failed operation leaves its error code for
// LastFileErrorCode (the numbers the error lists show; 39 when the disk is full) and never a
// half-written target: a copy goes to a temporary file beside the target that replaces it only
// when complete, an append that fails cuts the target back to its earlier bytes.
// Thread: any (the last error code is the calling thread's); every call blocks until done.
#include <QString>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

namespace backup {

/// Error codes of the file operations.
enum FileErrorCode : int {
  kFileOk = 0,
  kFileNotFoundCode = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kWriteProtected = 19,
  kWriteFault = 29,
  kReadFault = 30,
  kFileInUse = 32,
  kNameTooLong = 206,
  kDiskFull = 39,
  kOperationAbandoned = 1235,
  kOtherFileError = 1117,
};

inline constexpr std::int64_t kCopyChunkBytes = 262144;

/// After each chunk: the number of chunks of this file done so far; false abandons.
using ChunkProgress = std::function<bool(std::int64_t chunksDone)>;

/// The size in bytes of the file at `path`; 0 when it cannot be read.
std::int64_t FileSizeOf(const QString& path);
/// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolder(const QString& path);
/// The files that programs other than this one hold open, as they were when gathered: one
/// look at every process costs as much as one look at one file, so a restore gathers them
/// once per disc.
class FilesOpenElsewhere {
 public:
  static FilesOpenElsewhere gather();
  /// Whether the file with this device and inode number is among them.
  bool holds(dev_t device, ino_t inode) const { return files_.contains({device, inode}); }
  /// Whether the file at `path` is among them.
  bool holds(const QString& path) const;

 private:
  std::set<std::pair<dev_t, ino_t>> files_;
};

/// Copies `source` over `target` (created or replaced). kFileOk or the error code.
int CopyFileInChunks(const QString& source, const QString& target, const ChunkProgress& progress);
/// Adds the bytes of `source` at the end of `target` (created when missing). kFileOk or the
/// error code.
int AppendFileInChunks(const QString& source, const QString& target,
                       const ChunkProgress& progress);

/// The code of the calling thread's last failed operation.
int LastFileErrorCode();
/// A readable text for `code`.
QString FileErrorCodeText(int code);
/// The code of an errno value.
int FileErrorCodeOf(int errorNumber);

}  // namespace backup
