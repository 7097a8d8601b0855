#include "sim/disc_files.h"

#include <unistd.h>

#include <cstdio>

#include "platform/atomic_file.h"

namespace sim {
namespace fs = std::filesystem;
namespace {

/// The disc's name made safe as one file-name component.
std::string fileSafe(const std::string& name) {
  std::string safe;
  for (const char c : name)
    safe += (c == '/' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
  return safe.empty() ? "disc" : safe;
}

void renameIfPresent(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
}

}  // namespace

DiscFiles::DiscFiles(fs::path folder, fs::path trayNode)
    : folder_(std::move(folder)), trayNode_(std::move(trayNode)) {
  for (const char* bin : {"tank", "tub", "reject"}) fs::create_directories(folder_ / bin);
  if (!platform::writeFileAtomically(trayNode_, ""))
    throw fs::filesystem_error("cannot write", trayNode_, std::make_error_code(std::errc::io_error));
}

std::optional<StoredDisc> DiscFiles::putInTank(const Disc& disc) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d-", ++discsStored_);
  const fs::path file = folder_ / "tank" / (number + fileSafe(disc.name) + ".img");
  std::error_code ec;
  const bool content = disc.image.empty()
                           ? platform::writeFileAtomically(file, "")
                           : fs::copy_file(disc.image, file, fs::copy_options::overwrite_existing, ec);
  // An audio CD's image (raw sectors) has its CUE sheet beside it.
  const fs::path cueSheet = disc.image.empty() ? fs::path() : platform::cueSheetPath(disc.image);
  const bool sheet = cueSheet.empty() || !fs::exists(cueSheet, ec) ||
                     fs::copy_file(cueSheet, platform::cueSheetPath(file),
                                   fs::copy_options::overwrite_existing, ec);
  if (!content || !sheet ||
      !platform::writeMediumDeclaration(file, platform::typicalMedium(disc.profile, disc.state))) {
    fs::remove(file, ec);
    fs::remove(platform::cueSheetPath(file), ec);
    return std::nullopt;
  }
  return StoredDisc{disc.name, file};
}

void DiscFiles::moveToTray(const StoredDisc& disc) {
  renameIfPresent(disc.file, trayNode_);
  renameIfPresent(platform::cueSheetPath(disc.file), platform::cueSheetPath(trayNode_));
  renameIfPresent(platform::mediumDeclarationPath(disc.file), platform::mediumDeclarationPath(trayNode_));
}

StoredDisc DiscFiles::moveFromTray(const StoredDisc& disc, Bin bin) {
  const fs::path target = folder_ / (bin == Bin::Tub ? "tub" : "reject") / disc.file.filename();
  renameIfPresent(platform::mediumDeclarationPath(trayNode_), platform::mediumDeclarationPath(target));
  renameIfPresent(platform::cueSheetPath(trayNode_), platform::cueSheetPath(target));
  // A hard link keeps the content under both names until an empty tray replaces the node in
  // one step: the node never goes missing.
  std::error_code ec;
  const bool kept = ::link(trayNode_.c_str(), target.c_str()) == 0 || fs::copy_file(trayNode_, target, ec);
  if (kept) platform::writeFileAtomically(trayNode_, "");
  return StoredDisc{disc.name, target};
}

}  // namespace sim
