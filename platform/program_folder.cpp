/*
 * Works out paths from the environment, the password database and the location of the executable.
 * resourcePath builds on programFolder, so even looking up a resource may create the program
 * folder. Failures are not reported: the caller gets a path that may not exist.
 */
#include "platform/program_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;
namespace {

const char* nonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

fs::path homeFolder() {
  if (const char* home = nonEmptyEnv("HOME")) return home;
  if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

fs::path executableFolder() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  // An empty path stands for failure, and resourcePath then skips this place.
  return error ? fs::path() : exe.parent_path();
}

/// Names stored in older settings, such as "\Bin\Logo.gif", may use backslashes.
fs::path normalised(const fs::path& relative) {
  std::string text = relative.generic_string();
  for (char& c : text)
    if (c == '\\') c = '/';
  // Leading separators must go, because joining a folder with an absolute path would drop the
  // folder: "\Bin\Logo.gif" becomes "Bin/Logo.gif".
  const auto first = text.find_first_not_of('/');
  return first == std::string::npos ? fs::path() : fs::path(text.substr(first));
}

}  // namespace

fs::path programFolder() {
  fs::path folder;
  if (const char* home = nonEmptyEnv("MIRABANT_HOME")) {
    folder = home;
  } else if (const char* data = nonEmptyEnv("XDG_DATA_HOME")) {
    folder = fs::path(data) / "mirabant";
  } else {
    folder = homeFolder() / ".local" / "share" / "mirabant";
  }
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder;
}

fs::path resourcePath(const fs::path& relative) {
  const fs::path name = normalised(relative);
  const fs::path inProgramFolder = programFolder() / name;
  std::error_code error;
  // With an error code passed, a failed query throws nothing and counts as not there.
  if (fs::exists(inProgramFolder, error)) return inProgramFolder;
  if (const fs::path installed = executableFolder(); !installed.empty()) {
    const fs::path candidate = installed / name;
    if (fs::exists(candidate, error)) return candidate;
  }
  return inProgramFolder;
}

}  // namespace platform
