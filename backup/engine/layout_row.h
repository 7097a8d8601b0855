#pragma once
// One row of a backup set's layout: a folder, file, split file or piece as it goes onto a
// backup disc, in disc order. The scan makes the rows, the allocation gives each its disc, the
// backup log is written from them and the burn loop lays each disc out from them.
// Names on the disc are relative to the disc's root and use '/'; a folder's name and a split
// file's name (the folder that holds its pieces) end in '/'; a piece's name is its split file's
// name followed by "Split" (its file on the disc adds "." and a three-digit number).
// Every count, size and byte position is 64-bit. Plain values; thread: any.
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace backup {

// The numbers are those of the backup log's fields; its summary line has 0 in both.
enum class RowFlag : std::int16_t {
  ProjectItem = 1,  // a project item, or the top folder of a repeated folder chain
  Listed = 2,       // found inside a project folder; a piece; a lower repeated folder
};

enum class RowType : std::int16_t {
  Folder = 1,
  File = 2,
  SplitFile = 3,       // on the disc, a folder holding the pieces
  Piece = 4,
  RepeatedFolder = 5,  // a parent folder made again on a later disc; not in the backup log
};

struct LayoutRow {
  RowFlag flag = RowFlag::Listed;
  QString nameOnDisc;
  QString originName;         // the name before it was shortened; empty when it was not
  std::int64_t size = 0;      // a file's bytes; a split file: the whole file's; a piece: its own
  RowType type = RowType::File;
  std::optional<std::int64_t> modified;  // last change in seconds since 1970 UTC; none for pieces
  QString sourcePath;         // a file's or piece's source file; a listed folder's source
                              // folder (its disc folder takes that folder's looks); else empty
  // 0 stands for an empty cell in the four below and in discSizeUsed.
  std::int64_t splitNumber = 0;  // piece: its number from 1; split file: its number of pieces
  std::int64_t startPos = 0;     // piece: 1-based position of its first byte; split file: disc
  std::int64_t endPos = 0;       // piece: position of its last byte; split file: disc of last piece
  std::int64_t disc = 0;         // the backup disc, from 1, that holds the row
  std::int64_t discSizeUsed = 0; // bytes reserved on that disc up to and including this row

  bool operator==(const LayoutRow&) const = default;
};

}  // namespace backup

// Rows move in memory as plain bytes, so a growing layout is reallocated in place.
Q_DECLARE_TYPEINFO(backup::LayoutRow, Q_RELOCATABLE_TYPE);

namespace backup {

/// The rows of a backup set, in disc order.
using Layout = QList<LayoutRow>;

/// The layout's columns, by their number in the layout list. The mark that placed a listed
/// folder before its contents is not kept: the listing reports folders first.
enum class LayoutColumn {
  Mark = 0, Flag = 1, NameOnDisc = 2, OriginName = 3, Size = 4, Type = 5, Modified = 6,
  SourcePath = 7, SplitNumber = 8, StartPos = 9, EndPos = 10, Disc = 11, DiscSizeUsed = 12,
};

/// The columns that the backup log writes, in its field order.
inline constexpr std::array<LayoutColumn, 10> kBackupLogColumns = {
    LayoutColumn::Flag,        LayoutColumn::NameOnDisc, LayoutColumn::OriginName,
    LayoutColumn::Size,        LayoutColumn::Type,       LayoutColumn::Modified,
    LayoutColumn::SplitNumber, LayoutColumn::StartPos,   LayoutColumn::EndPos,
    LayoutColumn::Disc};

}  // namespace backup
