#pragma once
// The one file format of every saved grid (recent projects, output records, project files):
// UTF-8; a first line naming the format and its version ("MirabantList<TAB>1"); a line with
// the row and column counts; then one line per row, its cells TAB-separated, with TAB, CR, LF
// and backslash in a cell written as \t, \r, \n and \\. Lines end in LF.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace framework {

using ListRows = QList<QStringList>;

/// The file's bytes. Rows shorter than the longest are padded with empty cells.
QByteArray EncodeListFile(const ListRows& rows);

/// The rows, or nullopt for anything that is not a whole file of this format and version
/// (truncated, garbage, wrong counts, a bad escape, bytes that are not UTF-8).
std::optional<ListRows> DecodeListFile(QByteArrayView bytes);

/// Replaces the file atomically (temporary file, fsync, rename). False when that failed;
/// the old file is then unchanged. Thread: any. Blocks: yes.
bool WriteListFile(const QString& path, const ListRows& rows);

/// The rows of the file; an empty list when it is missing or not a valid list file.
/// Thread: any. Blocks: yes.
ListRows ReadListFile(const QString& path);

}  // namespace framework
