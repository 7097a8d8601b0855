#include "disclib/file_range_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "disclib/disclib.h"

namespace disclib::detail {

namespace {

// libisofs.h hides struct iso_stream from C++ (its member is called "class"); this is the
// same layout. libisofs frees the struct itself with free() once the last reference goes.
struct StreamHeader {
  IsoStreamIface* iface;
  int refcount;
  void* data;
};

constexpr std::size_t kReadAhead = 1 << 20;

// One per file of a layout: kept small, as a large tree holds hundreds of thousands of them
// (a plain string for the path, where a path object would hold each of its parts apart).
struct RangeData {
  std::string path;
  std::int64_t offset = 0;
  std::int64_t length = 0;
  std::shared_ptr<SourceProblems> problems;
  SourceVersion version;
  ino_t serial = 0;
  int fd = -1;
  std::int64_t position = 0;      // bytes of the range delivered so far
  std::vector<char> buffer;       // read ahead, so that 2,048-byte requests cost no syscall
  std::size_t bufferStart = 0;
  std::size_t bufferEnd = 0;
  bool failed = false;
};

RangeData& dataOf(IsoStream* stream) {
  return *static_cast<RangeData*>(reinterpret_cast<StreamHeader*>(stream)->data);
}

void closeFile(RangeData& d) {
  if (d.fd >= 0) ::close(d.fd);
  d.fd = -1;
  // A kept image keeps its streams between writes: an unfinished read-ahead goes with the file.
  std::vector<char>().swap(d.buffer);
}

int rangeOpen(IsoStream* stream) {
  RangeData& d = dataOf(stream);
  closeFile(d);
  d.position = 0;
  d.bufferStart = d.bufferEnd = 0;
  d.failed = false;
  d.fd = ::open(d.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (d.fd < 0) {
    d.problems->add(fileErrorNumberOf(errno), d.path);
    d.failed = true;
    return static_cast<int>(ISO_FILE_ACCESS_DENIED);
  }
  ::posix_fadvise(d.fd, d.offset, d.length, POSIX_FADV_SEQUENTIAL);
  return 1;
}

int rangeClose(IsoStream* stream) {
  closeFile(dataOf(stream));
  return 1;
}

off_t rangeSize(IsoStream* stream) { return static_cast<off_t>(dataOf(stream).length); }

bool refill(RangeData& d) {
  if (d.buffer.empty())
    d.buffer.resize(static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kReadAhead), d.length - d.position)));
  const std::int64_t wanted =
      std::min<std::int64_t>(static_cast<std::int64_t>(d.buffer.size()), d.length - d.position);
  std::int64_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::pread(d.fd, d.buffer.data() + got, static_cast<std::size_t>(wanted - got),
                              static_cast<off_t>(d.offset + d.position + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A read error, or the file ends before the range: what is left would be zeros.
      d.problems->add(n < 0 ? fileErrorNumberOf(errno) : kFileReadFault, d.path);
      d.failed = true;
      return false;
    }
    got += n;
  }
  d.bufferStart = 0;
  d.bufferEnd = static_cast<std::size_t>(got);
  return true;
}

int rangeRead(IsoStream* stream, void* buf, size_t count) {
  RangeData& d = dataOf(stream);
  if (d.fd < 0 || d.failed) return static_cast<int>(ISO_FILE_READ_ERROR);
  auto* out = static_cast<char*>(buf);
  std::size_t done = 0;
  while (done < count && d.position < d.length) {
    if (d.bufferStart == d.bufferEnd && !refill(d)) return static_cast<int>(ISO_FILE_READ_ERROR);
    const std::size_t n = std::min(count - done, d.bufferEnd - d.bufferStart);
    std::memcpy(out + done, d.buffer.data() + d.bufferStart, n);
    d.bufferStart += n;
    d.position += static_cast<std::int64_t>(n);
    done += n;
  }
  if (d.position >= d.length) std::vector<char>().swap(d.buffer);
  return static_cast<int>(done);
}

int rangeIsRepeatable(IsoStream*) { return 1; }

void rangeGetId(IsoStream* stream, unsigned int* fsId, dev_t* devId, ino_t* inoId) {
  // Each range is its own content: two ranges of one file must never be merged.
  *fsId = 0;
  *devId = 0;
  *inoId = dataOf(stream).serial;
}

void rangeFree(IsoStream* stream) {
  RangeData* d = &dataOf(stream);
  closeFile(*d);
  delete d;
}

int rangeUpdateSize(IsoStream*) { return 1; }

IsoStreamIface kRangeIface = {
    1, {'u', 's', 'e', 'r'}, rangeOpen, rangeClose, rangeSize, rangeRead, rangeIsRepeatable,
    rangeGetId, rangeFree, rangeUpdateSize, nullptr, nullptr, nullptr,
};

}  // namespace

SourceVersion versionOf(const struct stat& st) {
  return {static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

IsoStream* newFileRangeStream(const std::filesystem::path& path, std::int64_t offset,
                              std::int64_t length, std::shared_ptr<SourceProblems> problems,
                              SourceVersion version) {
  auto* header = static_cast<StreamHeader*>(std::calloc(1, sizeof(StreamHeader)));
  if (header == nullptr) return nullptr;
  auto* data = new (std::nothrow) RangeData;
  if (data == nullptr) {
    std::free(header);
    return nullptr;
  }
  data->path = path.string();
  data->offset = offset;
  data->length = length;
  data->problems = std::move(problems);
  data->version = version;
  data->serial = ++serial_id;
  header->iface = &kRangeIface;
  header->refcount = 1;
  header->data = data;
  return reinterpret_cast<IsoStream*>(header);
}

const std::string* fileRangeSourceOf(IsoStream* stream) {
  if (stream == nullptr || reinterpret_cast<StreamHeader*>(stream)->iface != &kRangeIface)
    return nullptr;
  return &dataOf(stream).path;
}

FileProbe probeFileRange(IsoStream* stream) {
  const RangeData& d = dataOf(stream);
  const int fd = ::open(d.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {fileErrorNumberOf(errno), false};
  struct stat st {};
  FileProbe probe;
  char first[1];
  if (::fstat(fd, &st) != 0) {
    probe.error = kFileReadFault;
  } else if (d.version.size >= 0 && !(versionOf(st) == d.version)) {
    probe.changed = true;  // the range may no longer be the file's: composing again tells
  } else if (st.st_size < d.offset + d.length) {
    probe.error = kFileReadFault;
  } else if (d.length > 0 && ::pread(fd, first, 1, static_cast<off_t>(d.offset)) != 1) {
    probe.error = fileErrorNumberOf(errno);
  }
  ::close(fd);
  return probe;
}

}  // namespace disclib::detail
