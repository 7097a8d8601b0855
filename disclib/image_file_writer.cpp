#include "disclib/image_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  auto sourcesFailed = [&] { return problems.list().size() > problemsBefore; };

  TemporaryFile file(target);
  if (!file.valid()) {
    source->cancel(source.get());
    return kErrorTargetFile;
  }
  std::vector<char> chunk(kWriteChunk);
  std::size_t filled = 0;
  std::int32_t blocks = 0;
  auto readBlock = source->read_xt ? source->read_xt : source->read;
  for (;;) {
    if (control.abortRequested.load()) {
      source->cancel(source.get());
      return kErrorAborted;
    }
    // libisofs hands its image out in whole blocks.
    const int n = readBlock(source.get(), reinterpret_cast<unsigned char*>(chunk.data() + filled),
                            kBlock);
    if (n == 0) break;
    if (n < 0) return sourcesFailed() ? kErrorSourceFile : kErrorDevice;
    filled += static_cast<std::size_t>(n);
    control.blocksWritten.store(++blocks, std::memory_order_relaxed);
    if (filled + kBlock > chunk.size()) {
      if (!file.write(chunk.data(), filled)) {
        source->cancel(source.get());
        return kErrorTargetFile;
      }
      filled = 0;
    }
  }
  if (!file.write(chunk.data(), filled)) return kErrorTargetFile;
  if (sourcesFailed()) return kErrorSourceFile;
  if (!file.commit(target)) return kErrorTargetFile;
  return kErrorNone;
}

}  // namespace disclib::detail
