#pragma once
// An independent reader for the tests: libisofs' own import of an image file (the newest
// session the file's volume descriptors name), without anything of the library under test.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace disclib::test {

struct IsoContents {
  std::string volumeId;
  std::map<std::string, std::string> files;   // "/a/b" -> content
  std::set<std::string> folders;              // "/a"
};

/// Empty when the file holds no readable ISO 9660 image. `joliet` reads the Joliet tree
/// instead of the Rock Ridge names.
std::optional<IsoContents> readIsoFile(const std::filesystem::path& image, bool joliet = false);

/// `xorriso -indev stdio:<image> -find / -type f`: the file paths, sorted, one a line.
std::string xorrisoFindFiles(const std::filesystem::path& image);

}  // namespace disclib::test
