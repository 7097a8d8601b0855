/*
 * Copies and appends files, makes folders and finds files open in other processes through POSIX
 * calls, reporting failures as the header's codes. A copy and an append both open the source with
 * openSource and stream it through pump, then sync and close the target before reporting success.
 * Failures pass through fail, which stores the code that LastFileErrorCode returns. Success does
 * not reset that code, so it has meaning only after a call that reported a failure.
 */
#include "backup/engine/file_utility.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace backup {
namespace {

thread_local int lastError = kFileOk;

// Returns the code it stores, so a caller can record and return a failure in one statement.
int fail(int code) {
  lastError = code;
  return code;
}

// Call this straight after the failing call, since a later library call may overwrite errno.
int failFromErrno() { return fail(FileErrorCodeOf(errno)); }

/// Closes a descriptor when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor number twice, and by the second time that number could
  // belong to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Closes now; false when closing reported an error (a delayed write failure).
  bool close() {
    // The member is cleared before closing so that the destructor does not close the number again.
    // Call this only while valid() holds.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// write may take fewer bytes than it was given, so the loop advances by what was taken and
// repeats. An interrupted call is retried. On false, errno still describes the failed write, and
// pump reads it from there.
bool writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// EIO does not say which direction failed, so the caller's side decides: 30 here, 29 in
// writeErrorCode.
int readErrorCode(int errorNumber) {
  return errorNumber == EIO ? kReadFault : FileErrorCodeOf(errorNumber);
}

int writeErrorCode(int errorNumber) {
  return errorNumber == EIO ? kWriteFault : FileErrorCodeOf(errorNumber);
}

/// Copies every byte of `in` to `out` in chunks, asking `progress` after each. kFileOk or the
/// code of the failure.
int pump(int in, int out, const ChunkProgress& progress) {
  std::vector<char> chunk(static_cast<std::size_t>(kCopyChunkBytes));
  // Counts chunks from 1. A file of 600,000 bytes gives two chunks of 262,144 and one of 75,712,
  // so progress receives 1, 2 and 3.
  for (std::int64_t chunks = 1;; ++chunks) {
    std::size_t filled = 0;
    // read may return less than asked before the end of the file. Filling the chunk first keeps
    // the progress count tied to whole chunks and lets a short chunk mean the end.
    while (filled < chunk.size()) {
      const ssize_t got = ::read(in, chunk.data() + filled, chunk.size() - filled);
      if (got < 0) {
        if (errno == EINTR) continue;
        return readErrorCode(errno);
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    // Reached with nothing read when the source is empty or its size is an exact multiple of the
    // chunk size. Progress is not called for this pass, so an empty source never calls it.
    if (filled == 0) return kFileOk;
    if (!writeAll(out, chunk.data(), filled)) return writeErrorCode(errno);
    // The last chunk is asked about too, so false abandons the operation even when every byte has
    // been written.
    if (progress && !progress(chunks)) return kOperationAbandoned;
    if (filled < chunk.size()) return kFileOk;
  }
}

int openSource(const QString& source) {
  return ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

// Folds related errno values into one code, so a used-up quota and a file over the size limit both
// count as a full disk. EIO has no case and would become kOtherFileError, which is why pump goes
// through readErrorCode and writeErrorCode.
int FileErrorCodeOf(int errorNumber) {
  switch (errorNumber) {
    case 0: return kFileOk;
    case ENOENT: return kFileNotFoundCode;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return kAccessDenied;
    case EROFS: return kWriteProtected;
    case EBUSY:
    case ETXTBSY: return kFileInUse;
    case ENAMETOOLONG: return kNameTooLong;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    default: return kOtherFileError;
  }
}

int LastFileErrorCode() { return lastError; }

QString FileErrorCodeText(int code) {
  switch (code) {
    case kFileOk: return QStringLiteral("The operation completed successfully.");
    case kFileNotFoundCode: return QStringLiteral("The system cannot find the file specified.");
    case kPathNotFound: return QStringLiteral("The system cannot find the path specified.");
    case kAccessDenied: return QStringLiteral("Access is denied.");
    case kWriteProtected: return QStringLiteral("The media is write protected.");
    case kWriteFault: return QStringLiteral("The system cannot write to the specified device.");
    case kReadFault: return QStringLiteral("The system cannot read from the specified device.");
    case kFileInUse:
      return QStringLiteral("The process cannot access the file because it is being used by "
                            "another process.");
    case kDiskFull: return QStringLiteral("There is not enough space on the disk.");
    case kNameTooLong: return QStringLiteral("The filename or extension is too long.");
    case kOperationAbandoned: return QStringLiteral("The request was aborted.");
    // kOtherFileError has no text of its own and comes out as "Error 1117."
    default: return QStringLiteral("Error %1.").arg(code);
  }
}

std::int64_t FileSizeOf(const QString& path) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
    failFromErrno();
    return 0;
  }
  // A folder or device gives 0 without recording an error. stat follows symbolic links, so a link
  // gives the size of the file it leads to.
  return S_ISREG(status.st_mode) ? status.st_size : 0;
}

bool CreateFolder(const QString& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                      error);
  // The folder's presence decides, not the reported error, so a folder that already existed or
  // that another process just made counts as success.
  if (QFileInfo(path).isDir()) return true;
  fail(error ? FileErrorCodeOf(error.value()) : kPathNotFound);
  return false;
}

FilesOpenElsewhere FilesOpenElsewhere::gather() {
  FilesOpenElsewhere open;
  const QString self = QString::number(::getpid());
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& process : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    // Process folders in /proc are named by process number; other entries there fail the
    // conversion and are skipped.
    bool numeric = false;
    process.toInt(&numeric);
    if (!numeric || process == self) continue;
    const QDir fds(proc.filePath(process + QStringLiteral("/fd")));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
      struct stat held {};
      // stat follows the descriptor's link to the open file itself. Keeping device and inode
      // instead of the name lets holds recognise the file under another path or hard link. Pipes,
      // sockets and devices are left out.
      if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &held) == 0 &&
          S_ISREG(held.st_mode))
        open.files_.emplace(held.st_dev, held.st_ino);
    }
  }
  return open;
}

// A path that cannot be examined counts as not held.
bool FilesOpenElsewhere::holds(const QString& path) const {
  struct stat wanted {};
  return ::stat(QFile::encodeName(path).constData(), &wanted) == 0 &&
         holds(wanted.st_dev, wanted.st_ino);
}

int CopyFileInChunks(const QString& source, const QString& target, const ChunkProgress& progress) {
  Descriptor in(openSource(source));
  if (!in.valid()) return failFromErrno();
  // mkostemp overwrites the six X characters in this buffer, so from then on it holds the real
  // temporary name for rename and unlink. Being in the target's folder lets rename work, as it
  // cannot cross file systems.
  QByteArray temporary = QFile::encodeName(target + QStringLiteral(".partXXXXXX"));
  Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!out.valid()) return failFromErrno();
  struct stat sourceStatus {};
  int code = kFileOk;
  // mkostemp creates the file for its owner alone, so the source's permission bits are copied
  // over. The mask 0777 drops the set-user-ID, set-group-ID and sticky bits.
  if (::fstat(in.get(), &sourceStatus) != 0 || ::fchmod(out.get(), sourceStatus.st_mode & 0777) != 0)
    code = FileErrorCodeOf(errno);
  if (code == kFileOk) code = pump(in.get(), out.get(), progress);
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (code == kFileOk && ::fsync(out.get()) != 0) code = writeErrorCode(errno);
  // Closes on failure as well, but an earlier code is kept because it names the first cause.
  if (!out.close() && code == kFileOk) code = writeErrorCode(errno);
  if (code == kFileOk && ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
    code = FileErrorCodeOf(errno);
  if (code != kFileOk) {
    ::unlink(temporary.constData());
    return fail(code);
  }
  return kFileOk;
}

int AppendFileInChunks(const QString& source, const QString& target,
                       const ChunkProgress& progress) {
  // The source is opened first, so a missing source does not create an empty target.
  Descriptor in(openSource(source));
  if (!in.valid()) return failFromErrno();
  Descriptor out(::open(QFile::encodeName(target).constData(),
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (!out.valid()) return failFromErrno();
  // The size before the first write is what a failed append is cut back to.
  struct stat before {};
  if (::fstat(out.get(), &before) != 0) return failFromErrno();
  int code = pump(in.get(), out.get(), progress);
  // A file that cannot be synchronised (a device) reports EINVAL: nothing was lost.
  if (code == kFileOk && ::fsync(out.get()) != 0 && errno != EINVAL) code = writeErrorCode(errno);
  if (code == kFileOk && !out.close()) code = writeErrorCode(errno);
  // With 1,000 bytes before, a failure after one chunk cuts the file from 263,144 back to 1,000. A
  // target that this call created stays as an empty file. If the cut fails too, kWriteFault
  // replaces the first code.
  if (code != kFileOk) {
    // The earlier bytes stay; what this append added goes again.
    if (S_ISREG(before.st_mode) &&
        ::truncate(QFile::encodeName(target).constData(), before.st_size) != 0)
      code = kWriteFault;
    return fail(code);
  }
  return kFileOk;
}

}  // namespace backup
