#pragma once
// Small routines that only the backup application has: the restore tests files with the
// first and shows file times with the second, the burn loop shows durations with the third.
// Stateless; thread: any; none fails: each gives the neutral result it states.
#include <QString>
#include <cstdint>

namespace backup {

/// True when the entry at `path` belongs to the system rather than to a user: owned by a
/// system account (user id below 1000) other than the user who runs the program (root's own
/// files are no system files to root), or neither a regular file nor a folder (a link, a
/// device, a FIFO, a socket); also true when its status cannot be read. A hidden (dot) file
/// of a user is not a system file.
bool IsSystemFile(const QString& path);
/// The same test on an entry's owner and kind.
bool IsSystemEntry(std::uint32_t owner, bool fileOrFolder);

/// "yyyymmddhhmmss" as "yyyy/mm/dd hh:mm:ss", cut by position without any check: a shorter
/// text gives shorter or empty parts with the separators still in place.
QString FormatTimestamp(const QString& stamp);

/// A duration as whole minutes, an apostrophe, two-digit seconds and a double quote
/// (125 gives 2'05"); under a minute only the seconds (59"); 0 (and less) gives 01".
QString FormatDuration(std::int64_t seconds);

}  // namespace backup
