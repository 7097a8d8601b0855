// Grab Image end to end, in real time: the simulated loader feeds pressed discs to a
// pseudo-drive, the real disc library reads each into its row's image file, and the files are
// read back with libisofs and compared with the trees the discs were made from.
#include "burning/tasks/grab_image.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <set>

#include "framework/disc_texts.h"
#include "headless_host.h"
#include "platform/atomic_file.h"
#include "platform/medium_declaration.h"
#include "test_support.h"

namespace burning {
namespace {
namespace fs = std::filesystem;
using testing::tankOf;
using testing::kDvdRom;
using testing::kDvdR;
using platform::DiscState;

// Profile numbers as the drive reports them; 0x08 is CD-ROM in the MMC command set.
constexpr int kCdRom = 0x08;
constexpr int kUnknownProfile = 0x43;  // a Blu-ray profile the disc library does not know

// A set, because a directory is walked in no fixed order; comparing it whole also catches stray
// files, not just missing ones.
std::set<std::string> filesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Each test starts with two pressed images, first.iso and third.iso, lying beside out_ and not in
// it, so that filesIn(out_) lists nothing but what the task left there or the test put there
// itself.
class GrabImageTest : public testing::TaskStateTest {
 protected:
  GrabImageTest() : root_(dir_.path().toStdString()), out_(root_ / "out") {
    testing::writeFile(root_ / "first" / "one.txt", "the first disc\n");
    // 90000 bytes fill 44 blocks of 2048, so the file inside the subfolder takes many sectors to
    // read and not just one.
    testing::writeFile(root_ / "first" / "sub" / "data.bin", std::string(90000, '\x11'));
    testing::writeFile(root_ / "third" / "three.txt", std::string(3000, '3'));
    EXPECT_TRUE(testing::makeIsoImage(root_ / "first", "FIRST", root_ / "first.iso"));
    EXPECT_TRUE(testing::makeIsoImage(root_ / "third", "THIRD", root_ / "third.iso"));
    fs::create_directories(out_);
    host.targets.setOutputFolder(QString::fromStdString(out_.string()));
    // Switched on for every test, so that gPlayChime afterwards tells how the run ended: it is
    // true after a completed run and false when the tank was empty at the start.
    host.options.playChime = true;
    host.options.separateBadDisc = true;
  }

  // The loader is addressed by the drive letter the machine was given, so the Machine has to be
  // built first and has to outlive the run. The task has ended when this returns, and the callers
  // check its results straight away.
  void grab(testing::Machine& machine) {
    host.loader = {1, QChar(machine.loader().driveLetter())};
    doGrabImage(host);
  }

  QString outPath(const std::string& name) const { return QString::fromStdString((out_ / name).string()); }

  // The order of these members matters: root_ is made from dir_ and out_ from root_, and members
  // are initialised in the order they are declared.
  QTemporaryDir dir_;
  fs::path root_;
  fs::path out_;
  testing::HeadlessHost host;
};

// Without a language file and with the English one: texts whose number other tasks use for
// other lines must read as this task's own.
class GrabImageLanguageTest : public GrabImageTest, public ::testing::WithParamInterface<bool> {};

// Three rows meet three discs in order: a gets the first disc, b the blank one and c the third.
// Row b must fail without stopping the run or shifting the third disc to another row.
TEST_P(GrabImageLanguageTest, EachDiscGoesIntoItsRowsFileAndAFailureKeepsTheOldFile) {
  if (GetParam()) state.gLangFile = testing::englishFile();
  for (const char* name : {"a", "b", "c"}) host.targets.add(name);
  // The row that will meet the blank disc already has a file, whose text is compared after the run
  // to show that a failed row leaves it untouched.
  testing::writeFile(out_ / "b.iso", "an image from an earlier day");
  testing::Machine machine(tankOf({{"first", kDvdRom, DiscState::Closed, root_ / "first.iso"},
                                   {"blank", kDvdR, DiscState::Blank, {}},
                                   {"third", kCdRom, DiscState::Closed, root_ / "third.iso"}}));
  grab(machine);

  const std::vector<std::tuple<std::string, std::string, std::string>> images = {
      {"a.iso", "first", "FIRST"}, {"c.iso", "third", "THIRD"}};
  // The expected tree comes from the source folder and not from the pressed image, so a loss on
  // the way from folder to disc to file would show up, whichever step caused it.
  for (const auto& [file, source, label] : images) {
    SCOPED_TRACE(file);
    const testing::Tree expected = testing::folderTree(root_ / source, label);
    const auto image = testing::readIsoFile(out_ / file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->volumeId, expected.volumeId);
    EXPECT_EQ(image->files, expected.files);
    EXPECT_EQ(image->folders, expected.folders);
  }
  EXPECT_EQ(platform::readWholeFile(out_ / "b.iso").value_or(""), "an image from an earlier day");
  // Exactly these three names: a partial file left by the failed row would be a fourth.
  EXPECT_EQ(filesIn(out_), (std::set<std::string>{"a.iso", "b.iso", "c.iso"}));

  // The size is asked of the finished file, since the length of an image is decided by xorriso and
  // not by this test.
  const QString noteA = outPath("a.iso") + " (" +
                        framework::FormatSize(3, true, fs::file_size(out_ / "a.iso")) + ")";
  const QString noteC = outPath("c.iso") + " (" +
                        framework::FormatSize(3, true, fs::file_size(out_ / "c.iso")) + ")";
  const QString blankType = "DVD-R 4.7GB";
  // The fields are disc number, result, disc type, volume ID and note. A blank disc has no volume
  // ID, which leaves two bars side by side in its row.
  EXPECT_EQ(host.rowSummaries(), (QStringList{"1|Success|DVD-ROM|FIRST|" + noteA,
                                              "2|Error|" + blankType + "||Disc empty.",
                                              "3|Success|CD-ROM|THIRD|" + noteC}));
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskType], "Grab Image");
  EXPECT_TRUE(host.hasEvent("Disc Volume ID: FIRST"));
  EXPECT_TRUE(host.hasEvent("Saved to: " + noteA));
  EXPECT_TRUE(host.hasEvent("Grab disc image..."));
  // Only a disc of unknown type is separated: the blank one goes to the tub.
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"first", "blank", "third"}));
  EXPECT_TRUE(machine.loader().rejectDiscs().empty());
  // The blank disc is counted as a type error, so the closing lines account for all three discs:
  // two grabbed and one refused.
  EXPECT_EQ(host.events.mid(host.events.size() - 4),
            (QStringList{"Eject disc.", "Task complete.", "2 disc(s) image grabbed.",
                         "1 disc(s) type error."}));
  EXPECT_TRUE(state.gPlayChime);
}

INSTANTIATE_TEST_SUITE_P(Languages, GrabImageLanguageTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "English" : "Builtin"; });

/// The kB/s of the "Read speed: ..." event line; 0 without one.
int announcedReadSpeed(const QStringList& events) {
  // Takes the first matching line. In one that ends with "(22,160 KB/s)" the text between the
  // bracket and " KB/s)" is "22,160", which gives 22160 once the comma is gone.
  for (const QString& line : events) {
    if (!line.startsWith("Read speed: ")) continue;
    const qsizetype open = line.indexOf('(');
    return line.mid(open + 1, line.indexOf(" KB/s)") - open - 1).remove(',').toInt();
  }
  return 0;
}

TEST_F(GrabImageTest, TheAnnouncedReadSpeedIsSetOnTheDriveBeforeTheDiscIsRead) {
  // The DVD and CD settings differ wherever a mix-up could be seen. The first case has DVD index 0
  // and CD index 5 and expects full speed, so reading a DVD with the CD setting would fail it.
  // Index 0 stands for the fastest speed.
  const struct {
    int profile;
    std::int16_t dvdIndex, cdIndex;
    bool slowerThanTheFastest;
  } cases[] = {{kDvdRom, 0, 5, false}, {kDvdRom, 4, 0, true}, {kCdRom, 0, 0, false},
               {kCdRom, 3, 9, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "profile " << c.profile << ", lists " << c.dvdIndex
                                      << "/" << c.cdIndex);
    // The host is shared by all cases. Without clearing, the second "speed" would be refused as a
    // duplicate, and announcedReadSpeed would find the line of the case before.
    host.targets.clear();
    host.targets.add("speed");
    host.events.clear();
    host.options.readSpeedDvdIndex = c.dvdIndex;
    host.options.readSpeedCdIndex = c.cdIndex;
    testing::Machine machine(tankOf({{"first", c.profile, DiscState::Closed, root_ / "first.iso"}}));
    const fs::path node = machine.loader().driveNode();
    grab(machine);
    ASSERT_TRUE(fs::exists(out_ / "speed.iso"));

    const auto recorded = platform::recordedReadSpeed(node);
    ASSERT_TRUE(recorded.has_value()) << "no read speed was set";
    // The event line shows the speed cut down to whole hundreds, so the recorded value is cut the
    // same way by integer division: 11080 / 100 * 100 gives 11000.
    EXPECT_EQ(*recorded / 100 * 100, announcedReadSpeed(host.events));
    // The speed list runs from fastest to slowest, so its front is the limit to compare with.
    const int fastest = platform::typicalMedium(c.profile, DiscState::Closed).readSpeedsKBs.front();
    EXPECT_EQ(*recorded < fastest, c.slowerThanTheFastest);
  }
}

// Two rows but three discs: the odd disc uses up row x without making a file, the third disc goes
// to y.iso, and with no row left the spare stays in the tank.
TEST_F(GrabImageTest, ADiscOfUnknownTypeIsSeparatedAndUsesUpItsRow) {
  for (const char* name : {"x", "y"}) host.targets.add(name);
  testing::Machine machine(tankOf({{"odd", kUnknownProfile, DiscState::Closed, {}},
                                   {"third", kCdRom, DiscState::Closed, root_ / "third.iso"},
                                   {"spare", kCdRom, DiscState::Closed, root_ / "third.iso"}}));
  grab(machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 2);
  // A separated disc is marked with a star instead of a number, so the next good disc is still
  // number 1 although it fills the second row.
  EXPECT_EQ(rows[0], "*|Error|Unknown||Unknown disc type.");
  EXPECT_TRUE(rows[1].startsWith("1|Success|CD-ROM|THIRD|" + outPath("y.iso"))) << rows[1].toStdString();
  EXPECT_TRUE(host.hasEvent("Remove disc #1..."));
  // The separated disc lands in the reject bin, which this run uses because the fixture turns
  // separateBadDisc on.
  EXPECT_EQ(machine.loader().rejectDiscs(), (std::vector<std::string>{"odd"}));
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"third"}));
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(filesIn(out_), (std::set<std::string>{"y.iso"}));
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Task complete.", "1 disc(s) image grabbed.", "1 disc(s) type error."}));
}

// With no disc at all the run must end before it makes a result row or a file, and it must tell
// the user through one prompt.
TEST_F(GrabImageTest, AnEmptyTankAtTheFirstDiscEndsWithItsMessage) {
  host.targets.add("never");
  testing::Machine machine(tankOf({}));
  grab(machine);

  EXPECT_TRUE(host.rows.empty());
  EXPECT_EQ(host.events, (QStringList{"Load disc #1", "Detect disc...", "No disc loaded.",
                                      "Error: Disc input tank empty!"}));
  ASSERT_EQ(host.prompt_.asked.size(), 1u);
  EXPECT_EQ(host.prompt_.asked[0].text, "Disc input tank empty!");
  EXPECT_TRUE(filesIn(out_).empty());
  // The chime option is on, yet a run that never got a disc does not ask for the chime.
  EXPECT_FALSE(state.gPlayChime);
}

}  // namespace
}  // namespace burning
