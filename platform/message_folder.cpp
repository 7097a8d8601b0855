#include "platform/message_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/private_folder.h"
#include "platform/sysroot.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

/// Leaves room in a 108-byte socket address for a long system root.
constexpr std::size_t kMaxStemBytes = 48;
/// Room for a user's entry in the password database, grown while the system asks for more.
constexpr std::size_t kFirstPasswordEntryBytes = 4096;
constexpr std::size_t kMostPasswordEntryBytes = 1 << 20;

/// The machine's folder for temporary files. A simulated root may have none: it is made as a
/// system makes /tmp, so that each user of that machine can make a folder of their own in it.
fs::path machineTemporaryFolder() {
  const fs::path folder = systemRoot() / "tmp";
  if (::mkdir(folder.c_str(), 01777) == 0) ::chmod(folder.c_str(), 01777);
  return folder;
}

/// Named by the system root and the user alone: the same for every start of the user on the
/// machine, whatever its environment (a cron job or a service may have neither XDG_RUNTIME_DIR
/// nor HOME, and /run/user/<uid> exists only while the user is logged in).
fs::path usualFolder() {
  return machineTemporaryFolder() / ("mirabant-" + std::to_string(::geteuid()));
}

/// The user's home folder as the password database names it, below the system root; not $HOME,
/// which one start may lack and another have set elsewhere.
std::optional<fs::path> passwordHome() {
  for (std::size_t size = kFirstPasswordEntryBytes; size <= kMostPasswordEntryBytes; size *= 2) {
    std::string buffer(size, '\0');
    passwd entry{};
    passwd* found = nullptr;
    const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE) continue;
    if (error != 0 || !found || !entry.pw_dir || !*entry.pw_dir) return std::nullopt;
    return systemRoot() / fs::path(entry.pw_dir).relative_path();
  }
  return std::nullopt;
}

/// In the home folder, which only its user can write into; named by the machine, because a
/// home folder shared between machines must not join their buses or their single copies.
std::optional<fs::path> homeFolder() {
  const auto home = passwordHome();
  if (!home) return std::nullopt;
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return *home / (std::string(".mirabant-bus-") + host);
}

std::string hexOf(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

MessageFolderChoice chooseMessageFolder() {
  const fs::path usual = usualFolder();
  const std::string usualProblem = strictPrivateFolderProblem(usual);
  if (usualProblem.empty()) return {usual, {}};
  const auto home = homeFolder();
  if (!home)
    return {std::nullopt, usualProblem + ", and user " + std::to_string(::geteuid()) +
                              " has no home folder in the password database"};
  const std::string homeProblem = strictPrivateFolderProblem(*home);
  if (homeProblem.empty()) return {*home, usualProblem + "; " + home->string() + " is used instead"};
  return {std::nullopt, usualProblem + ", and " + homeProblem};
}

std::vector<fs::path> messageFolderCandidates() {
  std::vector<fs::path> candidates{usualFolder()};
  if (const auto home = homeFolder()) candidates.push_back(*home);
  return candidates;
}

std::optional<fs::path> messageFolder() { return chooseMessageFolder().folder; }

std::string fileStemForTitle(std::string_view title) {
  std::string stem;
  for (const char c : title) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' || byte == '_';
    if (plain) {
      stem += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      stem += escaped;
    }
  }
  // A leading '.' would hide the file and ".." would name the parent.
  if (stem.empty() || stem.front() == '.') stem.insert(0, "t");
  if (stem.size() <= kMaxStemBytes) return stem;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : title) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  // '#' never appears in an escaped stem, so a hashed one cannot equal a plain one.
  return stem.substr(0, kMaxStemBytes - 17) + "#" + hexOf(hash);
}

}  // namespace platform
