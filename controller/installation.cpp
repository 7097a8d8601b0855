#include "controller/installation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

std::string octalModeOf(const struct stat& facts) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(facts.st_mode & 07777));
  return text;
}

/// Why somebody but the calling user (and root) could change what `path` names, for a person;
/// empty when nobody can: every folder on the way down from / belongs to one of them (a
/// symbolic link on the way too), and none lets others write into it, but for a sticky one (in
/// which nobody may rename what others own). The last folder must be the calling user's own
/// and closed to others altogether.
std::string chainProblem(const fs::path& path) {
  const uid_t user = ::geteuid();
  for (fs::path at = path;; at = at.parent_path()) {
    const bool last = at == path;
    const std::string where = last ? "it" : at.string() + " on its way";
    struct stat link{};
    struct stat folder{};
    if (::lstat(at.c_str(), &link) != 0 || ::stat(at.c_str(), &folder) != 0)
      return errno == ENOENT ? where + " does not exist"
                             : where + " cannot be looked at (" + std::strerror(errno) + ")";
    if (link.st_uid != user && link.st_uid != 0)
      return where + (S_ISLNK(link.st_mode) ? " is a link of another user"
                                            : " belongs to another user");
    if (!S_ISDIR(folder.st_mode)) return where + " is not a folder";
    const bool othersMayWrite = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (last) {
      if (folder.st_uid != user) return "it belongs to another user";
      if (othersMayWrite) return "others may write into it (mode " + octalModeOf(folder) + ")";
    } else if (folder.st_uid != user && folder.st_uid != 0) {
      return where + " belongs to another user";
    } else if (othersMayWrite && (folder.st_mode & S_ISVTX) == 0) {
      return "others may put another folder in its place (they may write into " + at.string() +
             ", mode " + octalModeOf(folder) + ")";
    }
    if (at == at.parent_path()) return {};
  }
}

/// Why `folder` is not one that nobody else can write into or put another in place of, as it
/// is named and where it really is; empty when it is one.
std::string folderProblem(const fs::path& folder) {
  std::error_code error;
  const fs::path named = fs::absolute(folder, error).lexically_normal();
  if (error) return "it cannot be looked at (" + error.message() + ")";
  if (std::string problem = chainProblem(named); !problem.empty()) return problem;
  const fs::path real = fs::canonical(named, error);
  if (error) return "it cannot be looked at (" + error.message() + ")";
  return chainProblem(real);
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

QString PluginRefusal::sentence() const {
  return QStringLiteral("The robot plug-in is not installed into %1: %2.").arg(folder, why);
}

std::optional<PluginRefusal> InstallRoboPlugin() {
  const QString source = RobotPluginSource();
  if (!framework::FileExists(source)) return std::nullopt;
  const std::string folder = platform::app_paths::folderOf(kRobotManagerAppPathName);
  if (folder.empty()) return std::nullopt;
  const auto refusal = [&](const std::string& why) {
    return PluginRefusal{QString::fromStdString(folder), QString::fromStdString(why)};
  };
  if (framework::FileExists(QString::fromStdString(folder)))
    return refusal("it is a file, not a folder");
  const fs::path target = fs::path(folder) / kRobotPluginFileName;
  if (const std::string problem = folderProblem(target.parent_path()); !problem.empty())
    return refusal(problem);
  if (needsCopy(source.toStdString(), target)) copyReplacing(source.toStdString(), target);
  return std::nullopt;
}

}  // namespace controller
