/*
 * Opens a drive's disc through libcdio, taking one of two paths by the kind of node. A real drive
 * goes straight to the device driver. For a simulated one, the CUE sheet is copied into a
 * temporary folder beside a link to the node, its sessions are parsed, and the copy is opened as
 * an image. The OpenedDisc owns both the libcdio handle and that folder, and releases them
 * together.
 */
#include "audiolib/cd_drive.h"

#include <stdlib.h>

#include <cdio/logging.h>

#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>

#include "audiolib/audio_drives.h"
#include "platform/atomic_file.h"
#include "platform/medium_declaration.h"
#include "platform/tray_door.h"

namespace audiolib::detail {
namespace fs = std::filesystem;
namespace {

std::string upper(std::string word) {
  // toupper is undefined for negative values, which a plain char may hold for non-ASCII bytes.
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

/// libcdio's own messages would only clutter the programs' output: failures reach the callers
/// as results.
void quietLibcdio() {
  // The log handler is global to the process, so it is installed once even when several threads
  // open discs.
  static std::once_flag once;
  std::call_once(once, [] { cdio_log_set_handler([](cdio_log_level_t, const char*) {}); });
}

bool simulatedDiscPresent(const fs::path& node) {
  std::error_code ec;
  return platform::readMediumDeclaration(node).has_value() &&
         !platform::simulatedDoorIsOpen(node) &&
         fs::is_regular_file(platform::cueSheetPath(node), ec);
}

/// libcdio reads a CUE sheet's data from the file of the sheet's own name with ".bin": a
/// private folder holds a copy of the sheet and, under that name, a link to the node.
fs::path makeImageFolder(const fs::path& node, const std::string& sheet) {
  std::string pattern = (fs::temp_directory_path() / "audiolib-disc-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so afterwards pattern holds the real folder name.
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  const fs::path folder = pattern;
  std::error_code ec;
  // The target must be absolute: a relative one would be resolved from the temporary folder.
  fs::create_symlink(fs::absolute(node, ec), folder / "disc.bin", ec);
  std::ofstream(folder / "disc.cue", std::ios::binary) << sheet;
  if (ec || !fs::exists(folder / "disc.cue", ec)) {
    fs::remove_all(folder, ec);
    return {};
  }
  return folder;
}

}  // namespace

// The session carries over to the tracks that follow: "REM SESSION 02" and then "TRACK 09 AUDIO"
// stores 9 -> 2. A repeated track number keeps its last session.
std::map<int, int> cueSheetSessions(const std::string& sheet) {
  std::map<int, int> sessions;
  std::istringstream lines(sheet);
  std::string line;
  int session = 1;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first, second;
    int number = 0;
    words >> first;
    first = upper(first);
    if (first == "REM" && (words >> second) && upper(second) == "SESSION" && (words >> number))
      session = number;
    else if (first == "TRACK" && (words >> number))
      sessions[number] = session;
  }
  return sessions;
}

std::unique_ptr<OpenedDisc> OpenedDisc::open(const fs::path& node) {
  quietLibcdio();
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<OpenedDisc> disc(new OpenedDisc);
  disc->node_ = node;
  if (!isSimulatedDrive(node)) {
    disc->cdio_ = cdio_open(node.c_str(), DRIVER_DEVICE);
    return disc->cdio_ != nullptr ? std::move(disc) : nullptr;
  }
  if (!simulatedDiscPresent(node)) return nullptr;
  const std::string sheet = platform::readWholeFile(platform::cueSheetPath(node)).value_or("");
  disc->imageFolder_ = makeImageFolder(node, sheet);
  if (disc->imageFolder_.empty()) return nullptr;
  disc->cueSessions_ = cueSheetSessions(sheet);
  disc->cdio_ = cdio_open_cue((disc->imageFolder_ / "disc.cue").c_str());
  // On failure the destructor of disc removes the temporary folder.
  return disc->cdio_ != nullptr ? std::move(disc) : nullptr;
}

OpenedDisc::~OpenedDisc() {
  // The handle goes before the folder its image lives in. Removing the folder deletes the link,
  // not the node.
  if (cdio_ != nullptr) cdio_destroy(cdio_);
  std::error_code ec;
  if (!imageFolder_.empty()) fs::remove_all(imageFolder_, ec);
}

}  // namespace audiolib::detail
