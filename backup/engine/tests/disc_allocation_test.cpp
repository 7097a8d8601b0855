/*
 * AllocateDiscs walks the rows in order and gives each a disc number and the space used on that
 * disc so far, changing the layout in place. A row that no longer fits is cut into pieces or moved
 * to the next disc, and folders are repeated there ahead of it, so row indexes shift during the
 * run. The sums in these tests rest on 4096 bytes of overhead for each row, a reserve of 8192
 * bytes when a file is cut, and cuts at multiples of 2048. SummarizeLayout runs afterwards on the
 * finished rows.
 */
#include "backup/engine/disc_allocation.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace backup {
namespace {

using testing::namesOf;
using testing::ScriptedHost;

LayoutRow row(RowFlag flag, const QString& name, RowType type, std::int64_t size = 0) {
  LayoutRow made;
  made.flag = flag;
  made.nameOnDisc = name;
  made.type = type;
  made.size = size;
  if (type == RowType::File) made.sourcePath = "/src/" + name;
  return made;
}

LayoutRow logRow(std::int64_t size = 0) {
  return row(RowFlag::ProjectItem, "Mirabant_Backup.log", RowType::File, size);
}

// Both ends count, hence the - 1: 400000 bytes from position 1 end at 400000, and the next piece
// starts at 400001.
LayoutRow piece(const QString& splitName, std::int64_t number, std::int64_t start, std::int64_t size) {
  LayoutRow made = row(RowFlag::Listed, splitName + "Split", RowType::Piece, size);
  made.sourcePath = "/src/big";
  made.splitNumber = number;
  made.startPos = start;
  made.endPos = start + size - 1;
  return made;
}

// With the default file threshold of 0, a file of even one byte counts as large enough to be cut,
// so tests that want whole files pass a threshold above their sizes.
AllocationLimits limits(std::int64_t capacity, std::int64_t fileThreshold = 0,
                        std::int64_t freeThreshold = 0) {
  return {capacity, fileThreshold, freeThreshold};
}

std::vector<std::int64_t> discsOf(const Layout& rows) {
  std::vector<std::int64_t> discs;
  for (const LayoutRow& r : rows) discs.push_back(r.disc);
  return discs;
}

class DiscAllocationTest : public ::testing::Test {
 protected:
  ScriptedHost host_;
};

// The log takes 4096 bytes and "a" takes 4096 + 4096, which makes exactly the capacity of 12288.
// Even the empty "b" needs its 4096 of overhead and so opens disc 2, where the count starts
// afresh.
TEST_F(DiscAllocationTest, ARowThatFillsTheDiscExactlyStaysOnIt) {
  Layout rows = {logRow(), row(RowFlag::ProjectItem, "a", RowType::File, 4096),
                                 row(RowFlag::ProjectItem, "b", RowType::File, 0)};
  // Threshold above every size: nothing is cut.
  const AllocationResult result = AllocateDiscs(rows, limits(3 * 4096, 1 << 20), host_);
  EXPECT_EQ(result.end, AllocationEnd::Complete);
  EXPECT_EQ(result.discCount, 2);
  EXPECT_EQ(discsOf(rows), (std::vector<std::int64_t>{1, 1, 2}));
  EXPECT_EQ(rows[1].discSizeUsed, 3 * 4096);
  EXPECT_EQ(rows[2].discSizeUsed, 4096);
}

// The split file's row claims 1 GiB on a disc of 1 MiB and still fits, because its bytes are
// charged to its pieces. Only the log's 100 bytes add to the overhead here.
TEST_F(DiscAllocationTest, FoldersSplitFilesAndRepeatedFoldersTakeOnlyTheOverhead) {
  Layout rows = {logRow(100), row(RowFlag::ProjectItem, "F/", RowType::Folder, 777),
                                 row(RowFlag::ProjectItem, "S/", RowType::SplitFile, 1 << 30),
                                 row(RowFlag::ProjectItem, "R/", RowType::RepeatedFolder, 5)};
  AllocateDiscs(rows, limits(1 << 20), host_);
  EXPECT_EQ(rows[0].discSizeUsed, 4196);
  EXPECT_EQ(rows[1].discSizeUsed, 4196 + 4096);
  EXPECT_EQ(rows[2].discSizeUsed, 4196 + 2 * 4096);
  EXPECT_EQ(rows[3].discSizeUsed, 4196 + 3 * 4096);
}

// Free space is 100000 - 54096 = 45904 bytes when "b" needs 64096. Less the reserve, 37712 remain:
// a threshold of 37712 forbids the cut and 37711 allows it, so both comparisons are strict. Uncut,
// "b" moves whole to disc 2, which is why the disc count is 2 in all four cases.
TEST_F(DiscAllocationTest, AFileIsCutOnlyAboveTheThresholdAndWithRoomLeft) {
  struct Case {
    const char* what;
    std::int64_t fileThreshold, freeThreshold;
    bool cut;
  } cases[] = {
      {"room and size enough", 50000, 10000, true},
      {"file not above the file-size threshold", 60000, 10000, false},
      // 54,096 bytes are taken when "b" comes.
      {"free space exactly the threshold plus the reserve", 50000, 100000 - 54096 - 8192, false},
      {"free space one byte above it", 50000, 100000 - 54096 - 8192 - 1, true},
  };
  for (const Case& c : cases) {
    Layout rows = {logRow(), row(RowFlag::ProjectItem, "a", RowType::File, 50000 - 4096),
                                   row(RowFlag::ProjectItem, "b", RowType::File, 60000)};
    const AllocationResult result =
        AllocateDiscs(rows, limits(100000, c.fileThreshold, c.freeThreshold), host_);
    EXPECT_EQ(result.end, AllocationEnd::Complete) << c.what;
    EXPECT_EQ(rows[2].type, c.cut ? RowType::SplitFile : RowType::File) << c.what;
    EXPECT_EQ(rows.size(), c.cut ? 6u : 3u) << c.what;  // two pieces and one repeated folder
    EXPECT_EQ(result.discCount, 2) << c.what;
  }
}

// Two whole pieces bring disc 1 to 816384 bytes, so the third, needing 404096, has to be cut. Of
// the 183616 bytes free, 175424 remain after the reserve, and 85 blocks of 2048 give 174080. The
// rest of that piece becomes number 4 with 225920 bytes, and the old piece 4 becomes 5.
TEST_F(DiscAllocationTest, ACutPieceRenumbersTheLaterPiecesAndRepeatsItsFolder) {
  Layout rows = {logRow(), row(RowFlag::ProjectItem, "S/", RowType::SplitFile, 1600000)};
  for (int n = 0; n < 4; ++n) rows.push_back(piece("S/", n + 1, 1 + n * 400000, 400000));
  rows.push_back(row(RowFlag::ProjectItem, "after", RowType::File, 10));
  const AllocationResult result = AllocateDiscs(rows, limits(1000000, 100000, 0), host_);
  ASSERT_EQ(result.end, AllocationEnd::Complete);
  EXPECT_EQ(result.discCount, 2);

  const std::int64_t first = (1000000 - (2 * 4096 + 2 * 404096) - 8192) / 2048 * 2048;
  ASSERT_EQ(first, 174080);
  struct Expected {
    QString name;
    RowType type;
    std::int64_t split, start, end, disc;
  } expected[] = {
      {"Mirabant_Backup.log", RowType::File, 0, 0, 0, 1},
      {"S/", RowType::SplitFile, 5, 1, 2, 1},
      {"S/Split", RowType::Piece, 1, 1, 400000, 1},
      {"S/Split", RowType::Piece, 2, 400001, 800000, 1},
      {"S/Split", RowType::Piece, 3, 800001, 800000 + first, 1},
      {"S/", RowType::RepeatedFolder, 0, 0, 0, 2},
      {"S/Split", RowType::Piece, 4, 800001 + first, 1200000, 2},
      {"S/Split", RowType::Piece, 5, 1200001, 1600000, 2},
      {"after", RowType::File, 0, 0, 0, 2},
  };
  // The split file's piece count and disc range are compared only after SummarizeLayout has run on
  // the rows.
  BackupSummary summary = SummarizeLayout(rows, "P", 1600010, "20240101000000", result.discCount);
  ASSERT_EQ(rows.size(), std::size(expected));
  for (qsizetype r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].nameOnDisc, expected[r].name) << r;
    EXPECT_EQ(rows[r].type, expected[r].type) << r;
    EXPECT_EQ(rows[r].splitNumber, expected[r].split) << r;
    EXPECT_EQ(rows[r].startPos, expected[r].start) << r;
    EXPECT_EQ(rows[r].endPos, expected[r].end) << r;
    EXPECT_EQ(rows[r].disc, expected[r].disc) << r;
    if (rows[r].type == RowType::Piece) {
      EXPECT_EQ(rows[r].size, rows[r].endPos - rows[r].startPos + 1) << r;
    }
  }
  EXPECT_EQ(rows[5].flag, RowFlag::ProjectItem);
  EXPECT_EQ(summary.fileCount, 1);
  EXPECT_EQ(summary.splitCount, 1);
  EXPECT_EQ(summary.pieceCount, 5);
  EXPECT_EQ(summary.itemCount, 7);  // the log's row and the repeated folder are not items
  EXPECT_EQ(summary.discCount, 2);
}

// The log and three folders take 16384 bytes, and the file's 54096 would bring disc 1 to 70480,
// just over 70000. On disc 2 the folders come from the outermost inwards, each with the flag of
// the row it repeats.
TEST_F(DiscAllocationTest, AListedFileOnANewDiscIsPrecededByItsFolders) {
  Layout rows = {logRow(), row(RowFlag::ProjectItem, "A/", RowType::Folder),
                                 row(RowFlag::Listed, "A/B/", RowType::Folder),
                                 row(RowFlag::Listed, "A/B/C/", RowType::Folder),
                                 row(RowFlag::Listed, "A/B/C/f", RowType::File, 50000)};
  const AllocationResult result = AllocateDiscs(rows, limits(70000, 1 << 20), host_);
  ASSERT_EQ(result.end, AllocationEnd::Complete);
  EXPECT_EQ(namesOf(rows), QStringList({"Mirabant_Backup.log", "A/", "A/B/", "A/B/C/", "A/", "A/B/",
                                        "A/B/C/", "A/B/C/f"}));
  EXPECT_EQ(discsOf(rows), (std::vector<std::int64_t>{1, 1, 1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(rows[4].flag, RowFlag::ProjectItem);
  EXPECT_EQ(rows[5].flag, RowFlag::Listed);
  EXPECT_EQ(rows[6].flag, RowFlag::Listed);
  for (int r = 4; r <= 6; ++r) EXPECT_EQ(rows[r].type, RowType::RepeatedFolder);
  EXPECT_EQ(rows[7].discSizeUsed, 3 * 4096 + 54096);
}

// Piece 1 needs 594096 bytes and 8192 are taken, 2288 too many for disc 1. It moves on behind a
// repeated folder, while the original folder row stays on disc 1. The split file's range therefore
// starts at disc 1, although no piece lies there.
TEST_F(DiscAllocationTest, ASplitFileRowKeepsItsDiscWhenItsFirstPieceMovesOn) {
  // The free-space threshold forbids every cut: each piece moves whole.
  Layout rows = {logRow(), row(RowFlag::ProjectItem, "S/", RowType::SplitFile, 900000),
                                 piece("S/", 1, 1, 590000), piece("S/", 2, 590001, 310000)};
  const AllocationResult result = AllocateDiscs(rows, limits(600000, 100000, 600000), host_);
  ASSERT_EQ(result.end, AllocationEnd::Complete);
  EXPECT_EQ(namesOf(rows),
            QStringList({"Mirabant_Backup.log", "S/", "S/", "S/Split", "S/", "S/Split"}));
  EXPECT_EQ(discsOf(rows), (std::vector<std::int64_t>{1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(rows[2].type, RowType::RepeatedFolder);
  SummarizeLayout(rows, "P", 900000, "", result.discCount);
  EXPECT_EQ(rows[1].startPos, 1);
  EXPECT_EQ(rows[1].endPos, 3);
  EXPECT_EQ(rows[1].splitNumber, 2);
}

// A row fails when even a fresh disc cannot take it, and failedRow is its index in the layout as
// it stands then. In the third case two repeated folders were put in first, so the file has moved
// from index 3 to 5; with them it needs 8192 + 4106 bytes of 12288. In the last case 10000 - 8192
// leaves 1808, less than one block.
TEST_F(DiscAllocationTest, ARowThatCanNeverFitEndsTheAllocation) {
  struct Case {
    const char* what;
    Layout rows;
    AllocationLimits limits;
    std::size_t failedRow;
  } cases[] = {
      {"a file not to be cut, larger than a disc",
       {logRow(), row(RowFlag::ProjectItem, "a", RowType::File, 10),
        row(RowFlag::ProjectItem, "huge", RowType::File, 20000)},
       limits(10000, 1 << 20),
       2},
      {"the log, which is never cut",
       {logRow(20000), row(RowFlag::ProjectItem, "a", RowType::File, 10)},
       limits(10000),
       0},
      {"a file whose folders alone fill a disc",
       {logRow(), row(RowFlag::ProjectItem, "a/", RowType::Folder),
        row(RowFlag::Listed, "a/b/", RowType::Folder), row(RowFlag::Listed, "a/b/f", RowType::File, 10)},
       limits(3 * 4096),
       5},
      {"a disc too small to leave a block after the reserve",
       {logRow(), row(RowFlag::ProjectItem, "f", RowType::File, 20000)},
       limits(10000),
       1},
  };
  for (Case& c : cases) {
    const AllocationResult result = AllocateDiscs(c.rows, c.limits, host_);
    EXPECT_EQ(result.end, AllocationEnd::RowNeverFits) << c.what;
    EXPECT_EQ(result.failedRow, c.failedRow) << c.what;
    // A small count of pumps shows that the run gave up soon and did not go on opening disc after
    // disc for the same row.
    EXPECT_LT(host_.pumps, 100) << c.what;
  }
}

// The cancel at the fourth pump comes before the fourth row gets its disc. Disc 0 marks the rows
// not reached.
TEST_F(DiscAllocationTest, CancelLeavesTheLaterRowsWithoutADisc) {
  Layout rows = {logRow()};
  for (int i = 0; i < 10; ++i) rows.push_back(row(RowFlag::ProjectItem, QString::number(i), RowType::File, 1));
  host_.cancelAtPump = 4;
  const AllocationResult result = AllocateDiscs(rows, limits(1 << 20), host_);
  EXPECT_EQ(result.end, AllocationEnd::Cancelled);
  EXPECT_EQ(discsOf(rows), (std::vector<std::int64_t>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Thresholds are given in MB of 1048576 bytes, while the capacities are plain byte counts; the
// DVD's is beyond 32 bits. In the pair of capacities the second belongs to the DVD.
TEST_F(DiscAllocationTest, LimitsComeFromTheProjectAndTheCapacities) {
  ProjectSettings settings;
  settings.discType = DiscType::Cd;
  settings.fileSizeMb = 5;
  settings.discSizeMb = 500;
  const AllocationLimits cd = LimitsOf(settings);
  EXPECT_EQ(cd.capacity, 730000000);
  EXPECT_EQ(cd.fileSizeThreshold, 5 * 1048576);
  EXPECT_EQ(cd.freeSpaceThreshold, 500 * 1048576);
  settings.discType = DiscType::Dvd;
  EXPECT_EQ(LimitsOf(settings).capacity, 4700000000);
  EXPECT_EQ(LimitsOf(settings, {1000, 2000}).capacity, 2000);
}

}  // namespace
}  // namespace backup
