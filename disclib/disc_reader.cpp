// Reading a disc's files for restoring, and its volume information.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <cctype>
#include <cerrno>
#include <unordered_map>
#include <vector>

#include "disclib/burn_libraries.h"
#include "disclib/disc_tree.h"
#include "disclib/disclib.h"
#include "disclib/drive_access.h"
#include "disclib/file_system_probe.h"
#include "disclib/layout.h"

namespace disclib {

using namespace detail;

namespace {

constexpr const char* kFileSystemName = "ISO9660";
constexpr const char* kUdfName = "UDF";
constexpr std::int64_t kBlockBytes = 2048;

std::string lowerAscii(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

/// "E:\a\b" and "\a\b" and "a/b" all name a\b.
std::optional<LayoutPath> discPathOf(std::string_view text) {
  if (text.size() >= 2 && text[1] == ':' && driveLetterOf(text) != 0) text.remove_prefix(2);
  return parseLayoutPath(text);
}

std::string joinDiscPath(const LayoutPath& parts) {
  std::string path;
  for (const auto& part : parts) path += "\\" + part;
  return path.empty() ? "\\" : path;
}

struct StreamCloser {
  void operator()(IsoStream* stream) const {
    iso_stream_close(stream);
    iso_stream_unref(stream);
  }
};

/// Copies `bytes` from `in` at `offset` to the end of what was written to `out`: in the
/// kernel when both allow it, else through `buffer` (made `bufferBytes` long when it is
/// first needed). 0 or the errno of the failure.
int copyRange(int in, off_t offset, int out, std::size_t bytes, bool& inKernel,
              std::vector<char>& buffer, std::size_t bufferBytes) {
  while (bytes > 0) {
    if (inKernel) {
      const ssize_t n = ::copy_file_range(in, &offset, out, nullptr, bytes, 0);
      if (n > 0) {
        bytes -= static_cast<std::size_t>(n);
        continue;
      }
      if (n == 0) return EIO;  // the disc ends before the file
      if (errno == EINTR) continue;
      inKernel = false;  // not between these two files (a device, another file system, append)
    }
    if (buffer.size() < bufferBytes) buffer.resize(bufferBytes);
    const std::size_t want = std::min(bytes, buffer.size());
    const ssize_t got = ::pread(in, buffer.data(), want, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return EIO;
    for (std::size_t done = 0; done < static_cast<std::size_t>(got);) {
      const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(got) - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return w < 0 ? errno : ENOSPC;
      done += static_cast<std::size_t>(w);
    }
    offset += got;
    bytes -= static_cast<std::size_t>(got);
  }
  return 0;
}

}  // namespace

struct DiscReader::Impl {
  std::string node;  // the drive node whose blocks the tree's files lie in
  std::shared_ptr<const DiscTree> tree;
  VolumeInfo volume;
  std::vector<DiscEntry> entries;
  std::vector<IsoNode*> nodes;   // parallel to entries; owned by the tree
  // Restores look up every file: by its exact path first, by its path in lower case only when
  // no name matches exactly (the first of names that differ in case alone).
  std::unordered_map<std::string, std::size_t> byPath;
  std::unordered_map<std::string, std::size_t> byLowerPath;
  // Kept from the first copy on for the reader's life: a disc of many small files is not
  // opened, nor a buffer made, once for each of them.
  mutable int nodeFd = -1;
  mutable std::vector<char> buffer;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (nodeFd >= 0) ::close(nodeFd);
  }

  /// The drive node open for reading; -1 when it cannot be opened.
  int openNode() const {
    if (nodeFd < 0) nodeFd = ::open(node.c_str(), O_RDONLY | O_CLOEXEC);
    return nodeFd;
  }

  void collect(IsoDir* dir, LayoutPath& path) {
    IsoDirIter* iter = nullptr;
    if (iso_dir_get_children(dir, &iter) < 0) return;
    std::vector<IsoNode*> children;
    IsoNode* node = nullptr;
    while (iso_dir_iter_next(iter, &node) == 1) children.push_back(node);
    iso_dir_iter_free(iter);
    std::sort(children.begin(), children.end(), [](IsoNode* a, IsoNode* b) {
      return std::string_view(iso_node_get_name(a)) < std::string_view(iso_node_get_name(b));
    });
    for (IsoNode* child : children) {
      const auto type = iso_node_get_type(child);
      if (type != LIBISO_DIR && type != LIBISO_FILE) continue;
      path.emplace_back(iso_node_get_name(child));
      DiscEntry entry;
      entry.path = joinDiscPath(path);
      entry.isFolder = type == LIBISO_DIR;
      if (!entry.isFolder)
        entry.size = iso_stream_get_size(iso_file_get_stream(reinterpret_cast<IsoFile*>(child)));
      entry.permissionsRecorded = tree->recordsPermissions();
      if (entry.permissionsRecorded) {
        entry.mode = iso_node_get_permissions(child) & 07777;
        entry.owner = iso_node_get_uid(child);
        entry.group = iso_node_get_gid(child);
      }
      byPath.emplace(entry.path, entries.size());
      byLowerPath.emplace(lowerAscii(entry.path), entries.size());
      entries.push_back(entry);
      nodes.push_back(child);
      if (entry.isFolder) collect(reinterpret_cast<IsoDir*>(child), path);
      path.pop_back();
    }
  }

  /// A file's bytes straight from the extents that hold it on the disc, a chunk at a time:
  /// no block passes through the file system library. 0 or the errno of the failure; nullopt
  /// when the file's extents are not plain data on the drive node (then its stream is read).
  std::optional<int> copyExtents(IsoFile* file, int out, std::size_t chunkBytes,
                                 ChunkProgress progress, void* context) const {
    int count = 0;
    iso_file_section* sections = nullptr;
    if (iso_file_get_old_image_sections(file, &count, &sections, 0) != 1 || count <= 0)
      return std::nullopt;
    const std::unique_ptr<iso_file_section, decltype(&std::free)> owned(sections, &std::free);
    IsoStream* stream = iso_file_get_stream(file);
    std::uint64_t total = 0;
    for (int k = 0; k < count; ++k) total += sections[k].size;
    if (iso_stream_get_input_stream(stream, 0) != nullptr ||
        total != static_cast<std::uint64_t>(iso_stream_get_size(stream)))
      return std::nullopt;
    const int in = openNode();
    if (in < 0) return std::nullopt;
    bool inKernel = true;
    std::int32_t chunks = 0;
    std::size_t inChunk = 0;
    int failure = 0;
    for (int k = 0; k < count && failure == 0; ++k) {
      off_t offset = static_cast<off_t>(sections[k].block) * kBlockBytes;
      std::size_t left = sections[k].size;
      while (left > 0 && failure == 0) {
        const std::size_t step = std::min(left, chunkBytes - inChunk);
        failure = copyRange(in, offset, out, step, inKernel, buffer, chunkBytes);
        offset += static_cast<off_t>(step);
        left -= step;
        inChunk += step;
        if (failure == 0 && inChunk == chunkBytes) {
          inChunk = 0;
          if (progress != nullptr && progress(++chunks, context) != 0) failure = ECANCELED;
        }
      }
    }
    if (failure == 0 && inChunk > 0 && progress != nullptr && progress(++chunks, context) != 0)
      failure = ECANCELED;
    return failure;
  }

  std::optional<std::size_t> indexOf(std::string_view discPath) const {
    const auto parts = discPathOf(discPath);
    if (!parts || parts->empty()) return std::nullopt;
    const std::string path = joinDiscPath(*parts);
    if (const auto exact = byPath.find(path); exact != byPath.end()) return exact->second;
    const auto found = byLowerPath.find(lowerAscii(path));
    if (found == byLowerPath.end()) return std::nullopt;
    return found->second;
  }
};

std::optional<DiscReader> DiscReader::open(std::string_view drivePath) {
  if (!ensureBurnLibraries()) return std::nullopt;
  const auto drive = resolveDrive(drivePath);
  if (!drive) return std::nullopt;
  auto tree = DiscTree::read(*drive);
  if (!tree) return std::nullopt;
  auto impl = std::make_unique<Impl>();
  impl->tree = std::move(tree);
  impl->node = drive->node.string();
  impl->volume = VolumeInfo{impl->tree->volumeId(), kFileSystemName, impl->tree->volumeSetId()};
  LayoutPath path;
  impl->collect(iso_image_get_root(impl->tree->image()), path);
  return DiscReader(impl.release());
}

DiscReader::DiscReader(Impl* impl) : impl_(impl) {}
DiscReader::DiscReader(DiscReader&& other) noexcept : impl_(std::exchange(other.impl_, nullptr)) {}
DiscReader& DiscReader::operator=(DiscReader&& other) noexcept {
  if (this != &other) {
    delete impl_;
    impl_ = std::exchange(other.impl_, nullptr);
  }
  return *this;
}
DiscReader::~DiscReader() { delete impl_; }

const VolumeInfo& DiscReader::volume() const { return impl_->volume; }
const std::vector<DiscEntry>& DiscReader::entries() const { return impl_->entries; }

std::optional<DiscEntry> DiscReader::find(std::string_view discPath) const {
  const auto index = impl_->indexOf(discPath);
  if (!index) return std::nullopt;
  return impl_->entries[*index];
}

bool DiscReader::copyFile(std::string_view discPath, const std::string& target, bool append,
                          std::size_t chunkBytes, ChunkProgress progress, void* context,
                          int* why) const {
  const auto index = impl_->indexOf(discPath);
  if (!index || impl_->entries[*index].isFolder) {
    if (why != nullptr) *why = ENOENT;
    return false;
  }
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(target.c_str(), flags, 0666);
  if (fd < 0) {
    if (why != nullptr) *why = errno;
    return false;
  }
  const off_t startSize = ::lseek(fd, 0, SEEK_END);
  int failure = 0;
  bool ok = copyInto(discPath, fd, chunkBytes, progress, context, &failure);
  if (!ok && append && ::ftruncate(fd, startSize) != 0) failure = errno;
  if (::close(fd) != 0 && ok) {
    failure = errno;
    ok = false;
  }
  if (!ok && !append) ::unlink(target.c_str());
  if (!ok && why != nullptr) *why = failure;
  return ok;
}

bool DiscReader::copyInto(std::string_view discPath, int fd, std::size_t chunkBytes,
                          ChunkProgress progress, void* context, int* why) const {
  const auto fail = [&](int errorNumber) {
    if (why != nullptr) *why = errorNumber;
    return false;
  };
  const auto index = impl_->indexOf(discPath);
  if (!index || impl_->entries[*index].isFolder) return fail(ENOENT);
  if (chunkBytes == 0) return fail(EINVAL);
  auto* file = reinterpret_cast<IsoFile*>(impl_->nodes[*index]);
  if (const auto direct = impl_->copyExtents(file, fd, chunkBytes, progress, context))
    return *direct == 0 ? true : fail(*direct);
  IsoStream* stream = iso_file_get_stream(file);
  iso_stream_ref(stream);
  if (iso_stream_open(stream) < 0) {
    iso_stream_unref(stream);
    return fail(EIO);
  }
  std::unique_ptr<IsoStream, StreamCloser> open(stream);

  std::vector<char>& buffer = impl_->buffer;
  if (buffer.size() != chunkBytes) buffer.resize(chunkBytes);
  std::int32_t chunks = 0;
  for (;;) {
    std::size_t filled = 0;
    int n = 0;
    // libisofs streams hand out at most one block at a time: gather a whole chunk.
    while (filled < buffer.size() &&
           (n = iso_stream_read(stream, buffer.data() + filled,
                                std::min<std::size_t>(buffer.size() - filled, 65536))) > 0)
      filled += static_cast<std::size_t>(n);
    if (n < 0) return fail(EIO);
    for (std::size_t done = 0; done < filled;) {
      const ssize_t w = ::write(fd, buffer.data() + done, filled - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return fail(w < 0 ? errno : ENOSPC);
      done += static_cast<std::size_t>(w);
    }
    if (filled == 0) return true;
    ++chunks;
    if (progress != nullptr && progress(chunks, context) != 0) return fail(ECANCELED);
    if (filled < buffer.size()) return true;
  }
}

std::optional<VolumeInfo> readVolumeInfo(std::string_view drivePath) {
  if (!ensureBurnLibraries()) return std::nullopt;
  const auto drive = resolveDrive(drivePath);
  if (!drive) return std::nullopt;
  const auto start = DiscTree::newestSessionStart(*drive);
  if (!start) return std::nullopt;
  const auto tree = DiscTree::readSession(*drive, *start);
  const auto probed = probeFileSystem(drive->node, std::int64_t{*start} * kBlockBytes);
  const bool udf = probed && probed->type == "udf";
  if (tree) return VolumeInfo{tree->volumeId(), udf ? kUdfName : kFileSystemName, tree->volumeSetId()};
  // A disc with UDF alone: named, though its files cannot be read here.
  if (udf) return VolumeInfo{probed->label, kUdfName, {}};
  return std::nullopt;
}

}  // namespace disclib
