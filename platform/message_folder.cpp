#include "platform/message_folder.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/private_folder.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

/// Leaves room in a 108-byte socket address for a long runtime folder.
constexpr std::size_t kMaxStemBytes = 48;

fs::path usualFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return fs::path(runtime) / "mirabant";
  return fs::path("/tmp") / ("mirabant-" + std::to_string(::geteuid()));
}

/// In the home folder, which only its user can write into; named by the machine, because a
/// home folder shared between machines must not join their buses or their single copies.
std::optional<fs::path> homeFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::nullopt;
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return fs::path(home) / (std::string(".mirabant-bus-") + host);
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
  if (!home) return {std::nullopt, usualProblem + ", and HOME is not set"};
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
