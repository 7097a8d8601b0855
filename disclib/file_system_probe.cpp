/*
 * Opens a node, lets libblkid look for a file system from a given byte offset on, and returns
 * copies of the type and label it finds.
 */
#include "disclib/file_system_probe.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace disclib::detail {
namespace {

struct ProbeFree {
  void operator()(blkid_probe probe) const { blkid_free_probe(probe); }
};

std::string valueOf(blkid_probe probe, const char* name) {
  const char* value = nullptr;
  std::size_t length = 0;
  if (blkid_probe_lookup_value(probe, name, &value, &length) != 0 || value == nullptr) return {};
  // The reported length may count the closing NUL, which must not end up in the string: "udf" with
  // length 4 becomes 3 characters.
  return std::string(value, length > 0 && value[length - 1] == '\0' ? length - 1 : length);
}

}  // namespace

std::optional<ProbedFileSystem> probeFileSystem(const std::filesystem::path& node,
                                                std::int64_t offsetBytes) {
  const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::unique_ptr<blkid_struct_probe, ProbeFree> probe(blkid_new_probe());
  std::optional<ProbedFileSystem> found;
  if (probe && blkid_probe_set_device(probe.get(), fd, offsetBytes, 0) == 0) {
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_TYPE | BLKID_SUBLKS_LABEL);
    // Only 0 means one clear match; nothing found, conflicting signatures and read errors all give
    // an empty result.
    if (blkid_do_safeprobe(probe.get()) == 0) {
      ProbedFileSystem system{valueOf(probe.get(), "TYPE"), valueOf(probe.get(), "LABEL")};
      if (!system.type.empty()) found = std::move(system);
    }
  }
  // The probe works on fd, so it is freed before the descriptor is closed.
  probe.reset();
  ::close(fd);
  return found;
}

}  // namespace disclib::detail
