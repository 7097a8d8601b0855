/*
 * Runs AnalyzeBackup from source files to finished log and checks the three results it leaves: the
 * rows in disc order, the summary, and the log in the work folder. The fixture builds a request
 * with fixed settings, so that a test varies only the sources, the disc type and, where needed, a
 * capacity or the work folder. The log is compared byte for byte in one test and read back through
 * ReadBackupLog in two others, which ties the written text to its reader.
 */
#include "backup/engine/backup_analysis.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "test_support.h"

namespace backup {
namespace {

using testing::namesOf;
using testing::ScriptedHost;
using testing::SourceTree;

// The expected logs and summary hold this moment as 20240312080000, so changing it means changing
// them too.
constexpr std::int64_t kAnalysisTime = 1710230400;  // 2024-03-12 08:00:00 UTC

// A file that cannot be opened yields a marker instead of empty bytes, so a missing log shows up
// as such in a failed comparison.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class AnalysisTest : public ::testing::Test {
 protected:
  AnalysisRequest request(std::vector<ScanSource> sources, DiscType discType) {
    AnalysisRequest made;
    made.sources = std::move(sources);
    made.includeMask = "*";
    made.settings.discType = discType;
    // The blanks around the name are deliberate: the expected log and summary hold "Project A"
    // without them.
    made.projectName = "  Project A  ";
    made.workFolder = work_.path();
    made.analysisTime = kAnalysisTime;
    return made;
  }

  // Each test gets its own fixture object, so no log or source file of one test is seen by
  // another.
  SourceTree tree_;
  QTemporaryDir work_;
  ScriptedHost host_;
};

TEST_F(AnalysisTest, TheLogOfAOneFileSetIsItsGoldenText) {
  const QString file = tree_.file("report.txt", 1234);
  const BackupAnalysis analysis = AnalyzeBackup(request({{file, false}}, DiscType::Cd), host_);
  ASSERT_EQ(analysis.end, AnalysisEnd::Complete);
  const QByteArray golden =
      "0\tProject A\t1\t1234\t0\t20240312080000\t0\t0\t1\t1\r\n"
      "1\treport.txt\t\t1234\t2\t20240312074501\t\t\t\t1\r\n";
  EXPECT_EQ(analysis.logPath, work_.filePath("mb_TMP~$.log"));
  EXPECT_EQ(fileBytes(analysis.logPath), golden);

  ASSERT_EQ(analysis.rows.size(), 2u);
  const LayoutRow& logRow = analysis.rows[0];
  EXPECT_EQ(logRow.nameOnDisc, "Mirabant_Backup.log");
  EXPECT_EQ(logRow.flag, RowFlag::ProjectItem);
  EXPECT_EQ(logRow.type, RowType::File);
  EXPECT_EQ(logRow.sourcePath, analysis.logPath);
  // The row's size is that of the finished log, with its summary line and disc numbers, although
  // its place on the disc was reckoned from the shorter first version.
  EXPECT_EQ(logRow.size, golden.size());
  EXPECT_EQ(logRow.disc, 1);
  // The log's row was placed with the size of the first version: its item line alone.
  EXPECT_EQ(logRow.discSizeUsed, QByteArray("1\treport.txt\t\t1234\t2\t20240312074501\t\t\t\t\r\n").size() + 4096);
  // The first version's line has 41 bytes, so the log row ends at 41 + 4096 = 4137 and the file at
  // 4137 + 1234 + 4096 = 9467.
  EXPECT_EQ(analysis.rows[1].discSizeUsed, logRow.discSizeUsed + 1234 + 4096);
  EXPECT_EQ(analysis.summary.discCount, 1);
  EXPECT_EQ(host_.phases, (std::vector<AnalysisPhase>{AnalysisPhase::Listing, AnalysisPhase::Sorting}));
}

TEST_F(AnalysisTest, ThreeFilesOf300MillionBytesOnCdTakeTwoDiscs) {
  std::vector<ScanSource> sources;
  for (const char* name : {"a.bin", "b.bin", "c.bin"})
    sources.push_back({tree_.file(name, 300000000), false});
  const BackupAnalysis analysis = AnalyzeBackup(request(sources, DiscType::Cd), host_);
  ASSERT_EQ(analysis.end, AnalysisEnd::Complete);

  // The first log version holds three item lines of 41 bytes each.
  const std::int64_t usedBeforeC = (3 * 41 + 4096) + 2 * (300000000 + 4096);
  // The 8192 bytes are the overhead of two rows, the split file's and the piece's. That leaves
  // 730000000 - 600012411 - 8192 = 129979397 bytes, rounded down to 63466 whole blocks of 2048.
  const std::int64_t firstPiece = (730000000 - usedBeforeC - 8192) / 2048 * 2048;
  ASSERT_EQ(firstPiece, 129978368);
  // On the split file's own row, split is the number of pieces, and start and end are the first
  // and last disc holding them; on a piece they are its number and its 1-based, inclusive byte
  // range. A size of -1 leaves the log's size unchecked.
  struct Expected {
    QString name;
    RowFlag flag;
    RowType type;
    std::int64_t size, split, start, end, disc;
  } expected[] = {
      {"Mirabant_Backup.log", RowFlag::ProjectItem, RowType::File, -1, 0, 0, 0, 1},
      {"a.bin", RowFlag::ProjectItem, RowType::File, 300000000, 0, 0, 0, 1},
      {"b.bin", RowFlag::ProjectItem, RowType::File, 300000000, 0, 0, 0, 1},
      {"c.bin/", RowFlag::ProjectItem, RowType::SplitFile, 300000000, 2, 1, 2, 1},
      {"c.bin/Split", RowFlag::Listed, RowType::Piece, firstPiece, 1, 1, firstPiece, 1},
      {"c.bin/", RowFlag::ProjectItem, RowType::RepeatedFolder, 0, 0, 0, 0, 2},
      {"c.bin/Split", RowFlag::Listed, RowType::Piece, 300000000 - firstPiece, 2, firstPiece + 1,
       300000000, 2},
  };
  ASSERT_EQ(analysis.rows.size(), std::size(expected));
  for (qsizetype r = 0; r < analysis.rows.size(); ++r) {
    const LayoutRow& row = analysis.rows[r];
    EXPECT_EQ(row.nameOnDisc, expected[r].name) << r;
    EXPECT_EQ(row.flag, expected[r].flag) << r;
    EXPECT_EQ(row.type, expected[r].type) << r;
    if (expected[r].size >= 0) {
      EXPECT_EQ(row.size, expected[r].size) << r;
    }
    EXPECT_EQ(row.splitNumber, expected[r].split) << r;
    EXPECT_EQ(row.startPos, expected[r].start) << r;
    EXPECT_EQ(row.endPos, expected[r].end) << r;
    EXPECT_EQ(row.disc, expected[r].disc) << r;
  }
  // The split file's row and the cut piece, each with its 4,096 bytes, fit behind a and b.
  EXPECT_EQ(analysis.rows[4].discSizeUsed, usedBeforeC + 4096 + firstPiece + 4096);
  // The sum is 729998971, which leaves 1029 bytes: less than one more block of 2048.
  EXPECT_LE(analysis.rows[4].discSizeUsed, 730000000);

  EXPECT_EQ(analysis.summary, (BackupSummary{"Project A", 2, 900000000, "20240312080000", 1, 2, 5, 2}));
  const std::optional<BackupLog> log = ReadBackupLog(analysis.logPath, "CP1252");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->summary, analysis.summary);
  // Seven rows give five items: the log does not list itself, nor the folder row repeated on disc
  // 2.
  ASSERT_EQ(log->items.size(), 5);
  EXPECT_EQ(testing::lineOf(log->items[2]), "1|c.bin/||300000000|3|20240312074501|2|1|2|1");
  EXPECT_EQ(testing::lineOf(log->items[4]),
            "2|c.bin/Split||170021632|4||2|129978369|300000000|2");
}

// The first file is one byte above the split threshold, so its second piece holds 1610612737 -
// 1073741824 = 536870913 bytes. The second is exactly two pieces long and must not gain an empty
// third.
TEST_F(AnalysisTest, DvdPiecesGoIntoTheLogWithTheirPositions) {
  tree_.file("Big/over.bin", 1610612737);
  tree_.file("Big/two.bin", 2147483648);
  const BackupAnalysis analysis =
      AnalyzeBackup(request({{tree_.path("Big"), true}}, DiscType::Dvd), host_);
  ASSERT_EQ(analysis.end, AnalysisEnd::Complete);
  EXPECT_EQ(analysis.summary.discCount, 1);
  EXPECT_EQ(analysis.summary.splitCount, 2);
  EXPECT_EQ(analysis.summary.pieceCount, 4);
  // A split file counts in splitCount and its pieces in pieceCount, not in fileCount.
  EXPECT_EQ(analysis.summary.fileCount, 0);
  const std::optional<BackupLog> log = ReadBackupLog(analysis.logPath, "CP1252");
  ASSERT_TRUE(log);
  QStringList lines;
  // Folder items, type '1', are passed over, and section drops the first field of each remaining
  // line.
  for (const BackupLogItem& item : log->items)
    if (item.type != '1') lines << testing::lineOf(item).section(u'|', 1);
  EXPECT_EQ(lines, QStringList({"Big/over.bin/||1610612737|3|20240312074501|2|1|1|1",
                                "Big/over.bin/Split||1073741824|4||1|1|1073741824|1",
                                "Big/over.bin/Split||536870913|4||2|1073741825|1610612737|1",
                                "Big/two.bin/||2147483648|3|20240312074501|2|1|1|1",
                                "Big/two.bin/Split||1073741824|4||1|1|1073741824|1",
                                "Big/two.bin/Split||1073741824|4||2|1073741825|2147483648|1"}));
}

TEST_F(AnalysisTest, EndsWithoutSourcesCancelledOrWithAClearError) {
  const QString file = tree_.file("f.bin", 1000);
  EXPECT_EQ(AnalyzeBackup(request({{tree_.path("gone"), true}}, DiscType::Cd), host_).end,
            AnalysisEnd::NoSourceData);
  // This must precede the other analyses, which share the work folder and could leave a log there.
  EXPECT_FALSE(QFile::exists(work_.filePath("mb_TMP~$.log")));

  AnalysisRequest tiny = request({{file, false}}, DiscType::Cd);
  // The log still fits, with 36 + 4096 = 4132 bytes, but f.bin needs 1000 + 4096 = 5096 even on an
  // empty disc, so it is the name reported.
  tiny.capacities.cd = 5000;
  const BackupAnalysis neverFits = AnalyzeBackup(tiny, host_);
  EXPECT_EQ(neverFits.end, AnalysisEnd::RowNeverFits);
  EXPECT_EQ(neverFits.failedName, "f.bin");

  AnalysisRequest unwritable = request({{file, false}}, DiscType::Cd);
  unwritable.workFolder = work_.filePath("missing/folder");
  EXPECT_EQ(AnalyzeBackup(unwritable, host_).end, AnalysisEnd::LogNotWritten);

  // A separate host keeps the scripted cancel away from the analyses above. Listing a single file
  // pumps once, so the third pump falls after the listing.
  ScriptedHost cancelling;
  cancelling.cancelAtPump = 3;  // during the allocation
  EXPECT_EQ(AnalyzeBackup(request({{file, false}}, DiscType::Cd), cancelling).end,
            AnalysisEnd::Cancelled);
}

}  // namespace
}  // namespace backup
