#pragma once
// What file system a disc holds, as libblkid finds it on the drive's node (a real drive's block
// device or a simulated drive's disc file). Thread: any; blocks while the node is read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace disclib::detail {

struct ProbedFileSystem {
  std::string type;   // libblkid's name: "udf", "iso9660", ...
  std::string label;  // empty when the file system has none
};

/// The file system that starts `offsetBytes` into the node (the newest session's start).
/// A disc with a UDF bridge names "udf". Empty when the node cannot be read or holds none.
std::optional<ProbedFileSystem> probeFileSystem(const std::filesystem::path& node,
                                                std::int64_t offsetBytes);

}  // namespace disclib::detail
