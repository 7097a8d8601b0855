#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace fs = std::filesystem;
namespace {

enum class LooseFolder { Tighten, Refuse };

std::string octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

/// Empty when `folder` is (now) a private folder of ours; otherwise why not.
std::string privateFolderProblem(const fs::path& folder, LooseFolder loose) {
  const std::string name = "the folder " + folder.string();
  const bool madeNow = ::mkdir(folder.c_str(), 0700) == 0;
  if (!madeNow && errno != EEXIST) return name + " cannot be made: " + std::strerror(errno);
  struct stat facts {};
  if (::lstat(folder.c_str(), &facts) != 0) return name + " cannot be read: " + std::strerror(errno);
  if (S_ISLNK(facts.st_mode)) return name + " is a symbolic link";
  if (!S_ISDIR(facts.st_mode)) return name + " is not a folder";
  if (facts.st_uid != ::geteuid())
    return name + " belongs to user " + std::to_string(facts.st_uid);
  if ((facts.st_mode & 07777) == 0700) return {};
  // A folder made just now has only the umask against it; a loose existing one may not be ours
  // in all but name.
  if (!madeNow && loose == LooseFolder::Refuse)
    return name + " has mode " + octal(facts.st_mode) + " where 0700 is needed";
  if (::chmod(folder.c_str(), 0700) != 0) return name + " cannot be made private: " + std::strerror(errno);
  return {};
}

}  // namespace

std::optional<fs::path> ownPrivateFolder(const fs::path& folder) {
  if (!privateFolderProblem(folder, LooseFolder::Tighten).empty()) return std::nullopt;
  return folder;
}

std::string strictPrivateFolderProblem(const fs::path& folder) {
  return privateFolderProblem(folder, LooseFolder::Refuse);
}

std::optional<fs::path> privateTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
  return ownPrivateFolder(base / ("mirabant-temp-" + std::to_string(::geteuid())));
}

}  // namespace platform
