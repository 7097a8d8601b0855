/*
 * Reads a simulated drive's read faults from a text file beside its node and answers whether a
 * given read fails or hangs. Real drives get no faults.
 */
#include "audiolib/read_faults.h"

#include <fstream>
#include <sstream>
#include <string>

#include "audiolib/audio_drives.h"

namespace audiolib::detail {

// += extends the file name itself: "disc.img" becomes "disc.img.unreadable".
std::filesystem::path ReadFaults::declarationPath(const std::filesystem::path& node) {
  std::filesystem::path path = node;
  path += ".unreadable";
  return path;
}

ReadFaults ReadFaults::forDrive(const std::filesystem::path& node) {
  ReadFaults faults;
  if (!isSimulatedDrive(node)) return faults;
  std::ifstream in(declarationPath(node));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string word;
    if (line.rfind("stall", 0) == 0 || line.rfind("hang", 0) == 0) {
      int from = 0;
      fields >> word;
      // A missing or negative sector means from the start.
      if (!(fields >> from) || from < 0) from = 0;
      if (word == "stall") faults.stallsFrom_ = from;
      if (word == "hang") {
        faults.hangsFrom_ = from;
        faults.hangsWhileThere_ = declarationPath(node);
      }
      continue;
    }
    if (line.rfind("pause ", 0) == 0) {
      int pause = 0;
      if (fields >> word >> pause && pause > 0) faults.pauseMs_ = pause;
      continue;
    }
    int sector = 0;
    if (line.empty() || line[0] == '#' || !(fields >> sector) || sector < 0) continue;
    int failures = kForever;
    // "120 2" gives sector 120 two failures; "120" alone gives it kForever.
    if (!(fields >> failures) || failures < 0) failures = kForever;
    faults.remaining_[sector] = failures;
  }
  return faults;
}

bool ReadFaults::hangs(int first, long count) const {
  // Looked up on each call, so deleting the file ends a hang.
  std::error_code ec;
  return reaches(hangsFrom_, first, count) && std::filesystem::exists(hangsWhileThere_, ec);
}

bool ReadFaults::readFails(int first, long count) {
  bool fails = false;
  for (auto it = remaining_.lower_bound(first); it != remaining_.end() && it->first < first + count;
       ++it) {
    if (it->second == 0) continue;
    fails = true;
    // Only single-sector reads use up failures. With "120 2", longer reads across 120 fail without
    // counting, two single reads fail and the third succeeds.
    if (count == 1 && it->second > 0) --it->second;
  }
  return fails;
}

}  // namespace audiolib::detail
