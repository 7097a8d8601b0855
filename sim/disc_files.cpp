#include "sim/disc_files.h"

#include <fcntl.h>
#include <sys/mman.h>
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

constexpr std::int64_t kBlockBytes = 2048;

// The simulated machine lives in a temporary folder and needs no durability: a flush on a busy
// disk takes seconds, and a loader's reply that waited for it would come too late.
constexpr auto kNoFlush = platform::Durability::Unsynced;

bool replaceFile(const fs::path& target, const std::string& content) {
  return platform::writeFileAtomically(target, content, kNoFlush);
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

/// A memory file of exactly `bytes` that neither grows nor shrinks, holding the start of
/// `content`, and takes no write at all when `readOnly`. Invalid when it cannot be made.
platform::UniqueFd sealedMemoryFile(const std::string& name, std::int64_t bytes,
                                    const std::string& content, bool readOnly) {
  const int seals = F_SEAL_GROW | F_SEAL_SHRINK | (readOnly ? F_SEAL_WRITE : 0);
  platform::UniqueFd fd(::memfd_create(name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd.valid() || ::ftruncate(fd.get(), bytes) != 0 ||
      !writeAll(fd.get(), content.substr(0, static_cast<std::size_t>(bytes))) ||
      ::fcntl(fd.get(), F_ADD_SEALS, seals) != 0)
    return {};
  return fd;
}

std::string readAll(int fd) {
  std::string content;
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) return content;
    content.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

}  // namespace

DiscFiles::DiscFiles(fs::path folder, fs::path trayNode)
    : folder_(std::move(folder)), trayNode_(std::move(trayNode)) {
  for (const char* bin : {"tank", "tub", "reject"}) fs::create_directories(folder_ / bin);
  if (!replaceFile(trayNode_, ""))
    throw fs::filesystem_error("cannot write", trayNode_, std::make_error_code(std::errc::io_error));
}

std::optional<StoredDisc> DiscFiles::putInTank(const Disc& disc) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d-", ++discsStored_);
  const fs::path file = folder_ / "tank" / (number + fileSafe(disc.name) + ".img");
  std::error_code ec;
  const bool content = disc.image.empty()
                           ? replaceFile(file, "")
                           : fs::copy_file(disc.image, file, fs::copy_options::overwrite_existing, ec);
  // An audio CD's image (raw sectors) has its CUE sheet beside it.
  const fs::path cueSheet = disc.image.empty() ? fs::path() : platform::cueSheetPath(disc.image);
  const bool sheet = cueSheet.empty() || !fs::exists(cueSheet, ec) ||
                     fs::copy_file(cueSheet, platform::cueSheetPath(file),
                                   fs::copy_options::overwrite_existing, ec);
  if (!content || !sheet ||
      !platform::writeMediumDeclaration(
          file, disc.medium.value_or(platform::typicalMedium(disc.profile, disc.state)),
          kNoFlush)) {
    fs::remove(file, ec);
    fs::remove(platform::cueSheetPath(file), ec);
    return std::nullopt;
  }
  return StoredDisc{disc.name, file, disc.writableBlocks, disc.writeProtected};
}

void DiscFiles::moveToTray(const StoredDisc& disc) {
  const bool sealed = disc.writableBlocks || disc.writeProtected;
  if (!sealed || !moveToSealedTray(disc)) renameIfPresent(disc.file, trayNode_);
  renameIfPresent(platform::cueSheetPath(disc.file), platform::cueSheetPath(trayNode_));
  renameIfPresent(platform::mediumDeclarationPath(disc.file), platform::mediumDeclarationPath(trayNode_));
}

StoredDisc DiscFiles::moveFromTray(const StoredDisc& disc, Bin bin) {
  const fs::path target = folder_ / (bin == Bin::Tub ? "tub" : "reject") / disc.file.filename();
  renameIfPresent(platform::mediumDeclarationPath(trayNode_), platform::mediumDeclarationPath(target));
  renameIfPresent(platform::cueSheetPath(trayNode_), platform::cueSheetPath(target));
  if (sealedTray_.valid()) {
    const bool kept = replaceFile(target, readAll(sealedTray_.get()));
    if (kept) {
      replaceFile(trayNode_, "");
      sealedTray_.reset();
    }
    return StoredDisc{disc.name, target, disc.writableBlocks, disc.writeProtected};
  }
  // A hard link keeps the content under both names until an empty tray replaces the node in
  // one step: the node never goes missing.
  std::error_code ec;
  const bool kept = ::link(trayNode_.c_str(), target.c_str()) == 0 || fs::copy_file(trayNode_, target, ec);
  if (kept) replaceFile(trayNode_, "");
  return StoredDisc{disc.name, target, disc.writableBlocks, disc.writeProtected};
}

bool DiscFiles::moveToSealedTray(const StoredDisc& disc) {
  const std::string content = platform::readWholeFile(disc.file).value_or("");
  const std::int64_t bytes = disc.writableBlocks ? *disc.writableBlocks * kBlockBytes
                                                 : static_cast<std::int64_t>(content.size());
  auto memory = sealedMemoryFile(disc.name, bytes, content, disc.writeProtected);
  if (!memory.valid()) return false;
  // Through the simulator's own descriptor table, so that any process of the user reaches it.
  const fs::path link = trayNode_.string() + ".sealed";
  std::error_code ec;
  fs::remove(link, ec);
  fs::create_symlink("/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(memory.get()),
                     link, ec);
  if (ec) return false;
  fs::rename(link, trayNode_, ec);
  if (ec) {
    fs::remove(link, ec);
    return false;
  }
  fs::remove(disc.file, ec);
  sealedTray_ = std::move(memory);
  return true;
}

}  // namespace sim
