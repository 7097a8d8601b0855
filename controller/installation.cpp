#include "controller/installation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <system_error>

#include "framework/file_helpers.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/program_folder.h"

namespace controller {
namespace fs = std::filesystem;
namespace {

constexpr char kSuiteProgramName[] = "Mirabant";

/// A folder of the calling user that nobody else may write into: a library put anywhere else
/// could be swapped for another before the robot manager loads it.
bool isFolderOfCallingUserAlone(const fs::path& folder) {
  struct stat status{};
  return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

/// Whether `target` is missing or older than `source`.
bool needsCopy(const fs::path& source, const fs::path& target) {
  std::error_code error;
  const auto sourceTime = fs::last_write_time(source, error);
  if (error) return false;
  const auto targetTime = fs::last_write_time(target, error);
  return error || targetTime < sourceTime;
}

void copyReplacing(const fs::path& source, const fs::path& target) {
  const auto content = platform::readWholeFile(source);
  if (!content || !platform::writeFileAtomically(target, *content)) return;
  std::error_code ignored;
  fs::permissions(target, fs::status(source, ignored).permissions(), ignored);
  fs::last_write_time(target, fs::last_write_time(source, ignored), ignored);
}

}  // namespace

void RegisterAppPath() {
  const fs::path folder = QCoreApplication::applicationDirPath().toStdString();
  platform::app_paths::registerApplication(kSuiteAppPathName, folder / kSuiteProgramName, folder);
}

QString RobotPluginSource() {
  const fs::path relative = fs::path("Bin") / kRobotPluginFileName;
  return QString::fromStdString(platform::resourcePath(relative).string());
}

void InstallRoboPlugin() {
  const QString source = RobotPluginSource();
  if (!framework::FileExists(source)) return;
  const std::string folder = platform::app_paths::folderOf(kRobotManagerAppPathName);
  if (folder.empty() || framework::FileExists(QString::fromStdString(folder))) return;
  const fs::path target = fs::path(folder) / kRobotPluginFileName;
  if (!isFolderOfCallingUserAlone(target.parent_path())) return;
  if (needsCopy(source.toStdString(), target)) copyReplacing(source.toStdString(), target);
}

}  // namespace controller
