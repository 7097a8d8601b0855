#pragma once
// The private folder in which programs meet: the sockets of the window-message bus and the
// single-instance lock files. $XDG_RUNTIME_DIR/mirabant, or /tmp/mirabant-<uid> where that
// variable is unset; mode 0700 and owned by the calling user.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The folder, created 0700 when missing (group and other bits of an existing one of ours are
/// cleared). nullopt when it cannot be made, is not a real folder (a symlink, a file) or
/// belongs to another user: nothing of ours may go where someone else can reach it.
std::optional<std::filesystem::path> messageFolder();

/// A file-name stem that stands for `title`: letters, digits, '.', '-' and '_' as they are,
/// every other byte as %XX; a stem that would be too long for a socket address is replaced
/// by a hash of the title. Equal titles give equal stems, different titles different ones.
std::string fileStemForTitle(std::string_view title);

}  // namespace platform
