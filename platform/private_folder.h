#pragma once
// Folders that only the calling user can reach: where the programs put what another local user
// must neither read nor forestall (sockets, lock files, temporary images). Stateless; thread:
// any; blocking only on the file system.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// `folder`, created 0700 when missing (its parent must exist); the group and other bits of an
/// existing one of ours are cleared. nullopt when it cannot be made, is not a real folder (a
/// symlink, a file) or belongs to another user.
std::optional<std::filesystem::path> ownPrivateFolder(const std::filesystem::path& folder);

/// Why `folder` cannot be taken as a private folder of the calling user, as a sentence for a
/// person; empty when it can (it is then made 0700 if it was missing, its parent must exist).
/// Stricter than ownPrivateFolder: an existing folder is taken only when it is ours with mode
/// 0700, because anyone who could enter a looser one may have left things in it.
std::string strictPrivateFolderProblem(const std::filesystem::path& folder);

/// The user's private folder for temporary files: "mirabant-temp-<uid>" in $TMPDIR (/tmp when
/// unset), as ownPrivateFolder gives it.
std::optional<std::filesystem::path> privateTempFolder();

}  // namespace platform
