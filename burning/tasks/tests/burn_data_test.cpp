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
using platform::DiscState;


sim::Disc blank(const std::string& name) { return {name, kDvdR, DiscState::Blank, {}}; }
sim::Disc pressed(const std::string& name) { return {name, kDvdRom, DiscState::Closed, {}}; }

class BurnDataTest : public testing::TaskStateTest {
 protected:
  BurnDataTest() : sources_(sourceDir_.path().toStdString()) {
    testing::writeFile(sources_ / "readme.txt", "read me first\n");
    testing::writeFile(sources_ / "docs" / "a.txt", std::string(5000, 'a'));
    testing::writeFile(sources_ / "docs" / "sub" / "b.bin", std::string(70000, '\x7f'));
    testing::writeFile(sources_ / "notes.txt", "notes\n");
    host.options.copies = 1;
    host.options.plannedCount = 1;
    host.options.failureLimit = 5;
    host.options.playChime = true;
  }

  void addDisc(const QString& title, const std::vector<fs::path>& items) {
    const int position = host.discs.doNewDisc(title);
    for (const fs::path& item : items)
      testing::addItem(host.discs, host.discs.disc(position).discKey, item);
  }

  /// Runs the task on a loader whose tank holds `discs`.
  void burn(testing::Machine& machine) {
    host.loader = {1, QChar(machine.loader().driveLetter())};
    doBurnData(host);
  }

  static DiscState stateOf(const fs::path& disc) {
    return platform::readMediumDeclaration(disc).value_or(platform::MediumDeclaration{}).state;
  }

  QTemporaryDir sourceDir_;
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
  host.onEvent = [&](const QString& line) {
    if (line == "Preparation started...") fillAtPreparation.push_back(host.progressFill);
  };
  testing::Machine machine(tankOf({blank("d1"), blank("d2"), blank("d3"), blank("d4")}));
  burn(machine);
  EXPECT_EQ(fillAtPreparation, (std::vector<int>{0, 0, 0, 0}));

  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"d1", "d2", "d3", "d4"}));
  EXPECT_TRUE(machine.loader().rejectDiscs().empty());
  EXPECT_FALSE(machine.loader().trayDisc().has_value());
  const std::vector<int> burnedFrom = {1, 2, 1, 2};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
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
    EXPECT_TRUE(row[TaskResultRow::Note].startsWith("Elapsed: "));
  }
  EXPECT_EQ(host.rows.size(), 4u);
  EXPECT_TRUE(host.hasEvent("Disc type: " + dvdRType()));
  EXPECT_TRUE(host.hasEvent("Burn disc title: Disc Two"));
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Eject disc.", "Task complete.", "4 disc(s) burnt."}));
  EXPECT_TRUE(state.gPlayChime);
}

TEST_F(BurnDataTest, TheFinaliseChoiceDecidesWhetherTheDiscIsClosed) {
  addDisc("Disc One", {sources_ / "readme.txt"});
  for (const bool finalize : {true, false}) {
    host.rows.clear();
    host.options.finalize = finalize;
    testing::Machine machine(tankOf({blank("d1")}));
    burn(machine);
    ASSERT_EQ(host.rows.size(), 1u) << finalize;
    EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Success") << finalize;
    EXPECT_EQ(stateOf(machine.discFile("tub", "d1")),
              finalize ? DiscState::Closed : DiscState::Appendable)
        << finalize;
  }
}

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
  testing::Machine machine(tankOf({pressed("rom"), blank("good")}));
  burn(machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], c.rows[0]);
  EXPECT_TRUE(rows[1].startsWith(QString(c.rows[1]).arg(dvdRType()))) << rows[1].toStdString();
  EXPECT_EQ(machine.loader().tubDiscs(), c.tub);
  EXPECT_EQ(machine.loader().rejectDiscs(), c.reject);
  EXPECT_EQ(host.hasEvent("Remove disc #1 ..."), c.separate);
  const auto good = testing::readIsoFile(machine.discFile("tub", "good"));
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->volumeId, "Data");
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Task complete.", "1 disc(s) burnt.", "1 disc(s) type error."}));
}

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
  EXPECT_EQ(host.events, (QStringList{"Load disc #1", "Detect disc...", "No disc loaded.",
                                      "Disc input tank empty!", "Error: Disc input tank empty!"}));
  ASSERT_EQ(host.prompt_.asked.size(), 1u);
  EXPECT_EQ(host.prompt_.asked[0].title, "Error");
  EXPECT_EQ(host.prompt_.asked[0].text, "Disc input tank empty!");
  EXPECT_FALSE(state.gPlayChime);
}

TEST_F(BurnDataTest, ALoaderThatDoesNotAnswerEndsWithADeviceError) {
  addDisc("Data", {sources_ / "notes.txt"});
  testing::Machine machine(tankOf({blank("never")}));
  machine.loader().setFault(sim::Fault(sim::FaultKind::Silent));
  burn(machine);

  EXPECT_TRUE(host.rows.empty());
  EXPECT_EQ(host.events, (QStringList{"Load disc #1", "Error: Mirabant command error.",
                                      "Task interrupted by device error."}));
  EXPECT_TRUE(host.prompt_.asked.empty());
  EXPECT_TRUE(host.lamps.isEmpty());
  EXPECT_TRUE(state.gPlayChime);
}

TEST_F(BurnDataTest, TheFailureLimitEndsTheTaskWithCodeNine) {
  addDisc("Data", {sources_ / "notes.txt"});
  host.options.separateBadDisc = true;
  host.options.failureLimit = 1;
  host.options.testWrite = true;
  testing::Machine machine(tankOf({pressed("rom"), blank("unused")}));
  burn(machine);

  EXPECT_TRUE(host.hasEvent("Disc type: DVD-ROM"));
  EXPECT_EQ(host.rowSummaries(), (QStringList{"*|Error|DVD-ROM|Data|(Test) Disc not writable."}));
  EXPECT_EQ(machine.loader().rejectDiscs(), (std::vector<std::string>{"rom"}));
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Task stop by disc burning error.", "1 disc(s) type error."}));
  EXPECT_TRUE(state.gPlayChime);
}

struct EarlyStopCase {
  const char* name;
  bool duringSettleWait;  // else when the layout starts
};

class EarlyStopTest : public BurnDataTest, public ::testing::WithParamInterface<EarlyStopCase> {};

TEST_P(EarlyStopTest, StopBeforeTheBurnLeavesTheDiscUntouched) {
  addDisc("Data", {sources_ / "readme.txt"});
  host.options.separateBadDisc = true;
  if (GetParam().duringSettleWait)
    host.onSettleWait = [&] { state.gCancel = true; };  // Stop while the disc settles
  else
    host.onEvent = [&](const QString& line) { state.gCancel = state.gCancel || line == "Read data..."; };
  testing::Machine machine(tankOf({blank("first"), blank("second")}));
  burn(machine);

  EXPECT_EQ(host.rowSummaries(), (QStringList{"1|Stop|Untouched||Stop by user."}));
  EXPECT_EQ(host.hasEvent("Disc type: " + dvdRType()), !GetParam().duringSettleWait);
  EXPECT_FALSE(host.hasEvent("Start writing disc..."));
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"first"}));
  EXPECT_EQ(stateOf(machine.discFile("tub", "first")), DiscState::Blank);
  EXPECT_EQ(fs::file_size(machine.discFile("tub", "first")), 0u);
  EXPECT_EQ(host.events.mid(host.events.size() - 2), (QStringList{"Eject disc.", "Task stop by user."}));
  EXPECT_FALSE(state.gPlayChime);
}

INSTANTIATE_TEST_SUITE_P(StopPoints, EarlyStopTest,
                         ::testing::Values(EarlyStopCase{"DuringSettleWait", true},
                                           EarlyStopCase{"DuringLayout", false}),
                         [](const auto& info) { return std::string(info.param.name); });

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
  QTemporaryDir oldDir;
  const fs::path oldTree = fs::path(oldDir.path().toStdString()) / "old";
  testing::writeFile(oldTree / "old.txt", "from an earlier session\n");
  const fs::path oldImage = fs::path(oldDir.path().toStdString()) / "old.iso";
  ASSERT_TRUE(testing::makeIsoImage(oldTree, "OLD", oldImage));
  addDisc("New", {sources_ / "notes.txt"});
  host.options.autoErase = c.autoErase;
  host.options.importSession = c.importSession;
  testing::Machine machine(tankOf({{"used", c.profile, DiscState::Appendable, oldImage}}));
  burn(machine);

  EXPECT_TRUE(host.hasEvent(c.expectedLine));
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Success");
  const auto disc = testing::readIsoFile(machine.discFile("tub", "used"));
  ASSERT_TRUE(disc.has_value());
  testing::Tree expected = testing::expectedTree(host.discs, 1);
  if (c.keepsOldFiles) expected.files["/old.txt"] = "from an earlier session\n";
  EXPECT_EQ(disc->volumeId, "New");
  EXPECT_EQ(disc->files, expected.files);
}

INSTANTIATE_TEST_SUITE_P(
    EraseOrImport, UsedDiscTest,
    ::testing::Values(UsedDiscCase{"QuickErase", 0x14, true, false, "Quick erase non-empty disc...", false},
                      UsedDiscCase{"ImportSessions", 0x1B, false, true, "Import previous sessions...", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A source that goes away while the task runs fails every disc alike: its disc is named with
// the source and the task ends there, leaving the other blank discs in the tank.
struct VanishingSourceCase {
  const char* name;
  const char* goneAt;  // the event line at which the source goes
  QString row;         // without the note's details
  DiscState discLeft;
};

class VanishingSourceTest : public BurnDataTest,
                            public ::testing::WithParamInterface<VanishingSourceCase> {};

TEST_P(VanishingSourceTest, IsNamedAndEndsTheTaskWithItsDisc) {
  const VanishingSourceCase& c = GetParam();
  const fs::path victim = sources_ / "victim.txt";
  testing::writeFile(victim, "there when the task starts");
  addDisc("Holes", {sources_ / "readme.txt", victim});
  host.options.copies = 3;
  host.options.plannedCount = 3;
  host.onEvent = [&](const QString& line) {
    if (line.startsWith(c.goneAt)) fs::remove(victim);
  };
  testing::Machine machine(tankOf({blank("first"), blank("second"), blank("third")}));
  burn(machine);

  const QString named = "Data access error. " + QString::fromStdString(victim.string());
  EXPECT_EQ(host.events.count(named), 1);
  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows[0].startsWith(QString(c.row).arg(dvdRType()))) << rows[0].toStdString();
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"first"}));
  EXPECT_EQ(stateOf(machine.discFile("tub", "first")), c.discLeft);
  for (const char* disc : {"second", "third"})
    EXPECT_FALSE(machine.discFile("tank", disc).empty()) << disc << " is still in the tank";
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Error: Task interrupted by read error.", "1 disc(s) failed."}));
}

INSTANTIATE_TEST_SUITE_P(
    GoneAt, VanishingSourceTest,
    ::testing::Values(
        VanishingSourceCase{"BeforeTheLayout", "Load disc #1",
                            "1|Error|%1|Holes|Data access error.", DiscState::Blank},
        // The layout took it; the write finds it gone and fails before writing anything.
        VanishingSourceCase{"BeforeTheWrite", "Write speed:", "1|Failed|%1|Holes|Error: ",
                            DiscState::Blank}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace burning
