#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Replaces `target` with `content` so that a reader sees the old file or the new one, never
/// a part: a temporary file of our own beside it (own_temporary.h), fsync, rename. False (and
/// the old file untouched) when any step fails.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view content);

/// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace platform
