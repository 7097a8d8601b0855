#pragma once
// A simulated drive is a regular file (the disc in its tray). What a real drive would report
// about the medium -- its MMC profile, blank/appendable/closed, capacity and the speeds the
// drive accepts for it -- is declared in a small INI file beside it: "<node>.medium". No such
// file means the tray is empty. The loader simulator writes it; the disc library reads it and
// updates the state after it has written the disc.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

namespace platform {

enum class DiscState { Blank, Appendable, Closed };

struct MediumDeclaration {
  int profile = 0;                 // MMC current profile (0x11 DVD-R, 0x1A DVD+RW, ...)
  DiscState state = DiscState::Blank;
  std::int64_t capacityBlocks = 0; // 2,048-byte blocks of the whole medium
  /// What the drive reports a new session can still take on a disc that is not closed,
  /// whatever the medium's content leaves of its capacity: a drive that reports a short free
  /// space, or one that keeps reporting the disc empty after a write. Empty: the capacity less
  /// the content.
  std::optional<std::int64_t> freeBlocks{};
  std::vector<int> readSpeedsKBs;  // speeds the drive accepts with this medium, fastest first
  std::vector<int> writeSpeedsKBs;
  bool operator==(const MediumDeclaration&) const = default;
};

/// Known profile names: "CD-ROM", "CD-R", "CD-RW", "DVD-ROM", "DVD-R", "DVD-RAM",
/// "DVD-RW" (restricted overwrite), "DVD-RW-SEQ", "DVD+RW", "DVD+R", "DVD+R-DL", "DDCD-ROM",
/// "DDCD-R", "DDCD-RW". A number ("0x11", "17") is accepted too. 0 when unknown.
int profileFromName(std::string_view name);
/// The name above, or the profile as "0xNN" when it has none.
std::string profileName(int profile);
/// The known profile names above, in that order.
std::vector<std::string_view> knownProfileNames();

/// A medium of that profile with the capacity and speed table of a common disc of its kind.
MediumDeclaration typicalMedium(int profile, DiscState state);

std::filesystem::path mediumDeclarationPath(const std::filesystem::path& node);
/// An audio CD in a simulated drive: the node holds the disc's raw 2,352-byte sectors and
/// "<node>.cue" its CUE sheet (tracks, their modes and start times; its FILE names are not
/// used: the data is the node's).
std::filesystem::path cueSheetPath(const std::filesystem::path& node);
std::optional<MediumDeclaration> readMediumDeclaration(const std::filesystem::path& node);
bool writeMediumDeclaration(const std::filesystem::path& node, const MediumDeclaration& medium,
                            Durability durability = Durability::Synced);

/// The read speed last set on a simulated drive, what a real drive keeps in itself: kB/s as
/// decimal text in "<node>.speed". The disc library records it; tests read it. nullopt when
/// none was set or the file does not hold a number.
std::optional<int> recordedReadSpeed(const std::filesystem::path& node);
bool recordReadSpeed(const std::filesystem::path& node, int kBs);

}  // namespace platform
