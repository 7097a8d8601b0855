#include "backup/engine/disc_allocation.h"

namespace backup {
namespace {

constexpr qsizetype kBackupLogRow = 0;

std::int64_t bytesOnDisc(const LayoutRow& row) {
  switch (row.type) {
    case RowType::File:
    case RowType::Piece: return row.size;
    case RowType::Folder:
    case RowType::SplitFile:
    case RowType::RepeatedFolder: break;
  }
  return 0;
}

LayoutRow pieceOf(const QString& splitFileName, const QString& source, std::int64_t number,
                  std::int64_t startPos, std::int64_t endPos) {
  LayoutRow piece;
  piece.flag = RowFlag::Listed;
  piece.nameOnDisc = splitFileName + QStringLiteral("Split");
  piece.type = RowType::Piece;
  piece.sourcePath = source;
  piece.splitNumber = number;
  piece.startPos = startPos;
  piece.endPos = endPos;
  piece.size = endPos - startPos + 1;
  return piece;
}

// The first part keeps `first` bytes; the rest follows as a piece of its own, and every
// later piece of the file moves up one number.
void cutPiece(Layout& rows, qsizetype at, std::int64_t first) {
  LayoutRow& piece = rows[at];
  LayoutRow rest;
  rest.flag = piece.flag;
  rest.nameOnDisc = piece.nameOnDisc;
  rest.originName = piece.originName;
  rest.type = piece.type;
  rest.modified = piece.modified;
  rest.sourcePath = piece.sourcePath;
  rest.splitNumber = piece.splitNumber;
  rest.endPos = piece.endPos;
  rest.size = piece.size - first;
  piece.size = first;
  piece.endPos = piece.startPos + first - 1;
  rest.startPos = piece.endPos + 1;
  rows.insert(at + 1, std::move(rest));
  std::int64_t number = rows[at].splitNumber;
  for (qsizetype later = at + 1; later < rows.size() && rows[later].splitNumber != 0; ++later)
    rows[later].splitNumber = ++number;
}

// A whole file becomes a split file (a folder on the disc) with two pieces.
void splitFile(Layout& rows, qsizetype at, std::int64_t first) {
  LayoutRow& file = rows[at];
  file.nameOnDisc += u'/';
  file.type = RowType::SplitFile;
  LayoutRow second = pieceOf(file.nameOnDisc, file.sourcePath, 2, first + 1, file.size);
  LayoutRow firstPiece = pieceOf(file.nameOnDisc, file.sourcePath, 1, 1, first);
  rows.insert(at + 1, std::move(second));
  rows.insert(at + 1, std::move(firstPiece));
}

// The folders that `rows`[at] lies in, top one first, go in front of it on the new disc.
void repeatParentFolders(Layout& rows, qsizetype at) {
  QString path = rows[at].nameOnDisc;
  if (path.endsWith(u'/')) path.chop(1);
  qsizetype inserted = 0;
  for (qsizetype slash = path.indexOf(u'/'); slash >= 0; slash = path.indexOf(u'/', slash + 1)) {
    LayoutRow parent;
    parent.flag = inserted == 0 ? RowFlag::ProjectItem : RowFlag::Listed;
    parent.nameOnDisc = path.left(slash + 1);
    parent.type = RowType::RepeatedFolder;
    rows.insert(at + inserted++, std::move(parent));
  }
}

// The bytes of the first part when `row` may be cut on a disc with `used` bytes taken; 0 when
// it may not.
std::int64_t firstPartBytes(const LayoutRow& row, std::int64_t used, const AllocationLimits& limits) {
  if (row.type != RowType::File && row.type != RowType::Piece) return 0;
  if (used >= limits.capacity - limits.freeSpaceThreshold - kSplitReserve ||
      row.size <= limits.fileSizeThreshold)
    return 0;
  return (limits.capacity - used - kSplitReserve) / kSplitRounding * kSplitRounding;
}

}  // namespace

AllocationLimits LimitsOf(const ProjectSettings& settings, const DiscCapacities& capacities) {
  AllocationLimits limits;
  limits.capacity = settings.discType == DiscType::Cd ? capacities.cd : capacities.dvd;
  limits.fileSizeThreshold = settings.fileSizeMb * kBytesPerMb;
  limits.freeSpaceThreshold = settings.discSizeMb * kBytesPerMb;
  return limits;
}

AllocationResult AllocateDiscs(Layout& rows, const AllocationLimits& limits,
                               AnalysisHost& host) {
  AllocationResult result;
  std::int64_t disc = 1;
  std::int64_t used = 0;
  // While a disc holds nothing but the folders repeated for the row in hand, another new disc
  // would hold the same: a row that does not fit then never will.
  bool onlyRepeatedFolders = true;
  for (qsizetype i = 0; i < rows.size();) {
    host.pump();
    if (host.cancelRequested()) return {AllocationEnd::Cancelled, disc, i};
    LayoutRow& row = rows[i];
    const std::int64_t size = bytesOnDisc(row);
    if (used + size + kRowOverhead <= limits.capacity) {
      used += size + kRowOverhead;
      row.disc = disc;
      row.discSizeUsed = used;
      if (row.type != RowType::RepeatedFolder) onlyRepeatedFolders = false;
      ++i;
      continue;
    }
    const std::int64_t first = i == kBackupLogRow ? 0 : firstPartBytes(row, used, limits);
    if (first > 0) {
      if (row.type == RowType::Piece)
        cutPiece(rows, i, first);
      else
        splitFile(rows, i, first);
      continue;
    }
    if (onlyRepeatedFolders) return {AllocationEnd::RowNeverFits, disc, i};
    ++disc;
    used = 0;
    onlyRepeatedFolders = true;
    if (row.flag != RowFlag::ProjectItem) repeatParentFolders(rows, i);
  }
  result.discCount = disc;
  return result;
}

BackupSummary SummarizeLayout(Layout& rows, const QString& projectName,
                              std::int64_t totalBytes, const QString& backupTime,
                              std::int64_t discCount) {
  BackupSummary summary;
  summary.projectName = projectName;
  summary.totalBytes = totalBytes;
  summary.backupTime = backupTime;
  summary.discCount = discCount;
  for (qsizetype r = kBackupLogRow + 1; r < rows.size(); ++r) {
    LayoutRow& row = rows[r];
    switch (row.type) {
      case RowType::File: ++summary.fileCount; break;
      case RowType::Piece: ++summary.pieceCount; break;
      case RowType::SplitFile: {
        ++summary.splitCount;
        qsizetype last = r + 1;
        while (last < rows.size() && rows[last].endPos != row.size) ++last;
        row.startPos = row.disc;
        if (last < rows.size()) {
          row.splitNumber = rows[last].splitNumber;
          row.endPos = rows[last].disc;
        }
        break;
      }
      case RowType::Folder:
      case RowType::RepeatedFolder: break;
    }
    if (row.type != RowType::RepeatedFolder) ++summary.itemCount;
  }
  return summary;
}

}  // namespace backup
