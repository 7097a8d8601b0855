#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform {
namespace fs = std::filesystem;

std::optional<fs::path> ownPrivateFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat facts {};
  if (::lstat(folder.c_str(), &facts) != 0) return std::nullopt;
  if (!S_ISDIR(facts.st_mode) || facts.st_uid != ::geteuid()) return std::nullopt;
  if ((facts.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return std::nullopt;
  return folder;
}

std::optional<fs::path> privateTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
  return ownPrivateFolder(base / ("mirabant-temp-" + std::to_string(::geteuid())));
}

}  // namespace platform
