#pragma once
// The one folder that every program of the suite shares for its settings, list files and
// projects, and the lookup of the read-only resources installed with the programs.
#include <filesystem>

namespace platform {

/// MIRABANT_HOME when set and not empty, else $XDG_DATA_HOME/mirabant, else
/// ~/.local/share/mirabant. Created (with its parents) when missing; the path is returned even
/// when creating it failed, so that later reads simply find nothing. Read anew on each call.
std::filesystem::path programFolder();

/// Where a read-only resource lies: `relative` (either separator, leading ones ignored) in the
/// program folder when it exists there, else in the folder of the running executable (where
/// the resources are installed). When neither exists, the program-folder path.
std::filesystem::path resourcePath(const std::filesystem::path& relative);

}  // namespace platform
