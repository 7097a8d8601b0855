#pragma once
// Writing into the target folder of a restore without ever harming it: names from a backup log
// are checked before they are joined to the target folder, and every file is written beside
// its target under a temporary name that replaces the target only once it is complete.
// Thread: any; every call blocks on the file system.
#include <QString>
#include <cstdint>
#include <optional>

namespace backup {

/// The relative path `name` of a backup log ('/' between its parts, a trailing '/' allowed)
/// with empty parts dropped, when it stays inside the folder it is joined to; nullopt when it
/// is empty, absolute, starts with a drive ("C:"), holds a "." or ".." part or a NUL.
std::optional<QString> SafeRelativePath(const QString& name);

/// Creates an empty file with a hidden name of its own in the folder of `target` (created when
/// missing): its path, or nullopt with `errorNumber` set. Never opens an existing file.
std::optional<QString> CreateTemporaryBeside(const QString& target, int& errorNumber);

/// Puts the finished file `temporary` in the place of `target` by renaming it; when a file
/// is replaced, its data reach the disk first, so that a crash leaves the old or the new
/// file, never an empty one. False with `errorNumber` set; the temporary file is then gone.
bool PlaceOver(const QString& temporary, const QString& target, bool replacing, int& errorNumber);

/// Sets the modification time of `path` to the local time `stamp` ("yyyymmddhhmmss"); a stamp
/// that is not a valid time changes nothing.
void SetModifiedStamp(const QString& path, const QString& stamp);

/// The local "yyyymmddhhmmss" modification time of `path`; empty when it cannot be read.
QString ModifiedStamp(const QString& path);

/// The file error code (file_utility.h) of an errno value of a copy: EIO reads as a read
/// fault, the others as FileErrorCodeOf gives them.
int CopyErrorCode(int errorNumber);

}  // namespace backup
