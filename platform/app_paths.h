#pragma once
// Where this user's programs are, in a store of the user's own: the file "AppPaths.ini" in the
// program folder, one section per application, its program under "Default" and its folder under
// "Path". Nothing system-wide is read or written, so the store names only what this user (or a
// program running as this user) has put there. Thread: any; the file is read or written anew on
// each call, atomically (platform/ini_file.h).
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::app_paths {

inline constexpr std::string_view kStoreFileName = "AppPaths.ini";

/// The store's file in the current program folder.
std::filesystem::path storeFile();

/// Records `program` and `folder` for `name`, replacing what was there. False when the store
/// could not be written.
bool registerApplication(std::string_view name, const std::filesystem::path& program,
                         const std::filesystem::path& folder);

/// The folder recorded for `name`, as stored; empty when the store has none.
std::string folderOf(std::string_view name);

}  // namespace platform::app_paths
