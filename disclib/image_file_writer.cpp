#include "disclib/image_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "disclib/disclib.h"

namespace disclib::detail {

namespace fs = std::filesystem;

namespace {

constexpr int kBlock = 2048;
constexpr std::size_t kWriteChunk = 4 << 20;

/// The temporary file: removed unless it was renamed onto the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& target) {
    std::string pattern = target.string() + ".partXXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ >= 0) path_ = pattern;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool valid() const { return fd_ >= 0; }
  bool write(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  /// Flushes, closes and renames onto `target`. False leaves the target as it was.
  bool commit(const fs::path& target) {
    // A file that is replaced keeps its permissions (a private one stays private); a new one
    // gets the usual permissions rather than mkstemp's private ones.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
      ::fchmod(fd_, existing.st_mode & 07777);
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(fd_, 0666 & ~mask);
    }
    const bool flushed = ::fdatasync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!flushed || !closed || std::rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

/// Streams the whole image from `source` into `file`: kErrorNone when every byte arrived, else
/// the error number (kErrorDevice for a read that failed; the caller tells a source file apart).
std::int32_t copyImage(burn::burn_source& source, off_t size, TemporaryFile& file,
                       OperationControl& control) {
  // Whole chunks are taken from libisofs' ring buffer at once: a read per 2,048-byte block
  // costs a lock and a wake-up each.
  std::vector<char> chunk(kWriteChunk);
  const auto readChunk = source.read_xt ? source.read_xt : source.read;
  off_t left = size;
  while (left > 0) {
    if (control.abortRequested.load()) return kErrorAborted;
    const int wanted = static_cast<int>(std::min<off_t>(left, static_cast<off_t>(chunk.size())));
    const int n = readChunk(&source, reinterpret_cast<unsigned char*>(chunk.data()), wanted);
    if (n <= 0) return kErrorDevice;
    if (!file.write(chunk.data(), static_cast<std::size_t>(n))) return kErrorTargetFile;
    left -= n;
    control.blocksWritten.store(static_cast<std::int32_t>((size - left) / kBlock),
                                std::memory_order_relaxed);
  }
  return kErrorNone;
}

}  // namespace

std::int32_t writeImageFile(IsoImage* image, IsoWriteOpts* options, const fs::path& target,
                            OperationControl& control, const SourceProblems& problems) {
  ::burn_source* raw = nullptr;
  if (iso_image_create_burn_source(image, options, &raw) < 0 || raw == nullptr)
    return kErrorDevice;
  BurnSourcePtr source(toBurn(raw));
  const off_t size = source->get_size(source.get());
  control.imageBlocks.store(static_cast<std::int32_t>(size / kBlock));
  const auto problemsBefore = problems.list().size();

  TemporaryFile file(target);
  std::int32_t error = file.valid() ? copyImage(*source, size, file, control) : kErrorTargetFile;
  // Cancelling joins libisofs' writer thread, which outlives the last byte it hands out and
  // then drops counts (on the image, on libisofs' shared objects) that are not atomic: it must
  // be gone before the source and the image are released.
  source->cancel(source.get());
  const bool sourcesFailed = problems.list().size() > problemsBefore;
  if (sourcesFailed && (error == kErrorNone || error == kErrorDevice)) return kErrorSourceFile;
  if (error != kErrorNone) return error;
  return file.commit(target) ? kErrorNone : kErrorTargetFile;
}

}  // namespace disclib::detail
