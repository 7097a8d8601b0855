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

/// Whether nobody but the calling user (and root) can change what `path` names: every folder
/// on the way down from / belongs to one of them (a symbolic link on the way too), and none
/// lets others write into it, but for a sticky one (in which nobody may rename what others
/// own). The last folder must be the calling user's own and closed to others altogether.
bool isChainOfCallingUserAlone(const fs::path& path) {
  const uid_t user = ::geteuid();
  for (fs::path at = path;; at = at.parent_path()) {
    struct stat link{};
    struct stat folder{};
    if (::lstat(at.c_str(), &link) != 0 || ::stat(at.c_str(), &folder) != 0) return false;
    if ((link.st_uid != user && link.st_uid != 0) || !S_ISDIR(folder.st_mode)) return false;
    const bool othersMayWrite = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (at == path) {
      if (folder.st_uid != user || othersMayWrite) return false;
    } else if ((folder.st_uid != user && folder.st_uid != 0) ||
               (othersMayWrite && (folder.st_mode & S_ISVTX) == 0)) {
      return false;
    }
    if (at == at.parent_path()) return true;
  }
}

/// A folder that nobody else can write into or put another in place of, as it is named and
/// where it really is: a library put anywhere else could be swapped for another before the
/// robot manager loads it.
bool isFolderOfCallingUserAlone(const fs::path& folder) {
  std::error_code error;
  const fs::path named = fs::absolute(folder, error).lexically_normal();
  if (error) return false;
  const fs::path real = fs::canonical(named, error);
  return !error && isChainOfCallingUserAlone(named) && isChainOfCallingUserAlone(real);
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
