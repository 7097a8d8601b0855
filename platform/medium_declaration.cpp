/*
 * Keeps what a simulated drive reports about its disc in text files beside the node and turns it
 * back into values. A profile table drives both directions: it maps names to numbers and supplies
 * the capacity and speed family that typicalMedium uses. Reading parses each field leniently and
 * fills most gaps from typicalMedium, so a sparse declaration still gives a complete medium.
 * Writing emits the same keys in forms the parsers here accept. The last set read speed lives in a
 * separate file and does not touch the declaration.
 */
#include "platform/medium_declaration.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/ini_file.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kSection = "Medium";

// The dvd flag picks the speed table in typicalMedium; the DDCD rows leave it false and so get the
// CD speeds.
struct ProfileRow {
  int profile;
  std::string_view name;
  std::int64_t typicalBlocks;
  bool dvd;
};

// Capacities of the common discs: 80-minute CD, single- and double-layer DVD.
constexpr std::array<ProfileRow, 14> kProfiles{{
    {0x08, "CD-ROM", 359'848, false},   {0x09, "CD-R", 359'848, false},
    {0x0A, "CD-RW", 359'848, false},    {0x10, "DVD-ROM", 2'298'496, true},
    {0x11, "DVD-R", 2'298'496, true},   {0x12, "DVD-RAM", 2'236'704, true},
    {0x13, "DVD-RW", 2'298'496, true},  {0x14, "DVD-RW-SEQ", 2'298'496, true},
    {0x1A, "DVD+RW", 2'295'104, true},  {0x1B, "DVD+R", 2'295'104, true},
    {0x2B, "DVD+R-DL", 4'173'824, true}, {0x20, "DDCD-ROM", 665'600, false},
    {0x21, "DDCD-R", 665'600, false},   {0x22, "DDCD-RW", 665'600, false},
}};

const ProfileRow* rowOf(int profile) {
  for (const auto& row : kProfiles)
    if (row.profile == profile) return &row;
  return nullptr;
}

std::string_view stateName(DiscState state) {
  switch (state) {
    case DiscState::Blank: return "blank";
    case DiscState::Appendable: return "appendable";
    case DiscState::Closed: return "closed";
  }
  // Reached only by a value outside the enumerators, which is written as blank, the state the
  // reader also falls back to.
  return "blank";
}

// Searches through stateName, so each spelling exists in one place. The match is exact and
// case-sensitive.
std::optional<DiscState> stateFromName(std::string_view name) {
  for (auto state : {DiscState::Blank, DiscState::Appendable, DiscState::Closed})
    if (stateName(state) == name) return state;
  return std::nullopt;
}

// Accepts decimal or 0x-prefixed hex: "0x1A" loses its prefix and gives 26. A bare "0x" is too
// short for the hex branch and fails as decimal.
std::optional<std::int64_t> parseInteger(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be consumed, so an empty string, surrounding blanks or a trailing unit
  // give nullopt instead of a partial number.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<int> parseSpeeds(const std::string& list) {
  std::vector<int> speeds;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    // Items that are not positive integers are dropped and the rest kept: "5540,x,2770" gives 5540
    // and 2770.
    const auto value = parseInteger(item);
    if (value && *value > 0) speeds.push_back(static_cast<int>(*value));
  }
  return speeds;
}

std::string joinSpeeds(const std::vector<int>& speeds) {
  std::string text;
  for (int speed : speeds) text += (text.empty() ? "" : ",") + std::to_string(speed);
  return text;
}

}  // namespace

int profileFromName(std::string_view name) {
  for (const auto& row : kProfiles)
    if (row.name == name) return row.profile;
  const auto number = parseInteger(name);
  // Zero means unknown, so a number counts only from 1 to 0xFFFF.
  return number && *number > 0 && *number < 0x10000 ? static_cast<int>(*number) : 0;
}

std::string profileName(int profile) {
  if (const auto* row = rowOf(profile)) return std::string(row->name);
  // Holds "0x", four digits and the terminator, enough for the largest number profileFromName
  // accepts.
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", profile);
  return hex;
}

std::vector<std::string_view> knownProfileNames() {
  std::vector<std::string_view> names;
  for (const auto& row : kProfiles) names.push_back(row.name);
  return names;
}

// A profile without a table row gets capacity 0 and the CD speeds. freeBlocks stays empty.
MediumDeclaration typicalMedium(int profile, DiscState state) {
  MediumDeclaration medium;
  medium.profile = profile;
  medium.state = state;
  const auto* row = rowOf(profile);
  medium.capacityBlocks = row ? row->typicalBlocks : 0;
  if (row && row->dvd) {
    medium.readSpeedsKBs = {22'160, 16'620, 11'080, 5'540, 2'770};      // 16x 12x 8x 4x 2x
    medium.writeSpeedsKBs = {22'160, 11'080, 5'540, 2'770};             // 16x 8x 4x 2x
  } else {
    medium.readSpeedsKBs = {8'467, 7'056, 5'645, 4'234, 2'822, 1'411};  // 48x 40x 32x 24x 16x 8x
    medium.writeSpeedsKBs = {8'467, 7'056, 5'645, 4'234, 2'822, 1'411, 706};
  }
  return medium;
}

fs::path mediumDeclarationPath(const fs::path& node) {
  fs::path path = node;
  // Appends to the whole file name instead of replacing its extension: "disc.iso" becomes
  // "disc.iso.medium".
  path += ".medium";
  return path;
}

fs::path cueSheetPath(const fs::path& node) {
  fs::path path = node;
  path += ".cue";
  return path;
}

std::optional<MediumDeclaration> readMediumDeclaration(const fs::path& node) {
  const fs::path file = mediumDeclarationPath(node);
  std::error_code ec;
  // With the error_code overload, a path that cannot be examined counts as no medium instead of
  // throwing.
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  MediumDeclaration medium;
  medium.profile = profileFromName(ini::readValue(file, kSection, "profile"));
  medium.state = stateFromName(ini::readValue(file, kSection, "state")).value_or(DiscState::Blank);
  // Needs the profile parsed first, since the fallbacks below depend on it.
  const auto typical = typicalMedium(medium.profile, medium.state);
  medium.capacityBlocks =
      parseInteger(ini::readValue(file, kSection, "capacity_blocks")).value_or(typical.capacityBlocks);
  // Has no typical fallback, because an empty value has its own meaning.
  medium.freeBlocks = parseInteger(ini::readValue(file, kSection, "free_blocks"));
  medium.readSpeedsKBs = parseSpeeds(ini::readValue(file, kSection, "read_speeds_kBs"));
  medium.writeSpeedsKBs = parseSpeeds(ini::readValue(file, kSection, "write_speeds_kBs"));
  // A list without one usable entry is replaced as a whole; a partly usable one is not topped up.
  if (medium.readSpeedsKBs.empty()) medium.readSpeedsKBs = typical.readSpeedsKBs;
  if (medium.writeSpeedsKBs.empty()) medium.writeSpeedsKBs = typical.writeSpeedsKBs;
  return medium;
}

bool writeMediumDeclaration(const fs::path& node, const MediumDeclaration& medium,
                            Durability durability) {
  std::ostringstream out;
  out << "[" << kSection << "]\r\n"
      << "profile=" << profileName(medium.profile) << "\r\n"
      << "state=" << stateName(medium.state) << "\r\n"
      << "capacity_blocks=" << medium.capacityBlocks << "\r\n";
  // The key is left out when unset, since any number here, even 0, would read back as a declared
  // value.
  if (medium.freeBlocks) out << "free_blocks=" << *medium.freeBlocks << "\r\n";
  out << "read_speeds_kBs=" << joinSpeeds(medium.readSpeedsKBs) << "\r\n"
      << "write_speeds_kBs=" << joinSpeeds(medium.writeSpeedsKBs) << "\r\n";
  return writeFileAtomically(mediumDeclarationPath(node), out.str(), durability);
}

namespace {
fs::path readSpeedPath(const fs::path& node) {
  fs::path path = node;
  path += ".speed";
  return path;
}
}  // namespace

std::optional<int> recordedReadSpeed(const fs::path& node) {
  std::ifstream in(readSpeedPath(node));
  int kBs = 0;
  // A file that cannot be opened fails this extraction too, so one test covers both cases.
  if (!(in >> kBs)) return std::nullopt;
  return kBs;
}

bool recordReadSpeed(const fs::path& node, int kBs) {
  return writeFileAtomically(readSpeedPath(node), std::to_string(kBs) + "\n");
}

}  // namespace platform
