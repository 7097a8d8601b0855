/*
 * Finds where the newest session on a disc starts and has libisofs import that session's directory
 * tree into memory. The drive is grabbed only to ask for the start block. The import then reads
 * the drive node through a data source of its own, whose callbacks share one ReadAhead state
 * holding the descriptor and a window of cached blocks. That source must be open before a block
 * can be read.
 */
#include "disclib/disc_tree.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "disclib/burn_libraries.h"
#include "platform/medium_declaration.h"

namespace disclib::detail {

// A simulated drive with no declaration, or one declared blank, is turned away before any grab.
// After that only an appendable or full disc has a session to report, so every other status gives
// an empty result.
std::optional<int> DiscTree::newestSessionStart(const DriveAddress& address) {
  if (address.simulated) {
    // A disc declared blank may still hold an older image in its file: it does not count.
    const auto declared = platform::readMediumDeclaration(address.node);
    if (!declared || declared->state == platform::DiscState::Blank) return std::nullopt;
  }
  auto grabbed = GrabbedDrive::acquire(address, kGrabPlain);
  if (!grabbed) return std::nullopt;
  const auto status = isoburn_disc_get_status(grabbed->drive());
  if (status != burn::BURN_DISC_APPENDABLE && status != burn::BURN_DISC_FULL) return std::nullopt;
  int start = 0;
  if (isoburn_disc_get_msc1(grabbed->drive(), &start) <= 0) return std::nullopt;
  return start;
}

namespace {

constexpr std::size_t kBlockBytes = 2048;
// Files are read a block at a time: one read of 64 blocks serves the next 63 from memory.
constexpr std::size_t kReadAheadBlocks = 64;

/// The drive node read with read-ahead, for libisofs. Opened and closed by libisofs in
/// balanced pairs.
struct ReadAhead {
  std::string path;
  int fd = -1;
  std::vector<std::uint8_t> cache = std::vector<std::uint8_t>(kReadAheadBlocks * kBlockBytes);
  // The cache holds blocks first to first + count - 1; a count of 0 makes every lookup miss,
  // whatever first says.
  std::uint32_t first = 0;   // the first cached block
  std::uint32_t count = 0;   // cached blocks
};

ReadAhead& readAheadOf(IsoDataSource* source) { return *static_cast<ReadAhead*>(source->data); }

int openReadAhead(IsoDataSource* source) {
  ReadAhead& data = readAheadOf(source);
  if (data.fd >= 0) return static_cast<int>(ISO_FILE_ALREADY_OPENED);
  data.fd = ::open(data.path.c_str(), O_RDONLY | O_CLOEXEC);
  // Blocks cached under an earlier descriptor must not answer reads made through this one.
  data.count = 0;
  return data.fd >= 0 ? ISO_SUCCESS : static_cast<int>(ISO_FILE_ERROR);
}

int closeReadAhead(IsoDataSource* source) {
  ReadAhead& data = readAheadOf(source);
  if (data.fd < 0) return static_cast<int>(ISO_FILE_NOT_OPENED);
  ::close(data.fd);
  data.fd = -1;
  data.count = 0;
  return ISO_SUCCESS;
}

int readAheadBlock(IsoDataSource* source, std::uint32_t block, std::uint8_t* buffer) {
  ReadAhead& data = readAheadOf(source);
  if (buffer == nullptr) return static_cast<int>(ISO_NULL_POINTER);
  if (data.fd < 0) return static_cast<int>(ISO_FILE_NOT_OPENED);
  // With first 100 and count 64, blocks 100 to 163 come from memory; block 164 misses and refills
  // the window from 164 on. A step back to block 99 also refills, starting at 99.
  if (block < data.first || block >= data.first + data.count) {
    std::size_t filled = 0;
    const off_t offset = static_cast<off_t>(block) * static_cast<off_t>(kBlockBytes);
    // pread may return less than asked, so the loop goes on until the cache is full or nothing
    // more comes.
    while (filled < data.cache.size()) {
      const ssize_t got = ::pread(data.fd, data.cache.data() + filled, data.cache.size() - filled,
                                  offset + static_cast<off_t>(filled));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    if (filled == 0) {
      data.count = 0;
      return static_cast<int>(ISO_FILE_READ_ERROR);
    }
    // A last block cut short reads as if padded with zeros, as a disc's blocks are.
    const std::size_t blocks = (filled + kBlockBytes - 1) / kBlockBytes;
    // With 5,000 bytes read, blocks is 3 and bytes 5,000 to 6,143 are zeroed; otherwise they would
    // still hold data from the previous window.
    std::fill(data.cache.begin() + static_cast<std::ptrdiff_t>(filled),
              data.cache.begin() + static_cast<std::ptrdiff_t>(blocks * kBlockBytes), 0);
    data.first = block;
    data.count = static_cast<std::uint32_t>(blocks);
  }
  std::memcpy(buffer, data.cache.data() + (block - data.first) * kBlockBytes, kBlockBytes);
  return ISO_SUCCESS;
}

// Closes a descriptor that is still open, then deletes the state, which was made with new.
void freeReadAhead(IsoDataSource* source) {
  ReadAhead* data = static_cast<ReadAhead*>(source->data);
  if (data->fd >= 0) ::close(data->fd);
  delete data;
}

/// A libisofs data source over the file `path` (freed by iso_data_source_unref).
IsoDataSource* newReadAheadSource(const std::string& path) {
  // The struct comes from calloc because libisofs releases it with free; its data member is left
  // to free_data.
  auto* source = static_cast<IsoDataSource*>(std::calloc(1, sizeof(IsoDataSource)));
  if (source == nullptr) return nullptr;
  source->version = 0;
  source->refcount = 1;
  source->open = openReadAhead;
  source->close = closeReadAhead;
  source->read_block = readAheadBlock;
  source->free_data = freeReadAhead;
  source->data = new ReadAhead{path};
  return source;
}

}  // namespace

std::shared_ptr<const DiscTree> DiscTree::read(const DriveAddress& address) {
  const auto start = newestSessionStart(address);
  return start ? readSession(address, *start) : nullptr;
}

std::shared_ptr<const DiscTree> DiscTree::readSession(const DriveAddress& address, int start) {
  IsoDataSourcePtr source(newReadAheadSource(address.node.string()));
  if (!source) return nullptr;
  IsoReadOpts* rawOpts = nullptr;
  if (iso_read_opts_new(&rawOpts, 0) < 0) return nullptr;
  IsoReadOptsPtr opts(rawOpts);
  // libisofs looks for the volume descriptors relative to this block, so it decides which
  // session's tree is imported.
  iso_read_opts_set_start_block(opts.get(), static_cast<uint32_t>(start));
  IsoImage* rawImage = nullptr;
  if (iso_image_new("", &rawImage) < 0) return nullptr;
  IsoImagePtr image(rawImage);
  IsoReadImageFeatures* features = nullptr;
  if (iso_image_import(image.get(), source.get(), opts.get(), &features) < 0) return nullptr;
  // The answer must be taken before the features are destroyed on the next line.
  const bool rockRidge = iso_read_image_features_has_rockridge(features) != 0;
  iso_read_image_features_destroy(features);
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<const DiscTree>(new DiscTree(std::move(image), rockRidge));
}

std::string DiscTree::volumeId() const {
  // A std::string must not be built from a null pointer, so a missing id becomes an empty string.
  const char* id = iso_image_get_volume_id(image_.get());
  return id ? id : "";
}

std::string DiscTree::volumeSetId() const {
  const char* id = iso_image_get_volset_id(image_.get());
  return id ? id : "";
}

}  // namespace disclib::detail
