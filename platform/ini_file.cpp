/*
 * A file is handled as a list of lines: it is read whole, split, and searched for the first
 * matching section and then for the first matching key within it. A read returns the cleaned
 * value; a write changes or inserts one line and joins the list again. The writer holds a lock on
 * the folder from before its read until after its replacement. Readers take no lock, because the
 * atomic replacement lets them see a whole file, old or new.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/atomic_file.h"

namespace platform::ini {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<std::string> splitLines(std::string_view text) {
  // A byte order mark would otherwise stick to the first line and hide a section header there.
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  std::vector<std::string> lines;
  while (!text.empty()) {
    // A final line break adds no empty line: "a\r\nb\r\n" gives "a" and "b", as "a\r\nb" does. So
    // rewriting a file does not make it grow.
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

/// Section name when the line is a section header.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const auto close = line.find(']');
  // Text after the bracket is ignored and a missing bracket is forgiven: "[ Main ] x" and "[Main"
  // both name "Main".
  return trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
}

// Both views point into the line they were parsed from and are valid only as long as that line is
// unchanged.
struct KeyLine {
  std::string_view key, value;
};

std::optional<KeyLine> keyOf(std::string_view line) {
  // The first '=' divides, so "a=b=c" has the value "b=c". A line without one, with an empty key
  // or starting with ';' is no entry, yet writeValue still keeps it.
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view key = trim(line.substr(0, eq));
  if (key.empty() || key.front() == ';') return std::nullopt;
  return KeyLine{key, trim(line.substr(eq + 1))};
}

std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::string cutToLimit(std::string_view value) {
  if (value.size() <= kMaxValueBytes) return std::string(value);
  // value[end] is the first byte to be cut. If a two-byte character occupies bytes 510 and 511,
  // value[511] is a continuation byte, `end` steps back to 510 and the character is dropped whole.
  std::size_t end = kMaxValueBytes;
  // Step back over UTF-8 continuation bytes so that no character is split.
  while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
  return std::string(value.substr(0, end));
}

/// Index range [first, last) of the body lines of the first section named `section`.
struct SectionSpan {
  std::size_t header, first, last;
};

// The body ends at the next header, whatever its name, or at the end of the file. A second section
// of the same name is never looked at.
std::optional<SectionSpan> findSection(const std::vector<std::string>& lines,
                                       std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = sectionOf(lines[i]);
    if (!name || !equalNoCase(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !sectionOf(lines[end])) ++end;
    return SectionSpan{i, i + 1, end};
  }
  return std::nullopt;
}

/// Holds an exclusive lock on the folder of a file for a read-modify-write of that file; the
/// file itself cannot carry the lock because each write replaces it.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // O_RDONLY and not O_PATH, because flock does not work on an O_PATH descriptor. The lock waits
    // for its holder and goes when the descriptor is closed.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

std::string readValue(const fs::path& file, std::string_view section, std::string_view key,
                      std::string_view fallback) {
  const auto text = readWholeFile(file);
  if (!text) return std::string(fallback);
  const auto lines = splitLines(*text);
  const auto span = findSection(lines, section);
  if (!span) return std::string(fallback);
  for (std::size_t i = span->first; i < span->last; ++i) {
    const auto entry = keyOf(lines[i]);
    if (!entry || !equalNoCase(entry->key, key)) continue;
    // Quotes come off before the cut, so they do not count towards the limit. An empty first match
    // gives the fallback, even if the key appears again further down.
    const std::string value = cutToLimit(unquote(entry->value));
    return value.empty() ? std::string(fallback) : value;
  }
  return std::string(fallback);
}

bool writeValue(const fs::path& file, std::string_view section, std::string_view key,
                std::string_view value) {
  // A line break inside the value would start a new line in the file, which could pass for another
  // key or section.
  value = value.substr(0, value.find_first_of("\r\n"));
  const std::string newLine = std::string(trim(key)) + "=" + std::string(value);

  // Taken before the read and held until the function returns. Locking later would let two writers
  // start from the same text, and the second would drop the first one's key.
  const FolderLock lock(file);
  const std::string text = readWholeFile(file).value_or("");
  // splitLines drops the mark, so its presence is remembered here and restored in the output.
  const bool hadBom = text.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  auto lines = splitLines(text);

  if (const auto span = findSection(lines, section)) {
    bool replaced = false;
    for (std::size_t i = span->first; i < span->last && !replaced; ++i) {
      const auto entry = keyOf(lines[i]);
      if (entry && equalNoCase(entry->key, key)) {
        lines[i] = newLine;
        replaced = true;
      }
    }
    if (!replaced) {
      std::size_t insertAt = span->last;
      while (insertAt > span->first && trim(lines[insertAt - 1]).empty()) --insertAt;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), newLine);
    }
  } else {
    // A new section goes at the end of the file, where it cannot split an existing one.
    lines.push_back("[" + std::string(trim(section)) + "]");
    lines.push_back(newLine);
  }

  std::string out = hadBom ? std::string(kUtf8Bom) : std::string();
  for (const auto& line : lines) out += line + "\r\n";
  return writeFileAtomically(file, out);
}

}  // namespace platform::ini
