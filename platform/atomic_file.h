#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Whether a write waits until its content is on the disk before it takes the target's place.
/// Unsynced is for files that need not outlive the machine, such as a simulated machine's in a
/// temporary folder: on a busy disk a single flush can take seconds.
enum class Durability { Synced, Unsynced };

/// Replaces `target` with `content` so that a reader sees the old file or the new one, never
/// a part: a temporary file of our own beside it (own_temporary.h), fsync unless Unsynced,
/// rename. False (and the old file untouched) when any step fails.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view content,
                         Durability durability = Durability::Synced);

/// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace platform
