#pragma once
// The backup log: the catalogue of a backup set, burned at the root of its first disc as
// "Mirabant_Backup.log" and read back by the restore ("Kelto_Backup.log", the older name, is
// read too). Text in UTF-8 (a log that is not valid UTF-8 is read in a legacy code page); one
// line per record, every line ended by CR LF; ten fields a line separated by one TAB each.
// The first line sums up the set; then one line per layout row in disc order, leaving out the
// repeated parent folders. Fields never hold TAB, CR or LF: the writer turns any into a blank.
// Thread: any. Reading and writing a file block on it.
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "backup/engine/layout_row.h"

namespace backup {

inline const QString kBackupLogName = QStringLiteral("Mirabant_Backup.log");
inline const QString kOlderBackupLogName = QStringLiteral("Kelto_Backup.log");
/// The work copy that the analysis writes into the work folder and the burn puts on disc 1.
inline const QString kBackupLogWorkName = QStringLiteral("mb_TMP~$.log");

inline constexpr int kBackupLogFields = 10;

/// The fields of an item line, by number.
enum BackupLogField {
  kLogFlag = 0, kLogName = 1, kLogOriginName = 2, kLogSize = 3, kLogType = 4, kLogModified = 5,
  kLogSplitNumber = 6, kLogStartPos = 7, kLogEndPos = 8, kLogDisc = 9,
};

/// The first line: "0", the project name, whole files, total bytes before splitting, "0", the
/// time of the analysis ("yyyymmddhhmmss"), split files, pieces, item lines that follow, discs.
struct BackupSummary {
  QString projectName;
  std::int64_t fileCount = 0;
  std::int64_t totalBytes = 0;
  QString backupTime;
  std::int64_t splitCount = 0;
  std::int64_t pieceCount = 0;
  std::int64_t itemCount = 0;
  std::int64_t discCount = 0;
  bool operator==(const BackupSummary&) const = default;
};

/// Writes the log to `out`: the summary line when `summary` is given, then the line of every
/// row of `rows` that is not a repeated folder, its time as local "yyyymmddhhmmss". Without a
/// summary (the first version, made before the discs are known) empty number cells stay empty.
/// False when the device did not take every byte.
bool WriteBackupLog(QIODevice& out, std::span<const LayoutRow> rows, const BackupSummary* summary);

/// Replaces the file at `path` with the log atomically (a file beside it, synced, renamed);
/// false, and the old file untouched, when that failed.
bool SaveBackupLog(const QString& path, std::span<const LayoutRow> rows,
                   const BackupSummary& summary);

/// The size in bytes that WriteBackupLog writes, without making the text.
qsizetype BackupLogSize(std::span<const LayoutRow> rows, const BackupSummary* summary);

/// "yyyymmddhhmmss" of `secondsSinceEpoch` in local time; empty when it has no local time.
QString TimeStamp(std::int64_t secondsSinceEpoch);

/// The seconds since the epoch of the local time `stamp` ("yyyymmddhhmmss", as TimeStamp
/// writes it); nullopt when it is no valid time. Reads the time zone as the last tzset() left
/// it: a restore converts the times of every file without looking at the zone files again.
std::optional<std::int64_t> SecondsOfTimeStamp(QStringView stamp);

/// The bytes that `text` takes in UTF-8.
qsizetype Utf8Length(QStringView text);

/// An item line as the restore reads it, compact: the texts it uses and its numbers (each the
/// leading decimal number of its field, 0 when there is none), with the path separator '\' of
/// logs written on older machines turned into '/' in the names.
struct BackupLogItem {
  QString name;        // field 1
  QString originName;  // field 2
  QString modified;    // field 5, "yyyymmddhhmmss"
  std::int64_t size = 0;         // field 3
  std::int64_t splitNumber = 0;  // field 6
  std::int64_t startPos = 0;     // field 7
  std::int64_t endPos = 0;       // field 8
  std::int64_t disc = 0;  // field 9: a position in the set only when the field is written as one
                          // (decimal digits, no leading zero); 0 otherwise
  char type = 0;          // field 4: '1' folder, '2' file, '3' split file, '4' piece; 0 else
  char flag = 0;          // field 0 when it is one character, else 0
  bool operator==(const BackupLogItem&) const = default;
};

/// A log as the restore reads it: the summary and every item line.
struct BackupLog {
  BackupSummary summary;
  std::vector<BackupLogItem> items;
};

/// The log in `bytes`, or nullopt when it is not valid: the widest line must have exactly ten
/// fields, an empty last line (after the final line break) is dropped, at least the summary
/// and one more line remain, the summary's field 0 reads as 0, its field 9 (discs) above 0
/// and no more than an int holds (disc positions are counted in ints), and its field 8 (item lines) is the number of lines after it. Shorter lines count as padded
/// with empty fields. `legacyCodePage` (an iconv name) decodes a log that is not valid UTF-8.
std::optional<BackupLog> ParseBackupLog(QByteArrayView bytes, const char* legacyCodePage);

/// ParseBackupLog of the file at `path`, read line by line (a log of millions of lines takes
/// little more memory than its rows); nullopt when it cannot be read either.
std::optional<BackupLog> ReadBackupLog(const QString& path, const char* legacyCodePage);

/// The backup log at the root `discRoot` of a mounted disc: the current name when that file
/// exists, else the older one, else an empty text.
QString FindBackupLog(const QString& discRoot);

/// The leading decimal number of `text` as a whole number: blanks before it skipped, a sign
/// taken, digits up to the first other character; 0 when there is none; held at the 64-bit
/// limits instead of overflowing.
std::int64_t LeadingWholeNumber(QStringView text);

/// a + b held at the 64-bit limits instead of overflowing: the figures of a log may be anything.
std::int64_t SaturatingSum(std::int64_t a, std::int64_t b);

}  // namespace backup
