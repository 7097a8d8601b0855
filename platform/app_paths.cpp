/*
 * Stores each application's program and folder as a section of one ini file; registering and
 * looking up both go through storeFile(), so they use the same file.
 */
#include "platform/app_paths.h"

#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace platform::app_paths {
namespace {

constexpr std::string_view kProgramKey = "Default";
constexpr std::string_view kFolderKey = "Path";

}  // namespace

std::filesystem::path storeFile() { return programFolder() / kStoreFileName; }

bool registerApplication(std::string_view name, const std::filesystem::path& program,
                         const std::filesystem::path& folder) {
  const auto file = storeFile();
  // The result is kept in a variable so that the folder is written even if this write fails; after
  // a false return, one of the two may still be stored.
  const bool programWritten = ini::writeValue(file, name, kProgramKey, program.string());
  return ini::writeValue(file, name, kFolderKey, folder.string()) && programWritten;
}

std::string folderOf(std::string_view name) {
  return ini::readValue(storeFile(), name, kFolderKey);
}

}  // namespace platform::app_paths
