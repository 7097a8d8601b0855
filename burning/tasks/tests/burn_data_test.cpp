// Burn Data end to end, in real time: the simulated loader feeds its discs to a pseudo-drive
// that the real disc library burns; the discs in the tub are read back with libisofs.
#include "burning/tasks/burn_data.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "headless_host.h"
#include "framework/disc_texts.h"
#include "platform/medium_declaration.h"
#include "test_support.h"

namespace burning {
namespace {
namespace fs = std::filesystem;
using testing::tankOf;
using testing::dvdRType;
using testing::kDvdRom;
using testing::kDvdR;
using testing::kDvdRwSequential;
using platform::DiscState;


// Drives doBurnData() through whole runs on a simulated machine and checks three outcomes
// together: the result rows, the event lines and the discs left in tub, reject box and tank. A
// test first fills host.discs through addDisc() and sets host.options, then builds a Machine
// around its tank and calls burn(), which returns when the task has ended. Stops and vanishing
// sources are injected from the host's callbacks while the task runs, so these must be set before
// burn(). The fixture's host collects rows and events, while the shared task state carries the
// cancel request in and the chime flag out.
const QString kDvdRwType = QStringLiteral("DVD-RW 4.7GB");

// The empty last field means that no image lies on the disc; used() passes an image there instead.
sim::Disc blank(const std::string& name) { return {name, kDvdR, DiscState::Blank, {}}; }
// A closed DVD-ROM makes the task report "Disc not writable.", which the bad disc tests rely on.
sim::Disc pressed(const std::string& name) { return {name, kDvdRom, DiscState::Closed, {}}; }

// Each test gets its own fixture, so source files, host and disc list start afresh. Within one
// test they are shared by all runs, and a test that burns twice has to clear what the first run
// left.
class BurnDataTest : public testing::TaskStateTest {
 protected:
  // The sources cover a file at the top, a folder and a folder within it. The two larger files
  // need more than one 2048-byte sector: 5000 bytes take 3 and 70000 bytes take 35, so a file cut
  // at a sector boundary would show up in the comparison.
  BurnDataTest() : sources_(sourceDir_.path().toStdString()) {
    testing::writeFile(sources_ / "readme.txt", "read me first\n");
    testing::writeFile(sources_ / "docs" / "a.txt", std::string(5000, 'a'));
    testing::writeFile(sources_ / "docs" / "sub" / "b.bin", std::string(70000, '\x7f'));
    testing::writeFile(sources_ / "notes.txt", "notes\n");
    host.options.copies = 1;
    // The planned count has to match the job, discs in the list times copies. Tests that change
    // the copies set it too, for example 2 discs x 2 copies = 4.
    host.options.plannedCount = 1;
    // This is high enough that one bad disc does not end a run; the failure limit test lowers it
    // to 1.
    host.options.failureLimit = 5;
    // With the chime switched on, state.gPlayChime after a run tells how it ended: set after
    // completion, a device error or the failure limit, clear after a stop by the user or an empty
    // tank.
    host.options.playChime = true;
  }

  // Items are attached by the disc's key and not by its position, so the key is looked up from the
  // position that doNewDisc() returns.
  void addDisc(const QString& title, const std::vector<fs::path>& items) {
    const int position = host.discs.doNewDisc(title);
    for (const fs::path& item : items)
      testing::addItem(host.discs, host.discs.disc(position).discKey, item);
  }

  /// Runs the task on a loader whose tank holds `discs`.
  void burn(testing::Machine& machine) {
    // The drive letter is taken from the machine of this run, so the machine must have been built
    // before the task starts and must live until it returns.
    host.loader = {1, QChar(machine.loader().driveLetter())};
    doBurnData(host);
  }

  // A disc file without a readable declaration yields the state of a default MediumDeclaration and
  // raises no failure of its own. A surprising state in a test can therefore also mean that the
  // file could not be read.
  static DiscState stateOf(const fs::path& disc) {
    return platform::readMediumDeclaration(disc).value_or(platform::MediumDeclaration{}).state;
  }

  /// A disc of `profile` that holds an earlier session with "/old.txt".
  sim::Disc used(const std::string& name, int profile) {
    const fs::path folder = oldDir_.path().toStdString();
    const fs::path image = folder / "old.iso";
    // The image is made at the first call and reused by later calls in the same test, since it
    // does not depend on the name or the profile.
    if (!fs::exists(image)) {
      testing::writeFile(folder / "old" / "old.txt", kOldText);
      // This must be EXPECT: the ASSERT macros return without a value and do not compile in a
      // function that returns a disc.
      EXPECT_TRUE(testing::makeIsoImage(folder / "old", "OLD", image));
    }
    // Appendable is what makes the task treat the disc as used, so that it can be erased,
    // continued or refused.
    return {name, profile, DiscState::Appendable, image};
  }

  // The same constant is written into the old image and compared after the run, so a test can tell
  // surviving old files from new ones.
  static constexpr const char* kOldText = "from an earlier session\n";

  // The directories are declared before sources_ because members are initialised in this order and
  // sources_ takes its path from sourceDir_. Both folders are deleted with the fixture.
  QTemporaryDir sourceDir_;
  QTemporaryDir oldDir_;
  fs::path sources_;
  testing::HeadlessHost host;
};

TEST_F(BurnDataTest, TwoDiscsTwiceFillFourBlankDiscs) {
  addDisc("Disc One", {sources_ / "readme.txt", sources_ / "docs"});
  addDisc("Disc Two", {sources_ / "notes.txt"});
  host.options.copies = 2;
  host.options.plannedCount = 4;
  host.options.separateBadDisc = true;
  std::vector<int> fillAtPreparation;  // no disc starts with the bar of the one before
  // The handler runs within the task, at the moment the line is reported, so it sees the progress
  // bar as it stands when a disc's preparation begins.
  host.onEvent = [&](const QString& line) {
    if (line == "Preparation started...") fillAtPreparation.push_back(host.progressFill);
  };
  testing::Machine machine(tankOf({blank("d1"), blank("d2"), blank("d3"), blank("d4")}));
  burn(machine);
  // Four entries show that preparation was reported once per disc, and the zeros that the bar was
  // reset before each report.
  EXPECT_EQ(fillAtPreparation, (std::vector<int>{0, 0, 0, 0}));

  // The discs are listed in the order they were burned, which lets the loop below pair d1 to d4
  // with rows 0 to 3.
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"d1", "d2", "d3", "d4"}));
  EXPECT_TRUE(machine.loader().rejectDiscs().empty());
  EXPECT_FALSE(machine.loader().trayDisc().has_value());
  // Copies repeat the list as a whole: d1 gets disc 1, d2 disc 2, d3 disc 1 again and d4 disc 2.
  // Two copies of disc 1 in a row would be 1, 1, 2, 2.
  const std::vector<int> burnedFrom = {1, 2, 1, 2};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The expected content is derived from the disc list, whose positions count from 1, and
    // compared with what libisofs finds on the disc.
    const testing::Tree expected = testing::expectedTree(host.discs, burnedFrom[i]);
    const auto disc = testing::readIsoFile(machine.discFile("tub", "d" + std::to_string(i + 1)));
    ASSERT_TRUE(disc.has_value());
    EXPECT_EQ(disc->volumeId, expected.volumeId);
    EXPECT_EQ(disc->files, expected.files);
    EXPECT_EQ(disc->folders, expected.folders);
    const TaskResultRow& row = host.rows.at(i);
    EXPECT_EQ(row[TaskResultRow::DiscNumber], QString::number(i + 1));
    EXPECT_EQ(row[TaskResultRow::TaskType], "Burn Data");
    EXPECT_EQ(row[TaskResultRow::TaskResult], "Success");
    EXPECT_EQ(row[TaskResultRow::DiscType], dvdRType());
    EXPECT_EQ(row[TaskResultRow::VolumeId], QString::fromStdString(expected.volumeId));
    // The run is in real time, so the duration differs from run to run and just the start of the
    // note can be compared.
    EXPECT_TRUE(row[TaskResultRow::Note].startsWith("Elapsed: "));
  }
  EXPECT_EQ(host.rows.size(), 4u);
  EXPECT_TRUE(host.hasEvent("Disc type: " + dvdRType()));
  EXPECT_TRUE(host.hasEvent("Burn disc title: Disc Two"));
  // The closing lines are checked as a block at the end of the list, which also proves that
  // nothing is reported after the count.
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Eject disc.", "Task complete.", "4 disc(s) burnt."}));
  EXPECT_TRUE(state.gPlayChime);
}

TEST_F(BurnDataTest, TheFinaliseChoiceDecidesWhetherTheDiscIsClosed) {
  addDisc("Disc One", {sources_ / "readme.txt"});
  for (const bool finalize : {true, false}) {
    // The host outlives both rounds while the machine is new in each. Without the clearing, the
    // second round would find two rows and fail the size check.
    host.rows.clear();
    host.options.finalize = finalize;
    testing::Machine machine(tankOf({blank("d1")}));
    burn(machine);
    ASSERT_EQ(host.rows.size(), 1u) << finalize;
    EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Success") << finalize;
    // The state is read from the disc itself and not from the row, which says "Success" for both
    // choices.
    EXPECT_EQ(stateOf(machine.discFile("tub", "d1")),
              finalize ? DiscState::Closed : DiscState::Appendable)
        << finalize;
  }
}

// One run with a pressed disc before a blank one. The first of the rows is compared whole; the
// second is a prefix in which %1 stands for the DVD-R type text, because its note ends in a
// duration.
struct BadDiscCase {
  const char* name;
  bool separate;
  QStringList rows;
  std::vector<std::string> tub;
  std::vector<std::string> reject;
};

class BadDiscTest : public BurnDataTest, public ::testing::WithParamInterface<BadDiscCase> {};

TEST_P(BadDiscTest, ANotWritableDiscHandsItsDataToTheNextDisc) {
  const BadDiscCase& c = GetParam();
  addDisc("Data", {sources_ / "notes.txt"});
  host.options.separateBadDisc = c.separate;
  // The pressed disc has to come first: a blank one in front would take the data and complete the
  // single planned disc before the bad one was loaded.
  testing::Machine machine(tankOf({pressed("rom"), blank("good")}));
  burn(machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], c.rows[0]);
  EXPECT_TRUE(rows[1].startsWith(QString(c.rows[1]).arg(dvdRType()))) << rows[1].toStdString();
  EXPECT_EQ(machine.loader().tubDiscs(), c.tub);
  EXPECT_EQ(machine.loader().rejectDiscs(), c.reject);
  // The removal line belongs to the separate setting alone; otherwise the bad disc leaves like any
  // other.
  EXPECT_EQ(host.hasEvent("Remove disc #1 ..."), c.separate);
  const auto good = testing::readIsoFile(machine.discFile("tub", "good"));
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->volumeId, "Data");
  // A disc that is not writable counts as a type error and does not use up the planned count, so
  // the task goes on until one disc is burnt.
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Task complete.", "1 disc(s) burnt.", "1 disc(s) type error."}));
}

// With separation the bad disc goes to the reject box, its row shows "*" and the good disc still
// becomes number 1. Without it the bad disc lands in the tub as number 1, and the good one becomes
// number 2.
INSTANTIATE_TEST_SUITE_P(
    SeparateOnAndOff, BadDiscTest,
    ::testing::Values(BadDiscCase{"Separated", true,
                                  {"*|Error|DVD-ROM|Data|Disc not writable.", "1|Success|%1|Data|Elapsed: "},
                                  {"good"},
                                  {"rom"}},
                      BadDiscCase{"NotSeparated", false,
                                  {"1|Error|DVD-ROM|Data|Disc not writable.", "2|Success|%1|Data|Elapsed: "},
                                  {"rom", "good"},
                                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BurnDataTest, AnEmptyTankAtTheFirstDiscEndsWithItsMessage) {
  addDisc("Data", {sources_ / "notes.txt"});
  testing::Machine machine(tankOf({}));
  burn(machine);

  EXPECT_TRUE(host.rows.empty());
  // The whole event list is compared, so this run reports neither an ejected disc nor a closing
  // count. The message appears as a plain line and again with "Error: ".
  EXPECT_EQ(host.events, (QStringList{"Load disc #1", "Detect disc...", "No disc loaded.",
                                      "Disc input tank empty!", "Error: Disc input tank empty!"}));
  // The user is asked once, unlike after a device error, where the prompt stays unused.
  ASSERT_EQ(host.prompt_.asked.size(), 1u);
  EXPECT_EQ(host.prompt_.asked[0].title, "Error");
  EXPECT_EQ(host.prompt_.asked[0].text, "Disc input tank empty!");
  EXPECT_FALSE(state.gPlayChime);
}

TEST_F(BurnDataTest, ALoaderThatDoesNotAnswerEndsWithADeviceError) {
  addDisc("Data", {sources_ / "notes.txt"});
  testing::Machine machine(tankOf({blank("never")}));
  // The fault is set after the machine is built and before the task starts, so the first command
  // the task sends already meets a silent loader.
  machine.loader().setFault(sim::Fault(sim::FaultKind::Silent));
  burn(machine);

  EXPECT_TRUE(host.rows.empty());
  // Loading is announced before the loader is addressed, hence the first line. The interruption is
  // the last one, with no count after it.
  EXPECT_EQ(host.events, (QStringList{"Load disc #1", "Error: Mirabant command error.",
                                      "Task interrupted by device error."}));
  EXPECT_TRUE(host.prompt_.asked.empty());
  EXPECT_TRUE(host.lamps.isEmpty());
  EXPECT_TRUE(state.gPlayChime);
}

TEST_F(BurnDataTest, TheFailureLimitEndsTheTaskWithCodeNine) {
  addDisc("Data", {sources_ / "notes.txt"});
  host.options.separateBadDisc = true;
  // With a limit of 1 the first bad disc is enough to end the task.
  host.options.failureLimit = 1;
  host.options.testWrite = true;
  testing::Machine machine(tankOf({pressed("rom"), blank("unused")}));
  burn(machine);

  EXPECT_TRUE(host.hasEvent("Disc type: DVD-ROM"));
  // A test write puts "(Test) " in front of the note, also when the disc is refused before any
  // write.
  EXPECT_EQ(host.rowSummaries(), (QStringList{"*|Error|DVD-ROM|Data|(Test) Disc not writable."}));
  // The limit does not cut the handling of the bad disc short: it is still sorted into the reject
  // box before the task ends.
  EXPECT_EQ(machine.loader().rejectDiscs(), (std::vector<std::string>{"rom"}));
  // The blank disc is the proof that the task stopped, since it would have been loaded next.
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Task stop by disc burning error.", "1 disc(s) type error."}));
  EXPECT_TRUE(state.gPlayChime);
}

// Both stop points lie before the first write, so they share every expectation except whether the
// disc type was reported.
struct EarlyStopCase {
  const char* name;
  bool duringSettleWait;  // else when the layout starts
};

class EarlyStopTest : public BurnDataTest, public ::testing::WithParamInterface<EarlyStopCase> {};

TEST_P(EarlyStopTest, StopBeforeTheBurnLeavesTheDiscUntouched) {
  addDisc("Data", {sources_ / "readme.txt"});
  host.options.separateBadDisc = true;
  // Both handlers raise the same cancel flag. The event handler keeps a flag once set, because
  // later lines that do not match would otherwise clear it again.
  if (GetParam().duringSettleWait)
    host.onSettleWait = [&] { state.gCancel = true; };  // Stop while the disc settles
  else
    host.onEvent = [&](const QString& line) { state.gCancel = state.gCancel || line == "Read data..."; };
  testing::Machine machine(tankOf({blank("first"), blank("second")}));
  burn(machine);

  EXPECT_EQ(host.rowSummaries(), (QStringList{"1|Stop|Untouched||Stop by user."}));
  // The type line comes after the settle wait. A stop during the wait ends the run before it,
  // while a stop at "Read data..." comes after it.
  EXPECT_EQ(host.hasEvent("Disc type: " + dvdRType()), !GetParam().duringSettleWait);
  EXPECT_FALSE(host.hasEvent("Start writing disc..."));
  // A stopped disc is not a bad one: it goes to the tub even though separation is on.
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"first"}));
  EXPECT_EQ(stateOf(machine.discFile("tub", "first")), DiscState::Blank);
  // The blank disc's file is still empty, so not a single byte was written to it.
  EXPECT_EQ(fs::file_size(machine.discFile("tub", "first")), 0u);
  EXPECT_EQ(host.events.mid(host.events.size() - 2), (QStringList{"Eject disc.", "Task stop by user."}));
  EXPECT_FALSE(state.gPlayChime);
}

INSTANTIATE_TEST_SUITE_P(StopPoints, EarlyStopTest,
                         ::testing::Values(EarlyStopCase{"DuringSettleWait", true},
                                           EarlyStopCase{"DuringLayout", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One used disc and the setting that lets it be written: erased first, or continued with its old
// session imported. The expected line shows which way the task took.
struct UsedDiscCase {
  const char* name;
  int profile;
  bool autoErase;
  bool importSession;
  const char* expectedLine;
  bool keepsOldFiles;
};

class UsedDiscTest : public BurnDataTest, public ::testing::WithParamInterface<UsedDiscCase> {};

TEST_P(UsedDiscTest, AUsedDiscIsErasedOrContinued) {
  const UsedDiscCase& c = GetParam();
  addDisc("New", {sources_ / "notes.txt"});
  host.options.autoErase = c.autoErase;
  host.options.importSession = c.importSession;
  testing::Machine machine(tankOf({used("used", c.profile)}));
  burn(machine);

  EXPECT_TRUE(host.hasEvent(c.expectedLine));
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Success");
  const auto disc = testing::readIsoFile(machine.discFile("tub", "used"));
  ASSERT_TRUE(disc.has_value());
  testing::Tree expected = testing::expectedTree(host.discs, 1);
  // After an import the old file is expected beside the new ones. After an erase the tree is
  // compared without it, so a leftover old file would fail the test.
  if (c.keepsOldFiles) expected.files["/old.txt"] = kOldText;
  // The new volume name holds in both cases; an import does not carry over the old name "OLD".
  EXPECT_EQ(disc->volumeId, "New");
  EXPECT_EQ(disc->files, expected.files);
}

INSTANTIATE_TEST_SUITE_P(
    EraseOrImport, UsedDiscTest,
    ::testing::Values(UsedDiscCase{"QuickErase", 0x14, true, false, "Quick erase non-empty disc...", false},
                      UsedDiscCase{"ImportSessions", 0x1B, false, true, "Import previous sessions...", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Stop before anything is written: the disc leaves for the tub unburned and the task ends. The
// row tells whether the disc is as it came ("Untouched") or was erased for the write and so lost
// its old files: then it shows the medium, as a burned disc's row does, and the note says so.
struct StopBeforeWritingCase {
  const char* name;
  int profile;         // a used disc of this medium, with auto erase on
  const char* stopAt;  // Stop is pressed with this event line
  QString row;
  bool keepsOldFiles;  // else the disc is blank now
};

class StopBeforeWritingTest : public BurnDataTest,
                              public ::testing::WithParamInterface<StopBeforeWritingCase> {};

TEST_P(StopBeforeWritingTest, TheRowSaysWhetherTheDiscWasErased) {
  const StopBeforeWritingCase& c = GetParam();
  addDisc("New", {sources_ / "notes.txt"});
  host.options.autoErase = true;
  // The flag is latched: once the stop line has been seen, later lines leave it set.
  host.onEvent = [&](const QString& line) { state.gCancel = state.gCancel || line == c.stopAt; };
  // The second disc stays in the tank if the task really ends, which the tank count of 1 checks
  // below.
  testing::Machine machine(tankOf({used("used", c.profile), blank("next")}));
  burn(machine);

  // If the stop line was not reported, no stop was requested and the checks below would mean
  // nothing, so the test ends here and prints the events.
  ASSERT_TRUE(host.hasEvent(c.stopAt)) << host.events.join(u'\n').toStdString();
  EXPECT_EQ(host.rowSummaries(), QStringList{c.row});
  // The note is the last field of the row, for example "Stop by user. Disc erased." from
  // "1|Stop|DVD-RW 4.7GB||Stop by user. Disc erased.".
  const QString note = c.row.section(u'|', -1);
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{note, "Eject disc.", "Task stop by user."}))
      << "the note is the row's event line";
  EXPECT_EQ(host.abortsRequested(), 0) << "no burn was started to be aborted";
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"used"}));
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  const fs::path disc = machine.discFile("tub", "used");
  // An empty path means that the disc is not in the tub, and then there is nothing to read.
  ASSERT_FALSE(disc.empty());
  const auto onDisc = testing::readIsoFile(disc);
  if (c.keepsOldFiles) {
    ASSERT_TRUE(onDisc.has_value()) << "the old session is still there";
    // The map is compared whole, so the old file must be intact and nothing of the new data may
    // have been added.
    EXPECT_EQ(onDisc->files, (std::map<std::string, std::string>{{"/old.txt", kOldText}}));
    EXPECT_EQ(stateOf(disc), DiscState::Appendable);
  } else {
    EXPECT_FALSE(onDisc.has_value()) << "the erase left no session";
    EXPECT_EQ(stateOf(disc), DiscState::Blank);
  }
  EXPECT_FALSE(state.gPlayChime);
}

INSTANTIATE_TEST_SUITE_P(
    StopPoints, StopBeforeWritingTest,
    ::testing::Values(
        // Stop comes as the erase begins: the erase runs to its end all the same.
        StopBeforeWritingCase{"DuringTheQuickErase", kDvdRwSequential,
                              "Quick erase non-empty disc...",
                              "1|Stop|" + kDvdRwType + "||Stop by user. Disc erased.", false},
        StopBeforeWritingCase{"AtTheLayoutAfterTheErase", kDvdRwSequential, "Read data...",
                              "1|Stop|" + kDvdRwType + "||Stop by user. Disc erased.", false},
        // A used DVD-R cannot be erased: it is laid out for a further session.
        StopBeforeWritingCase{"AtTheLayoutOfADiscThatNeedsNoErase", kDvdR, "Read data...",
                              "1|Stop|Untouched||Stop by user.", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A disc that takes no write refuses the erase as well and keeps its old files: "Untouched"
// holds for it, and its data goes to the next disc.
TEST_F(BurnDataTest, AnEraseTheDiscRefusesLeavesItUntouched) {
  addDisc("New", {sources_ / "notes.txt"});
  host.options.autoErase = true;
  sim::Disc guarded = used("guarded", kDvdRwSequential);
  // Protection is added to an otherwise normal used DVD-RW, so the task does try the erase and
  // learns of the refusal from the drive.
  guarded.writeProtected = true;
  testing::Machine machine(tankOf({guarded, blank("next")}));
  burn(machine);

  EXPECT_TRUE(host.hasEvent("Quick erase non-empty disc..."));
  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 2);
  // The row names the volume that was to be burned, yet shows "Untouched" in place of the medium,
  // because the disc still holds its old session.
  EXPECT_EQ(rows[0], "1|Failed|Untouched|New|Auto erase failed.");
  // The refused disc keeps its number, so the next one becomes number 2 and takes over the data.
  EXPECT_TRUE(rows[1].startsWith("2|Success|" + dvdRType() + "|New|")) << rows[1].toStdString();
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"guarded", "next"}));
  const fs::path disc = machine.discFile("tub", "guarded");
  const auto kept = testing::readIsoFile(disc);
  ASSERT_TRUE(kept.has_value()) << "the old session is still there";
  EXPECT_EQ(kept->files, (std::map<std::string, std::string>{{"/old.txt", kOldText}}));
  EXPECT_EQ(stateOf(disc), DiscState::Appendable);
}

// A source that goes away while the task runs fails every disc alike: its disc is named with
// the source and the task ends there, leaving the other blank discs in the tank.
struct VanishingSourceCase {
  const char* name;
  const char* goneAt;  // the event line at which the source goes
  bool usedRewritable; // the first disc is a used DVD-RW, erased for the write; else a blank DVD-R
  QString row;         // %1 the first disc's type; without the note's details
  DiscState discLeft;
};

class VanishingSourceTest : public BurnDataTest,
                            public ::testing::WithParamInterface<VanishingSourceCase> {};

TEST_P(VanishingSourceTest, IsNamedAndEndsTheTaskWithItsDisc) {
  const VanishingSourceCase& c = GetParam();
  const fs::path victim = sources_ / "victim.txt";
  // The file must exist when addDisc() takes it into the list; it is removed later, from within
  // the running task.
  testing::writeFile(victim, "there when the task starts");
  addDisc("Holes", {sources_ / "readme.txt", victim});
  // Three copies are planned and three discs supplied, so a task that went on after the failure
  // would load the second disc.
  host.options.copies = 3;
  host.options.plannedCount = 3;
  host.options.autoErase = c.usedRewritable;
  host.onEvent = [&](const QString& line) {
    // The start of the line is enough, because "Write speed:" is followed by a value. Removing a
    // file that is already gone is no error, so a repeated line does no harm.
    if (line.startsWith(c.goneAt)) fs::remove(victim);
  };
  const sim::Disc first = c.usedRewritable ? used("first", kDvdRwSequential) : blank("first");
  testing::Machine machine(tankOf({first, blank("second"), blank("third")}));
  burn(machine);

  const QString named = "Data access error. " + QString::fromStdString(victim.string());
  // The full path stands in an event line of its own and appears once; the row's note does not
  // need it.
  EXPECT_EQ(host.events.count(named), 1);
  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 1);
  const QString firstType = c.usedRewritable ? kDvdRwType : dvdRType();
  EXPECT_TRUE(rows[0].startsWith(QString(c.row).arg(firstType))) << rows[0].toStdString();
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"first"}));
  EXPECT_EQ(stateOf(machine.discFile("tub", "first")), c.discLeft);
  for (const char* disc : {"second", "third"})
    EXPECT_FALSE(machine.discFile("tank", disc).empty()) << disc << " is still in the tank";
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Error: Task interrupted by read error.", "1 disc(s) failed."}));
}

// A source missing at the layout gives "Error", one missing at the write gives "Failed". The discs
// end up blank in all three cases, the used one because its erase had already run.
INSTANTIATE_TEST_SUITE_P(
    GoneAt, VanishingSourceTest,
    ::testing::Values(
        VanishingSourceCase{"BeforeTheLayout", "Load disc #1", false,
                            "1|Error|%1|Holes|Data access error.", DiscState::Blank},
        // The disc lost its old files to the erase before the layout was refused.
        VanishingSourceCase{"BeforeTheLayoutOfAnErasedDisc", "Quick erase non-empty disc...", true,
                            "1|Error|%1|Holes|Data access error. Disc erased.", DiscState::Blank},
        // The layout took it; the write finds it gone and fails before writing anything.
        VanishingSourceCase{"BeforeTheWrite", "Write speed:", false, "1|Failed|%1|Holes|Error: ",
                            DiscState::Blank}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace burning
