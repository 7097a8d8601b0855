#pragma once
// Small routines on files, folders, paths and names. Stateless but for FileExists, which reads
// the application's profile; thread: UI. None raises an error: a failure gives the neutral
// result each one states. Paths use '/' alone: a backslash is an ordinary character of a name.
#include <QString>

namespace framework {

class Prompt;

/// The user's private temporary folder (platform::privateTempFolder: 0700, made when missing),
/// ending in '/'. Where another user holds its name: the folder "TEMP" in the program folder.
QString GetTempFolder();
/// True when `path` is an existing file that can be examined; an existing folder gives true
/// only in an application whose profile asks for it (fileExistsForFolders).
bool FileExists(const QString& path);
/// True when something exists at `path`: a folder, or a file too.
bool FolderExists(const QString& path);
/// Deletes the file when FileExists says it is there; a file that cannot go stays, silently.
void DeleteFileIfExists(const QString& path);
/// The part after the last '/'; empty when there is none or the path ends in one.
QString FileNameOfPath(const QString& path);
/// Creates the last level of `path` (one trailing '/' dropped) when nothing exists
/// there; a missing parent is not created, and every error is ignored.
void MakeFolder(const QString& path);
/// How many characters of `text` equal `character`; 0 unless `character` is one character.
int CountChar(const QString& text, const QString& character);
/// `text` with each of  " < > | / \ * ?  replaced by `replacement`; the colon stays.
QString ReplaceInvalidNameChars(const QString& text, const QString& replacement);
/// True for an existing entry that is not a folder; false for a folder or a missing path.
bool IsNotFolder(const QString& path);
/// True when `path` is, or links to, a regular file: a named pipe, a socket or a device is
/// none, and reading one could wait for ever or never end.
bool IsRegularFile(const QString& path);

/// `folder` when it is a folder; else the folder "TEMP" in the program folder, created when
/// missing; when that cannot be made (a file stands in its place), the program folder itself.
/// No final separator added.
QString MakeTempFolder(const QString& folder, const QString& programFolder);
/// MakeTempFolder, ending in '/': the form gTempFolder keeps.
QString EnsureTempFolder(const QString& folder, const QString& programFolder);

/// The folder that the user chose under the prompt `title`, or an empty text on cancel.
QString BrowseForFolder(Prompt& prompt, const QString& title);

}  // namespace framework
