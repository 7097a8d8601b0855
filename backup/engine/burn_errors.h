#pragma once
// The files a backup disc lacks: its burn error-log file (one line per source file the disc
// library could not read: the error number, TAB, the path), the rows those files and the
// sources missing at layout time add to the backup error list, and a free name for the next
// error-log file in the work folder. Thread: any; blocking file access; nothing throws.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "backup/engine/source_scan.h"

namespace backup {

/// A file that did not reach the disc.
struct FileError {
  int number = 0;  // the file error number: 2 file not found, 3 path not found, 32 locked
  QString path;
  bool operator==(const FileError&) const = default;
};

/// One row of the backup error list: the disc's "Disc #" text and label, the error's text and
/// the source path.
struct ErrorListRow {
  QString disc;
  QString volumeId;
  QString error;
  QString path;
  bool operator==(const ErrorListRow&) const = default;
};

inline constexpr int kFileNotFound = 2;

/// [Error_List] 10 "File not found" (2), 11 "Path not found" (3), 12 "File locked" (32), else
/// 13 "Error #" followed by the number.
QString FileErrorText(int number);

/// Why a source item is not in the set as it stands, for its row in the error list: a missing
/// project item "Path not found"; [Error_List] 90 "Link to a folder, not backed up", 91
/// "Name left out, not backed up", 92 "Unreadable, not backed up", 94 "Pipe, socket or device,
/// not backed up", 97 "Link to a file, backed up as the file it points to", 98 "Link that
/// points nowhere, not backed up", 99 "System root, not backed up: add the folders under it".
QString LeftOutText(LeftOutItem::Reason reason);

/// An item that the disc layout did not take: [Error_List] 93 "Not accepted on the disc".
QString LayoutRefusalText();

/// The lines of an error-log file, up to the first with an empty path or a number below 1.
/// Nothing for a missing or unreadable file, or one with a line of more than two fields or no
/// line of two.
std::vector<FileError> ReadBurnErrorLog(const QString& path);

/// A source file left off its disc because it is no longer the file the backup log gives:
/// [Error_List] 95 "Changed since the analysis, not backed up".
QString ChangedSourceText();

/// A source file that changed while its disc was burned: [Error_List] 96 "Changed while the
/// disc was burned".
QString ChangedWhileBurnedText();

/// The rows a disc adds to the error list: its missing sources (as "file not found"), its
/// changed sources, then the errors of its log. A row whose path is that of the row before it
/// (`lastListedPath` for the first: the path of the list's last row, empty for an empty list)
/// is left out, so a missing source that the burn reports again shows once.
std::vector<ErrorListRow> DiscErrorRows(const QString& discText, const QString& volumeId,
                                        const QStringList& missingSources,
                                        const QStringList& changedSources,
                                        const std::vector<FileError>& logged,
                                        QString lastListedPath);

/// A free path for a burn error-log file: `workFolder` (ending in '/') + `base` + "Log" + the
/// date's year, month and day without leading zeros + ".txt"; when that name is taken and
/// cannot be deleted, the same with 1 .. 100 before ".txt". An old log of that name is deleted
/// and its name reused. Empty when none is free.
QString MakeErrorLogName(const QString& workFolder, const QString& base, const QDate& date);

/// `note` with `addition` after it: after ". " when the note ends with ".", else after ", ";
/// just `addition` for an empty note.
QString AppendToNote(const QString& note, const QString& addition);

}  // namespace backup
