/*
 * The fault is kept in a text file beside the drive's node, so that one process can declare it and
 * another see it at its next look. Reading scans that file for the word; taking the fault back
 * deletes the whole file.
 */
#include "platform/erase_faults.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/atomic_file.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kHang = "hang";
}  // namespace

fs::path eraseFaultsPath(const fs::path& node) {
  fs::path path = node;
  // += appends to the file name itself, so "/x/sr0" becomes "/x/sr0.erase"; the / operator would
  // make a child of the node.
  return path += ".erase";
}

bool eraseHangs(const fs::path& node) {
  std::ifstream in(eraseFaultsPath(node));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string fault;
    // The first word decides: "  hang now" counts, "# hang" does not. A missing file yields no
    // lines and so false.
    if (words >> fault && fault == kHang) return true;
  }
  return false;
}

bool declareEraseHang(const fs::path& node, bool hangs) {
  if (hangs)
    return writeFileAtomically(eraseFaultsPath(node), std::string(kHang) + '\n',
                               Durability::Unsynced);
  std::error_code ec;
  // Removing a file that is not there is no error, so withdrawing twice still returns true.
  fs::remove(eraseFaultsPath(node), ec);
  return !ec;
}

}  // namespace platform
