/*
 * Answers questions about paths, makes folders and picks the place for temporary files. The
 * existence tests build on each other: FileExists asks IsNotFolder first and turns to FolderExists
 * only if the profile allows folders. GetTempFolder prefers the private folder and otherwise goes
 * through EnsureTempFolder and MakeTempFolder to the program folder.
 */
#include "framework/file_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "framework/app_state.h"
#include "framework/prompt.h"
#include "platform/private_folder.h"
#include "platform/program_folder.h"

namespace framework {
namespace {

QString withFinalSeparator(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

}  // namespace

QString GetTempFolder() {
  if (const auto own = platform::privateTempFolder())
    return withFinalSeparator(QString::fromStdString(own->string()));
  // The empty first argument is no folder, so MakeTempFolder goes straight on to "TEMP".
  return EnsureTempFolder(QString(), QString::fromStdString(platform::programFolder().string()));
}

bool FileExists(const QString& path) {
  // The profile is read only when `path` is not an existing file; from then on a state must be
  // bound, or G() stops the program.
  return IsNotFolder(path) || (G().profile.fileExistsForFolders && FolderExists(path));
}

bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

void DeleteFileIfExists(const QString& path) {
  // Tests with IsNotFolder, so the profile's folder option has no effect here and a folder is
  // never passed to remove.
  if (IsNotFolder(path)) QFile::remove(path);
}

QString FileNameOfPath(const QString& path) {
  const qsizetype last = path.lastIndexOf(u'/');
  return last < 0 ? QString() : path.mid(last + 1);
}

void MakeFolder(const QString& path) {
  QString folder = path;
  // "/" becomes empty here and is caught by the next test.
  if (folder.endsWith(u'/')) folder.chop(1);
  if (folder.isEmpty() || FolderExists(folder)) return;
  QDir().mkdir(folder);
}

int CountChar(const QString& text, const QString& character) {
  // size() counts UTF-16 units, so a character that needs a surrogate pair has size 2 and gives 0.
  if (character.size() != 1) return 0;
  return static_cast<int>(text.count(character.front()));
}

QString ReplaceInvalidNameChars(const QString& text, const QString& replacement) {
  QString result = text;
  // The characters are replaced one after another, so `replacement` must contain none of them if
  // the result is to be free of them.
  for (const QChar c : QStringLiteral("\"<>|/\\*?")) result.replace(c, replacement);
  return result;
}

bool IsNotFolder(const QString& path) {
  const QFileInfo info(path);
  // QFileInfo follows links: a link to a folder counts as a folder, and a link whose target is
  // missing as not existing.
  return !path.isEmpty() && info.exists() && !info.isDir();
}

bool IsRegularFile(const QString& path) {
  std::error_code error;
  // The overload with an error code does not throw; a failed look gives false.
  return !path.isEmpty() && std::filesystem::is_regular_file(QFile::encodeName(path).toStdString(), error);
}

QString MakeTempFolder(const QString& folder, const QString& programFolder) {
  // A file in the folder's place is no place for temporary files.
  const auto isFolder = [](const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); };
  if (isFolder(folder)) return folder;
  const QString own = withFinalSeparator(programFolder) + QStringLiteral("TEMP");
  MakeFolder(own);
  // MakeFolder reports no failure, so the result is tested again before it is used.
  return isFolder(own) ? own : programFolder;
}

QString EnsureTempFolder(const QString& folder, const QString& programFolder) {
  return withFinalSeparator(MakeTempFolder(folder, programFolder));
}

QString BrowseForFolder(Prompt& prompt, const QString& title) { return prompt.askFolder(title); }

}  // namespace framework
