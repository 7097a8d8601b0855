// The backup burn end to end, in real time: the analysis lays a generated tree out over small
// discs, the simulated loader feeds blank discs to a pseudo-drive that the real disc library
// burns, and the discs in the tub and the reject position are read back with libisofs.
#include "backup/tasks/backup_burn.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "backup/tasks/tests/burn_fixture.h"
#include "disclib/tests/iso_reader.h"

namespace backup {
namespace {

// Each test writes files under source_, calls analyse(), then burn() with a Machine that holds the
// discs. What the run reports lands in host, which lives as long as the test, while each burn gets
// a new Machine. A test that burns again must therefore clear host.rows wherever older rows would
// mix with the new ones.
class BackupBurnTest : public ::testing::Test, protected BoundState {
 protected:
  // source_ is built from sourceDir_, so sourceDir_ has to stay declared before it: members are
  // initialised in declaration order.
  BackupBurnTest() : source_(sourceDir_.path().toStdString()) {}

  // QTemporaryDir gives its path without a trailing slash, so one is added here and again in
  // burn().
  BackupAnalysis analyse(const QString& excludeMask = {}) {
    return AnalyseFolder(source_, workDir_.path() + u'/', excludeMask);
  }

  // The request points at analysis.rows, so the analysis must outlive the call. discCount is the
  // size of the whole set even when first and last pick a part of it: burning 2 to 2 of a set of
  // two still labels the disc "Backup 2/2".
  BackupRunOutcome burn(Machine& machine, const BackupAnalysis& analysis, int first, int last) {
    host.loader = {1, QChar(machine.driveLetter())};
    BackupBurnRequest request;
    request.layout = &analysis.rows;
    request.discCount = analysis.summary.discCount;
    request.firstDisc = first;
    request.lastDisc = last;
    // The blanks around the name must not reach the result rows, where the first test expects
    // "Project".
    request.projectName = QStringLiteral(" Project ");
    request.discTypeText = QStringLiteral("DVD 4.7 GB");
    request.discCapacity = kDiscBytes;
    request.separateBadDisc = separateBadDisc;
    request.stopLimit = stopLimit;
    request.playChime = true;
    request.workFolder = workDir_.path() + u'/';
    request.startTime = QDateTime::currentDateTime();
    return doBurnBackup(host, request);
  }

  /// A path on the disc under the project's folder (the project's one item).
  std::string onDisc(const std::string& relative) const {
    // filename() is the last part of the path, so a source in /tmp/x turns "a.txt" into
    // "/x/a.txt".
    return "/" + source_.filename().string() + "/" + relative;
  }

  // Gives one string per row, such as "1|Backup 1/3|Success". The first number counts discs of the
  // run and the volume id gives the place in the set; the two part when a disc is refused or the
  // range starts after disc 1.
  QStringList results() const {
    QStringList all;
    for (const auto& row : host.rows)
      all << row[framework::tasks::TaskResultRow::DiscNumber] + u'|' +
                 row[framework::tasks::TaskResultRow::VolumeId] + u'|' +
                 row[framework::tasks::TaskResultRow::TaskResult];
    return all;
  }

  QTemporaryDir sourceDir_;
  QTemporaryDir workDir_;
  fs::path source_;
  TestHost host;
  // burn() reads this and stopLimit on each call, so a test can change them between two burns.
  bool separateBadDisc = true;
  int stopLimit = 3;
};

// The big file has 7,341,266 bytes and is cut over all three discs. The small files are looked up
// in one map for the whole set, so the test does not depend on which disc takes which of them.
TEST_F(BackupBurnTest, ASetOverThreeDiscsReadsBackWithItsCatalogueAndPieces) {
  const std::string big = bytesOf(7 * 1048576 + 1234, 'b');
  const std::string longName(120, 'n');
  writeFile(source_ / "Docs" / "Deep" / "a.txt", "alpha\n");
  writeFile(source_ / "Docs" / "empty.txt", "");
  fs::create_directories(source_ / "Docs" / "Empty");
  // A hex escape runs on for as long as hex digits follow. Here each one is followed by a
  // backslash, a blank, a full stop or a letter beyond f, so none swallows part of the name.
  writeFile(source_ / "R\xc3\xa9sum\xc3\xa9 \xc3\xbc.txt", "unicode\n");
  writeFile(source_ / (longName + ".txt"), "long\n");
  writeFile(source_ / "skip.tmp", "excluded\n");
  writeFile(source_ / "big.bin", big);
  const BackupAnalysis analysis = analyse(QStringLiteral("*.tmp"));
  ASSERT_EQ(analysis.end, AnalysisEnd::Complete);
  ASSERT_EQ(analysis.summary.discCount, 3);

  Machine machine({blank("d1"), blank("d2"), blank("d3")});
  const BackupRunOutcome outcome = burn(machine, analysis, 1, 3);
  EXPECT_EQ(outcome.endCode, 0);
  EXPECT_EQ(results(), (QStringList{"1|Backup 1/3|Success", "2|Backup 2/3|Success",
                                    "3|Backup 3/3|Success"}));
  EXPECT_EQ(host.rows[0][framework::tasks::TaskResultRow::ProjectName], QStringLiteral("Project"));
  EXPECT_TRUE(host.errorRows.empty());
  EXPECT_TRUE(host.hasEvent(QStringLiteral("Task complete.")));
  EXPECT_TRUE(host.hasEvent(QStringLiteral("3 disc(s) burned.")));
  ASSERT_TRUE(outcome.summary);
  EXPECT_EQ((*outcome.summary)[3], QStringLiteral("3/3"));
  EXPECT_EQ((*outcome.summary)[6], QStringLiteral("Success"));
  EXPECT_EQ(outcome.discsBurned, 3);

  std::string joined;
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  for (int n = 1; n <= 3; ++n) {
    const auto disc = disclib::test::readIsoFile(machine.disc("tub", "d" + std::to_string(n)));
    ASSERT_TRUE(disc) << n;
    EXPECT_EQ(disc->volumeId, "Backup " + std::to_string(n) + "/3");
    folders.insert(disc->folders.begin(), disc->folders.end());
    for (const auto& [path, bytes] : disc->files) {
      // A piece on disc n must carry number n, such as Split.002 on disc 2. The outer loop goes up
      // by disc, so appending the pieces restores the file without sorting.
      if (path.starts_with(onDisc("big.bin/Split."))) {
        EXPECT_EQ(path, onDisc("big.bin/Split.00" + std::to_string(n)));
        joined += bytes;
      } else {
        files[path] = bytes;
      }
    }
  }
  EXPECT_EQ(joined, big) << "the pieces, disc after disc, are the file";
  EXPECT_EQ(files["/Mirabant_Backup.log"], readFile(analysis.logPath));
  EXPECT_EQ(files[onDisc("Docs/Deep/a.txt")], "alpha\n");
  EXPECT_EQ(files[onDisc("Docs/empty.txt")], "");
  EXPECT_EQ(files[onDisc("R\xc3\xa9sum\xc3\xa9 \xc3\xbc.txt")], "unicode\n");
  EXPECT_FALSE(files.contains(onDisc("skip.tmp")));
  EXPECT_TRUE(folders.contains(onDisc("Docs/Empty")));
  EXPECT_FALSE(files.contains(onDisc(longName + ".txt"))) << "the long name is shortened";
  // The shortened name is not spelled out here, so the file is found by its content, which no
  // other source has. A count of one means it was neither lost nor burned twice.
  int longCopies = 0;
  for (const auto& [path, bytes] : files) longCopies += bytes == "long\n";
  EXPECT_EQ(longCopies, 1);
}

// Two files of 2 MiB each make a set of two discs. The pressed disc comes second, so backup disc 2
// has to be tried again on d3, and the run gives three rows for two backup discs.
TEST_F(BackupBurnTest, ARefusedDiscIsRejectedAndItsBackupDiscGoesOnTheNext) {
  writeFile(source_ / "a.txt", bytesOf(2 * 1048576, 'a'));
  writeFile(source_ / "b.txt", bytesOf(2 * 1048576, 'c'));
  const BackupAnalysis analysis = analyse();
  ASSERT_EQ(analysis.summary.discCount, 2);

  struct Case {
    bool separate;
    QStringList rows;
    const char* secondBin;
  };
  // With separation on, the bad disc shows "*" and uses up no number, so d3 becomes disc 2. With
  // it off, the bad disc counts as 2 and goes to the tub with the good ones, and d3 becomes 3.
  const Case cases[] = {
      {true, {"1|Backup 1/2|Success", "*|Backup 2/2|Error", "2|Backup 2/2|Success"}, "reject"},
      {false, {"1|Backup 1/2|Success", "2|Backup 2/2|Error", "3|Backup 2/2|Success"}, "tub"},
  };
  for (const Case& c : cases) {
    host.rows.clear();
    separateBadDisc = c.separate;
    Machine machine({blank("d1"), pressed("rom"), blank("d3")});
    const BackupRunOutcome outcome = burn(machine, analysis, 1, 2);
    EXPECT_EQ(results(), c.rows) << c.separate;
    EXPECT_FALSE(machine.disc(c.secondBin, "rom").empty()) << c.separate;
    const auto third = disclib::test::readIsoFile(machine.disc("tub", "d3"));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->volumeId, "Backup 2/2");
    ASSERT_TRUE(outcome.summary);
    EXPECT_EQ((*outcome.summary)[7], QStringLiteral("1 disc(s) error"));
  }
}

// The three runs share one analysis and one host, and their order counts. The first leaves no
// rows, so the second needs no clearing; the second leaves one row and a limit of 1, so the third
// resets both.
TEST_F(BackupBurnTest, RunsEndOnAnEmptyTankTheStopLimitAndARange) {
  writeFile(source_ / "a.txt", bytesOf(2 * 1048576, 'a'));
  writeFile(source_ / "b.txt", bytesOf(2 * 1048576, 'c'));
  const BackupAnalysis analysis = analyse();
  ASSERT_EQ(analysis.summary.discCount, 2);

  {  // No disc at the first load: code 3, the message box, no row and no summary.
    Machine machine(std::vector<sim::Disc>{});
    const BackupRunOutcome outcome = burn(machine, analysis, 1, 2);
    EXPECT_EQ(outcome.endCode, 3);
    EXPECT_FALSE(outcome.summary);
    EXPECT_TRUE(host.rows.empty());
    EXPECT_TRUE(host.hasEvent(QStringLiteral("Error: Disc input tank empty!")));
    // burn() asks for the chime on each run, yet the flag must be off after a run that found no
    // disc.
    EXPECT_FALSE(state.gPlayChime);
  }
  {  // One failed disc is the limit: code 9.
    stopLimit = 1;
    // The blank disc would take the backup if the run went on; the single row below shows that it
    // ended at the first failure.
    Machine machine({pressed("rom"), blank("unused")});
    const BackupRunOutcome outcome = burn(machine, analysis, 1, 2);
    EXPECT_EQ(outcome.endCode, 9);
    EXPECT_EQ(results(), QStringList{"*|Backup 1/2|Error"});
    ASSERT_TRUE(outcome.summary);
    EXPECT_EQ((*outcome.summary)[6], QStringLiteral("Abort"));
    // The end text keeps its full stop and the count follows it as a new sentence.
    EXPECT_EQ((*outcome.summary)[7],
              QStringLiteral("Task stopped by disc burning error. 1 disc(s) error"));
  }
  {  // Disc 2 alone: disc 1's rows, the catalogue among them, are not burned.
    host.rows.clear();
    stopLimit = 3;
    Machine machine({blank("only")});
    const BackupRunOutcome outcome = burn(machine, analysis, 2, 2);
    EXPECT_EQ(outcome.endCode, 0);
    // The row says 1, as this is the first disc of the run, while the volume id keeps its place in
    // the set.
    EXPECT_EQ(results(), QStringList{"1|Backup 2/2|Success"});
    const auto disc = disclib::test::readIsoFile(machine.disc("tub", "only"));
    ASSERT_TRUE(disc);
    EXPECT_FALSE(disc->files.contains("/Mirabant_Backup.log"));
    EXPECT_EQ(disc->files.size(), 1u);
  }
}

// The file goes after the analysis has listed it but before burn() starts. The loss has to show in
// three places: the disc's note, the error list and the summary.
TEST_F(BackupBurnTest, AMissingSourceIsListedAndNotedButTheDiscIsBurned) {
  writeFile(source_ / "kept.txt", "kept\n");
  writeFile(source_ / "gone.txt", "gone\n");
  const BackupAnalysis analysis = analyse();
  ASSERT_EQ(analysis.summary.discCount, 1);
  fs::remove(source_ / "gone.txt");

  Machine machine({blank("d1")});
  const BackupRunOutcome outcome = burn(machine, analysis, 1, 1);
  ASSERT_EQ(host.rows.size(), 1u);
  // section(',', 1) takes all that follows the first comma of the note, and trimmed() drops the
  // blank after it.
  EXPECT_EQ(host.rows[0][framework::tasks::TaskResultRow::Note].section(u',', 1).trimmed(),
            QStringLiteral("Skipped error file(s): 1"));
  ASSERT_EQ(host.errorRows.size(), 1u);
  EXPECT_EQ(host.errorRows[0],
            (ErrorListRow{"1", "Backup 1/1", "File not found",
                          QString::fromStdString((source_ / "gone.txt").string())}));
  ASSERT_TRUE(outcome.summary);
  EXPECT_TRUE((*outcome.summary)[7].endsWith(QStringLiteral("1 file(s) error")));
  const auto disc = disclib::test::readIsoFile(machine.disc("tub", "d1"));
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->files.at(onDisc("kept.txt")), "kept\n");
  EXPECT_FALSE(disc->files.contains(onDisc("gone.txt")));
}

}  // namespace
}  // namespace backup

namespace backup {
namespace {

// Here the file still exists when burn() starts and vanishes during the run. The disc must still
// end as Success, with the file left out.
TEST_F(BackupBurnTest, AFileGoneBeforeTheBurnIsSkippedListedAndNoted) {
  writeFile(source_ / "kept.txt", "kept\n");
  const fs::path victim = source_ / "victim.txt";
  writeFile(victim, "read at the layout, gone at the burn\n");
  const BackupAnalysis analysis = analyse();
  // The speed line comes once the disc is laid out, so the file goes between layout and write.
  // Removing a missing file only returns false, so a second such line does no harm. The hook
  // refers to the local victim and is valid only within this test.
  host.onEvent = [&](const QString& line) {
    if (line.startsWith(QStringLiteral("Write speed:"))) fs::remove(victim);
  };
  Machine machine({blank("d1")});
  const BackupRunOutcome outcome = burn(machine, analysis, 1, 1);
  EXPECT_EQ(results(), QStringList{"1|Backup 1/1|Success"});
  // The leading comma shows that the count is appended to text already in the note.
  EXPECT_TRUE(host.rows[0][framework::tasks::TaskResultRow::Note].endsWith(
      QStringLiteral(", Skipped error file(s): 1")));
  ASSERT_EQ(host.errorRows.size(), 1u);
  EXPECT_EQ(host.errorRows[0].path, QString::fromStdString(victim.string()));
  EXPECT_EQ(host.errorRows[0].disc, QStringLiteral("1"));
  ASSERT_TRUE(outcome.summary);
  EXPECT_TRUE((*outcome.summary)[7].endsWith(QStringLiteral("1 file(s) error")));
  const auto disc = disclib::test::readIsoFile(machine.disc("tub", "d1"));
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->files.at(onDisc("kept.txt")), "kept\n");
}

}  // namespace
}  // namespace backup
