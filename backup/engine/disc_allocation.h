#pragma once
// The second half of a backup's analysis: every layout row is given a backup disc, in order.
// A row takes its bytes (0 for a folder, a split file or a repeated folder) plus 4,096 bytes
// of the disc. A file or piece that does not fit is cut in two at a 2,048-byte block boundary,
// leaving 8,192 bytes of the disc free, when it is larger than the file-size threshold and
// the disc still has more than the free-space threshold plus 8,192 bytes left; otherwise it
// starts the next disc, where the folders it lies in are made again first (repeated folders).
// A row that cannot be placed even on a disc that holds nothing else ends the allocation with
// RowNeverFits rather than asking for disc after disc.
// Thread: the caller's; blocking; events are pumped through the host before every row.
#include <cstdint>

#include "backup/engine/analysis_host.h"
#include "backup/engine/backup_log.h"
#include "backup/engine/backup_options.h"
#include "backup/engine/layout_row.h"

namespace backup {

inline constexpr std::int64_t kCdCapacity = 730000000;
inline constexpr std::int64_t kDvdCapacity = 4700000000;
inline constexpr std::int64_t kRowOverhead = 4096;
inline constexpr std::int64_t kSplitReserve = 8192;
inline constexpr std::int64_t kSplitRounding = 2048;

/// The bytes that the allocation may use of one disc of each type.
struct DiscCapacities {
  std::int64_t cd = kCdCapacity;
  std::int64_t dvd = kDvdCapacity;
};

struct AllocationLimits {
  std::int64_t capacity = kDvdCapacity;
  std::int64_t fileSizeThreshold = 10 * kBytesPerMb;   // only larger files and pieces are cut
  std::int64_t freeSpaceThreshold = 10 * kBytesPerMb;  // only a disc with more left is filled up
};

/// The limits of a project: its disc type's capacity and its two thresholds in bytes.
AllocationLimits LimitsOf(const ProjectSettings& settings, const DiscCapacities& capacities = {});

enum class AllocationEnd { Complete, Cancelled, RowNeverFits };

struct AllocationResult {
  AllocationEnd end = AllocationEnd::Complete;
  std::int64_t discCount = 0;  // the discs of the set (Complete), or reached so far
  qsizetype failedRow = 0;     // RowNeverFits: the index of the row that cannot be placed
};

/// Sets the disc and the bytes used up to it of every row of `rows`, inserting pieces and
/// repeated folders. `rows`[0] is the backup log's row: it is never cut and must fit on disc 1.
/// A cancel leaves the later rows without a disc.
AllocationResult AllocateDiscs(Layout& rows, const AllocationLimits& limits,
                               AnalysisHost& host);

/// Counts the allocated set for the log's summary line (the log's own row, `rows`[0], and the
/// repeated folders not counted) and completes every split file's row: its number of pieces,
/// its own disc and the disc of its last piece. The name and time are taken as given.
BackupSummary SummarizeLayout(Layout& rows, const QString& projectName,
                              std::int64_t totalBytes, const QString& backupTime,
                              std::int64_t discCount);

}  // namespace backup
