/*
 * Writing works through one descriptor of the parent folder: a temporary file is created there,
 * filled, given its mode, flushed if asked and finally placed under the target's name. The first
 * failed step ends the chain, so the target's name changes hands last. Reading copies the whole
 * stream into a string.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/own_temporary.h"
#include "platform/unique_fd.h"

namespace platform {
namespace fs = std::filesystem;

bool writeFileAtomically(const fs::path& target, std::string_view content, Durability durability) {
  const fs::path parent = target.parent_path();
  const UniqueFd folder(
      ::open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return false;
  auto file = OwnTemporaryFile::create(folder.get());
  if (!file) return false;
  bool ok = true;
  std::size_t done = 0;
  // write may take fewer bytes than offered, so the next round goes on from `done`. An interrupted
  // call is repeated; another error, or a result of 0, ends the loop.
  while (ok && done < content.size()) {
    const ssize_t n = ::write(file->fd(), content.data() + done, content.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      ok = false;
    }
  }
  // The temporary file is made 0600: keep the mode of the file it replaces, else 0644.
  struct stat old {};
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  return ok && ::fchmod(file->fd(), mode) == 0 &&
         (durability == Durability::Unsynced || ::fsync(file->fd()) == 0) &&
         file->placeAt(target.filename().c_str());
}

std::optional<std::string> readWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file marks `text` as failed, not `in`, so it yields an empty string and not nullopt.
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace platform
