// The paths of one backup disc through its checks, the erase and the write, in real time on the
// simulator: for each, the result row, where the disc went, the run's closing lines and what
// the next disc from the tank received.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

#include "backup/tasks/backup_burn.h"
#include "backup/tasks/tests/burn_fixture.h"
#include "disclib/disclib.h"
#include "disclib/tests/iso_reader.h"
#include "platform/medium_declaration.h"

namespace backup {
namespace {

using Row = framework::tasks::TaskResultRow;

constexpr int kCdR = 0x09;
constexpr int kDvdRwSequential = 0x14;

/// A rewritable disc holding an earlier session (its image is the fixture's old set).
sim::Disc used(const std::string& name) {
  return {name, kDvdRwSequential, DiscState::Appendable, {}};
}

sim::Disc flawed(sim::Disc disc, std::int64_t writableBlocks) {
  disc.writableBlocks = writableBlocks;
  return disc;
}

sim::Disc writeProtected(sim::Disc disc) {
  disc.writeProtected = true;
  return disc;
}

/// A disc whose drive reports `freeBlocks` free, whatever the disc holds.
sim::Disc reportingFree(sim::Disc disc, std::int64_t freeBlocks) {
  disc.medium = platform::typicalMedium(disc.profile, disc.state);
  disc.medium->freeBlocks = freeBlocks;
  return disc;
}

class BurnPathTest : public ::testing::Test, protected BoundState {
 protected:
  BurnPathTest() : source_(sourceDir_.path().toStdString()) {
    writeFile(source_ / "a.txt", "backed up\n");
    const fs::path old = fs::path(workDir_.path().toStdString()) / "old";
    writeFile(old / "old.txt", "an earlier session\n");
    oldImage_ = fs::path(workDir_.path().toStdString()) / "old.iso";
    const std::string command = "xorriso -as mkisofs -R -J -quiet -o '" + oldImage_.string() +
                                "' '" + old.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    request_.discCount = 1;
    request_.projectName = QStringLiteral("Paths");
    request_.discTypeText = QStringLiteral("DVD 4.7 GB");
    request_.discCapacity = kDiscBytes;
    request_.separateBadDisc = true;
    request_.stopLimit = 3;
    request_.workFolder = workDir_.path() + u'/';
    request_.startTime = QDateTime::currentDateTime();
  }

  BackupRunOutcome burn(Machine& machine, const BackupAnalysis& analysis) {
    host.loader = {1, QChar(machine.driveLetter())};
    request_.layout = &analysis.rows;
    request_.discCount = analysis.summary.discCount;
    return doBurnBackup(host, request_);
  }

  QStringList rows() const {
    QStringList all;
    for (const auto& row : host.rows)
      all << row[Row::DiscNumber] + u'|' + row[Row::TaskResult] + u'|' + row[Row::Note];
    return all;
  }

  bool holdsTheSet(Machine& machine, const std::string& bin, const std::string& name) const {
    const auto disc = disclib::test::readIsoFile(machine.disc(bin, name));
    const std::string file = "/" + source_.filename().string() + "/a.txt";
    return disc && disc->files.contains(file) && disc->files.at(file) == "backed up\n";
  }

  /// `disc` as it goes into the tank: a used one holds the old set.
  sim::Disc inTank(sim::Disc disc) const {
    if (disc.state == DiscState::Appendable) disc.image = oldImage_;
    return disc;
  }

  QTemporaryDir sourceDir_;
  QTemporaryDir workDir_;
  fs::path source_;
  fs::path oldImage_;
  TestHost host;
  BackupBurnRequest request_;
};

struct PathCase {
  const char* name;
  sim::Disc first;
  std::function<void(BackupBurnRequest&)> choose;
  QString firstRow;      // disc#|result|note of the first disc; its note may end with more
  const char* firstBin;  // where the first disc lies afterwards
  QStringList closing;   // the run's last event lines
};

class BurnPathTableTest : public BurnPathTest, public ::testing::WithParamInterface<PathCase> {};

// The set's one disc meets `first` and then, unless `first` took it, a good blank disc.
TEST_P(BurnPathTableTest, TheDiscTakesItsPathAndTheSetStillReachesADisc) {
  const PathCase& c = GetParam();
  if (c.choose) c.choose(request_);
  const BackupAnalysis analysis = AnalyseFolder(source_, workDir_.path() + u'/');
  ASSERT_EQ(analysis.summary.discCount, 1);
  Machine machine({inTank(c.first), blank("good")});
  burn(machine, analysis);

  const QStringList all = rows();
  ASSERT_FALSE(all.isEmpty());
  EXPECT_TRUE(all[0].startsWith(c.firstRow)) << all[0].toStdString();
  EXPECT_FALSE(machine.disc(c.firstBin, c.first.name).empty()) << c.firstBin;
  EXPECT_EQ(host.events.mid(host.events.size() - c.closing.size()), c.closing);
  const bool firstTookIt = all.size() == 1 && all[0].contains(u"|Success|");
  if (firstTookIt) {
    EXPECT_TRUE(holdsTheSet(machine, c.firstBin, c.first.name));
    EXPECT_EQ(machine.loader().tankCount(), 1u) << "the good disc was not needed";
  } else {
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(all[1].startsWith(u"1|Success|")) << all[1].toStdString();
    EXPECT_TRUE(holdsTheSet(machine, "tub", "good"));
    EXPECT_FALSE(holdsTheSet(machine, c.firstBin, c.first.name));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Backup, BurnPathTableTest,
    ::testing::Values(
        PathCase{"QuickEraseThenBurn", used("used"),
                 [](BackupBurnRequest& r) { r.autoErase = true; }, "1|Success|Elapsed:", "tub",
                 {"Task complete.", "1 disc(s) burned."}},
        PathCase{"QuickEraseFails", writeProtected(used("protected")),
                 [](BackupBurnRequest& r) { r.autoErase = true; },
                 "*|Failed|Auto erasing failed.", "reject",
                 {"Task complete.", "1 disc(s) burned.", "1 disc(s) failed."}},
        PathCase{"NotEmptyWithoutAutoErase", used("used"), {}, "*|Error|Disc not empty.",
                 "reject", {"Task complete.", "1 disc(s) burned.", "1 disc(s) type error."}},
        PathCase{"SmallerThanTheSetsDiscs", {"cd", kCdR, DiscState::Blank, {}},
                 [](BackupBurnRequest& r) { r.discCapacity = 1'000'000'000; },
                 "*|Error|Disc type mismatch.", "reject",
                 {"Task complete.", "1 disc(s) burned.", "1 disc(s) type error."}},
        PathCase{"LessFreeSpaceThanTheSetsDiscs", reportingFree(blank("short"), 1000), {},
                 "*|Error|Free space insufficient: ", "reject",
                 {"Task complete.", "1 disc(s) burned.", "1 disc(s) type error."}},
        PathCase{"WriteFails", flawed(blank("flawed"), 16), {}, "*|Failed|Error:", "reject",
                 {"Task complete.", "1 disc(s) burned.", "1 disc(s) failed."}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StopCase {
  const char* name;
  bool usedDisc;       // a used DVD-RW with auto erase on; otherwise a blank DVD-R
  const char* during;  // Stop is pressed with this event line
  QString discType;    // the row's Disc type
  QString note;
};

class StopBeforeWritingTest : public BurnPathTest, public ::testing::WithParamInterface<StopCase> {};

// Stop before anything is written: the run ends on the disc, which goes to the tub. The row
// says whether the disc was still as it came (Untouched) or had been erased meanwhile (its
// medium, as a stopped burn's row shows it, and a note that says so); either way the disc is
// blank now.
TEST_P(StopBeforeWritingTest, TheRowSaysWhatBecameOfTheDisc) {
  const StopCase& c = GetParam();
  request_.autoErase = c.usedDisc;
  const BackupAnalysis analysis = AnalyseFolder(source_, workDir_.path() + u'/');
  host.onEvent = [&](const QString& line) {
    if (line == QString::fromUtf8(c.during)) state.gCancel = true;
  };
  const sim::Disc first = c.usedDisc ? used("first") : blank("first");
  Machine machine({inTank(first), blank("second")});
  if (c.usedDisc) {
    const auto before = disclib::test::readIsoFile(oldImage_);
    ASSERT_TRUE(before && before->files.contains("/old.txt")) << "the disc holds a session";
  }
  const BackupRunOutcome outcome = burn(machine, analysis);

  EXPECT_EQ(outcome.endCode, 1);
  EXPECT_EQ(rows(), QStringList{"1|Stop|" + c.note});
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][Row::DiscType], c.discType);
  EXPECT_EQ(host.abortsRequested(), 0) << "no burn was started to be aborted";
  EXPECT_TRUE(host.hasEvent(c.note)) << "the note is an event line too";
  EXPECT_EQ(host.events.mid(host.events.size() - 1), QStringList{"Task stopped by user."});
  EXPECT_EQ(machine.loader().tubDiscs(), std::vector<std::string>{"first"});
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  const fs::path disc = machine.disc("tub", "first");
  ASSERT_FALSE(disc.empty());
  EXPECT_FALSE(disclib::test::readIsoFile(disc)) << "the disc holds no session";
  const auto medium = platform::readMediumDeclaration(disc);
  ASSERT_TRUE(medium);
  EXPECT_EQ(medium->state, DiscState::Blank);
}

INSTANTIATE_TEST_SUITE_P(
    Backup, StopBeforeWritingTest,
    ::testing::Values(
        StopCase{"DuringTheQuickErase", true, "Quick erasing non-empty disc...",
                 "DVD-RW 4.7GB", "Stopped by user. Disc erased."},
        StopCase{"DuringTheLayoutAfterTheErase", true,
                 "Collecting file/folder to be burned on disc...", "DVD-RW 4.7GB",
                 "Stopped by user. Disc erased."},
        StopCase{"DuringTheLayoutOfABlankDisc", false,
                 "Collecting file/folder to be burned on disc...", "Untouched",
                 "Stopped by user."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BurnPathTest, TheFinaliseChoiceDecidesWhetherTheDiscIsClosed) {
  const BackupAnalysis analysis = AnalyseFolder(source_, workDir_.path() + u'/');
  for (const bool finalize : {true, false}) {
    host.rows.clear();
    request_.finalize = finalize;
    Machine machine({blank("d1")});
    burn(machine, analysis);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(rows()[0].startsWith(u"1|Success|"));
    const auto medium = platform::readMediumDeclaration(machine.disc("tub", "d1"));
    ASSERT_TRUE(medium);
    EXPECT_EQ(medium->state, finalize ? DiscState::Closed : DiscState::Appendable) << finalize;
  }
}

TEST_F(BurnPathTest, TheFailureLimitOnARejectedDiscEndsTheRunWithTheTrayClosed) {
  const BackupAnalysis analysis = AnalyseFolder(source_, workDir_.path() + u'/');
  request_.stopLimit = 1;
  Machine machine({pressed("rom"), blank("unused")});
  const BackupRunOutcome outcome = burn(machine, analysis);
  EXPECT_EQ(outcome.endCode, 9);
  EXPECT_EQ(rows(), QStringList{"*|Error|Disc not writable."});
  EXPECT_FALSE(machine.disc("reject", "rom").empty());
  EXPECT_FALSE(machine.loader().doorOpen()) << "the remove command closed the tray";
  EXPECT_TRUE(host.hasEvent(QStringLiteral("Task stopped by disc burning error.")));
}

// An item that the disc's layout does not take (here a name the disc cannot hold, written
// into the analysed set): the disc is not burned without it, and the error list names it. A
// disc that was erased for the write says so instead of "Untouched".
TEST_F(BurnPathTest, AnItemTheLayoutRefusesFailsTheDiscAndIsListed) {
  writeFile(source_ / "b.txt", "refused by the disc\n");
  BackupAnalysis analysis = AnalyseFolder(source_, workDir_.path() + u'/');
  for (LayoutRow& row : analysis.rows)
    if (row.nameOnDisc.endsWith(QStringLiteral("/b.txt")))
      row.nameOnDisc.replace(QStringLiteral("/b.txt"), QStringLiteral("/b\ntxt"));
  request_.stopLimit = 1;
  const struct {
    sim::Disc first;
    bool autoErase;
    QString discType;
    QString note;
  } cases[] = {{blank("d1"), false, "Untouched", "Data access error."},
               {used("d1"), true, "DVD-RW 4.7GB", "Data access error. Disc erased."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.discType.toStdString());
    host.rows.clear();
    host.errorRows.clear();
    request_.autoErase = c.autoErase;
    Machine machine({inTank(c.first), blank("d2")});
    const BackupRunOutcome outcome = burn(machine, analysis);

    EXPECT_EQ(outcome.endCode, 9);
    EXPECT_EQ(rows(), QStringList{"*|Error|" + c.note});
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0][Row::DiscType], c.discType);
    const QString path = QString::fromStdString((source_ / "b.txt").string());
    EXPECT_EQ(host.errorRows, (std::vector<ErrorListRow>{
                                  {"*", "Backup 1/1", "Not accepted on the disc", path}}));
    EXPECT_FALSE(disclib::test::readIsoFile(machine.disc("reject", "d1"))) << "nothing was burned";
    ASSERT_TRUE(outcome.summary);
    EXPECT_EQ((*outcome.summary)[6], QStringLiteral("Abort"));
  }
}

// The library's layout is emptied by another caller between the preparation and the burn: the
// burn does not start, the disc is separated and the set goes on the next one.
TEST_F(BurnPathTest, ABurnThatDoesNotStartFailsTheDisc) {
  const BackupAnalysis analysis = AnalyseFolder(source_, workDir_.path() + u'/');
  bool emptied = false;
  host.onEvent = [&](const QString& line) {
    if (!emptied && line.startsWith(QStringLiteral("Write speed:"))) emptied = do_ClearAll() == 1;
  };
  Machine machine({blank("first"), blank("good")});
  burn(machine, analysis);
  ASSERT_TRUE(emptied);
  EXPECT_EQ(rows().value(0), QStringLiteral("*|Failed|Unable to execute record function."));
  ASSERT_EQ(rows().size(), 2);
  EXPECT_TRUE(rows()[1].startsWith(u"1|Success|"));
  EXPECT_FALSE(machine.disc("reject", "first").empty());
  EXPECT_TRUE(holdsTheSet(machine, "tub", "good"));
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Task complete.", "1 disc(s) burned.", "1 disc(s) failed."}));
}

/// Holds the image build another caller started until the test lets it end.
std::atomic<bool> gBuildHeld{false};

void endWhenReleased(std::int32_t, std::int32_t) { gBuildHeld.wait(true); }

// Another caller keeps the library busy building an image of the layout when it is prepared: the
// disc is not burned, stays with the good ones untouched and the set goes on the next disc.
TEST_F(BurnPathTest, ALayoutThatCannotBePreparedFailsTheDiscUntouched) {
  const BackupAnalysis analysis = AnalyseFolder(source_, workDir_.path() + u'/');
  const std::string image = (fs::path(workDir_.path().toStdString()) / "other.iso").string();
  bool building = false;
  bool refused = false;
  const auto endBuild = [] {
    gBuildHeld = false;
    gBuildHeld.notify_all();
  };
  // The build ends once the library has refused the preparation, or at the latest with the
  // next event line, so that a disc burned regardless shows in its row instead of a hang.
  QTimer release;
  QObject::connect(&release, &QTimer::timeout, [&] {
    if (do_GetErrorNumber() != disclib::kErrorBusy) return;
    refused = true;
    release.stop();
    endBuild();
  });
  host.onEvent = [&](const QString& line) {
    if (building) endBuild();
    if (building || !line.startsWith(QStringLiteral("Setting disc track information"))) return;
    gBuildHeld = true;
    building = do_Prepare() > 0 && do_BuildISOImage(image, endWhenReleased, nullptr, 0, {}) != 0;
    release.start(0);
  };
  Machine machine({blank("first"), blank("good")});
  burn(machine, analysis);
  ASSERT_TRUE(building);
  EXPECT_TRUE(refused) << "the preparation was not refused while the library was busy";
  ASSERT_EQ(rows().size(), 2);
  EXPECT_EQ(rows()[0], QStringLiteral("1|Error|Data access error."));
  EXPECT_EQ(host.rows[0][Row::DiscType], QStringLiteral("Untouched"));
  EXPECT_TRUE(rows()[1].startsWith(u"2|Success|")) << rows()[1].toStdString();
  EXPECT_FALSE(machine.disc("tub", "first").empty());
  EXPECT_FALSE(disclib::test::readIsoFile(machine.disc("tub", "first"))) << "nothing was burned";
  EXPECT_TRUE(holdsTheSet(machine, "tub", "good"));
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Task complete.", "1 disc(s) burned.", "1 disc(s) failed."}));
}

// The drive still reports the whole disc free once the write has ended well: the disc is not
// counted as burned, it is separated and the set goes on the next disc.
TEST_F(BurnPathTest, ABurnThatLeftNothingOnTheDiscFailsIt) {
  const BackupAnalysis analysis = AnalyseFolder(source_, workDir_.path() + u'/');
  const std::int64_t capacity = platform::typicalMedium(kDvdR, DiscState::Blank).capacityBlocks;
  Machine machine({reportingFree(blank("empty"), capacity), blank("good")});
  const BackupRunOutcome outcome = burn(machine, analysis);
  ASSERT_EQ(rows().size(), 2);
  EXPECT_TRUE(rows()[0].startsWith(u"*|Failed|Error: ")) << rows()[0].toStdString();
  EXPECT_TRUE(rows()[1].startsWith(u"1|Success|")) << rows()[1].toStdString();
  EXPECT_FALSE(machine.disc("reject", "empty").empty());
  EXPECT_TRUE(holdsTheSet(machine, "tub", "good"));
  EXPECT_EQ(outcome.discsBurned, 1);
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Task complete.", "1 disc(s) burned.", "1 disc(s) failed."}));
}

// Stop while the disc is written: the progress timer's next tick aborts the write.
TEST_F(BurnPathTest, StopDuringTheWriteAbortsItThroughTheProgressTimer) {
  const fs::path big = source_ / "big.bin";
  writeFile(big, "");
  fs::resize_file(big, std::uintmax_t{1} << 30);  // sparse: long to write, nothing on disk
  AnalysisRequest analysisRequest;
  analysisRequest.sources = {{QString::fromStdString(source_.string()), true}};
  analysisRequest.settings.discType = DiscType::Dvd;
  analysisRequest.projectName = QStringLiteral("Paths");
  analysisRequest.workFolder = workDir_.path() + u'/';
  analysisRequest.capacities = {std::int64_t{2} << 30, std::int64_t{2} << 30};
  NoAnalysisPrompts prompts;
  const BackupAnalysis analysis = AnalyzeBackup(analysisRequest, prompts);
  ASSERT_EQ(analysis.summary.discCount, 1);
  request_.discCapacity = std::int64_t{2} << 30;
  // Stop is pressed once the progress shows the write under way.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (host.progressFill > 0 && host.progressFill < 100) state.gCancel = true;
  });
  watch.start(20);
  Machine machine({blank("first"), blank("second")});
  const BackupRunOutcome outcome = burn(machine, analysis);

  EXPECT_EQ(outcome.endCode, 1);
  EXPECT_EQ(rows(), QStringList{"*|Stop|Stopped by user."});
  EXPECT_TRUE(host.hasEvent(QStringLiteral("Stop writing...")));
  EXPECT_EQ(host.abortsRequested(), 1);
  EXPECT_FALSE(machine.disc("reject", "first").empty());
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_TRUE(host.hasEvent(QStringLiteral("Task stopped by user.")));
}

}  // namespace
}  // namespace backup
