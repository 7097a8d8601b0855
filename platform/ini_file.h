#pragma once
// INI files with the profile-file behaviour the programs' settings, language and device-id
// files were made for: case-insensitive section and key names, the first match wins, values
// trimmed (one pair of enclosing quotes dropped), at most 511 bytes a value. A write changes
// one line, keeps every other line, ends lines with CR LF and replaces the file atomically.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::ini {

/// Longest value a read returns; longer values are cut (never inside a UTF-8 sequence).
inline constexpr std::size_t kMaxValueBytes = 511;

/// The value of `key` in `section`, or `fallback` when the file, section or key is missing or
/// the value is empty. Bytes are returned as stored (no character set conversion).
std::string readValue(const std::filesystem::path& file, std::string_view section,
                      std::string_view key, std::string_view fallback = {});

/// Sets `key` in `section` to `value` (cut at its first line break), creating the file, the
/// section or the key when missing. Concurrent writers in other processes are serialised, so
/// neither loses the other's keys. False when the file could not be written.
bool writeValue(const std::filesystem::path& file, std::string_view section,
                std::string_view key, std::string_view value);

}  // namespace platform::ini
