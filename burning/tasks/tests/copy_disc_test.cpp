// Copy Disc end to end, in real time: the simulated loader feeds pressed source discs and blank
// targets to a pseudo-drive; the copies in the tub are read back with libisofs and compared
// with the trees the sources were made from.
#include "burning/tasks/copy_disc.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>

#include "framework/disc_texts.h"
#include "headless_host.h"
#include "platform/medium_declaration.h"
#include "platform/program_folder.h"
#include "test_support.h"

namespace burning {
namespace {
namespace fs = std::filesystem;
using testing::tankOf;
using testing::dvdRType;
using testing::kDvdRom;
using testing::kDvdR;
using platform::DiscState;


// Both sources are built as real ISO images from small folders, so a finished copy can be compared
// with the folder it came from. A test sets its options, fills a tank, calls copy() and then reads
// the results from host, the machine's loader and the global state.
class CopyDiscTest : public testing::TaskStateTest {
 protected:
  CopyDiscTest() : root_(dir_.path().toStdString()) {
    testing::writeFile(root_ / "a" / "alpha.txt", "first source\n");
    // 70000 bytes take 35 blocks of 2048 bytes, so this file spans many sectors, and its subfolder
    // makes the copy carry a nested path.
    testing::writeFile(root_ / "a" / "sub" / "deep.bin", std::string(70000, '\x41'));
    testing::writeFile(root_ / "b" / "beta.txt", std::string(5000, 'b'));
    EXPECT_TRUE(testing::makeIsoImage(root_ / "a", "SOURCE_A", root_ / "a.iso"));
    EXPECT_TRUE(testing::makeIsoImage(root_ / "b", "SOURCE_B", root_ / "b.iso"));
    fs::create_directories(root_ / "temp");
    // The engine gets its folder for the temporary image through global state, so this must be set
    // before copy() runs; tempImage() looks in the same folder.
    state.gTempFolder = QString::fromStdString((root_ / "temp").string()) + '/';
    host.options.copies = 0;  // "Auto detect"
    host.options.failureLimit = 5;
    host.options.playChime = true;
  }

  sim::Disc sourceA() const { return {"A", kDvdRom, DiscState::Closed, root_ / "a.iso"}; }
  sim::Disc sourceB() const { return {"B", kDvdRom, DiscState::Closed, root_ / "b.iso"}; }
  static sim::Disc blank(const std::string& name) { return {name, kDvdR, DiscState::Blank, {}}; }

  // The drive letter is known only once a test has built its Machine, so the loader is filled in
  // here and not in the constructor. The checks after this call rely on the task having ended when
  // it returns.
  void copy(testing::Machine& machine) {
    host.loader = {1, QChar(machine.loader().driveLetter())};
    doCopyDisc(host);
  }

  // The file name carries today's date as day, month and year: 7 March 2026 gives
  // mbiso_07032026.iso.
  fs::path tempImage() const {
    return root_ / "temp" /
           ("mbiso_" + QDate::currentDate().toString("ddMMyyyy").toStdString() + ".iso");
  }

  // Must stay declared before root_, which is initialised from its path. Its destructor deletes
  // the folder with the sources and the temporary image.
  QTemporaryDir dir_;
  fs::path root_;
  testing::HeadlessHost host;
};

TEST_F(CopyDiscTest, EachSourceIsCopiedOntoTheEmptyDiscsThatFollowIt) {
  host.options.separateBadDisc = true;
  // One entry is added whenever the engine reports that it starts reading a source, telling
  // whether a temporary image exists at that moment. Two sources give two entries, and the second
  // is false only if A's image was deleted before B was read.
  std::vector<bool> imageAtSourceRead;
  host.onEvent = [&](const QString& line) {
    if (line == "Read source disc...") imageAtSourceRead.push_back(fs::exists(tempImage()));
  };
  testing::Machine machine(
      tankOf({sourceA(), blank("c1"), blank("c2"), sourceB(), blank("c3")}));
  copy(machine);

  // The image of A is gone before B is read; B's image is left for the Run button.
  EXPECT_EQ(imageAtSourceRead, (std::vector<bool>{false, false}));
  EXPECT_EQ(state.gTempImageFile, QString::fromStdString(tempImage().string()));
  ASSERT_TRUE(fs::exists(tempImage()));
  EXPECT_EQ(fs::status(tempImage()).permissions(), fs::perms::owner_read | fs::perms::owner_write)
      << "no other user may read a copied disc";
  EXPECT_EQ(state.gTempImageSize, static_cast<std::int64_t>(fs::file_size(tempImage())));
  // The volume ID shows that the image left behind is the one of the last source and not a
  // leftover of A.
  const auto copied = testing::readIsoFile(tempImage());
  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(copied->volumeId, "SOURCE_B");

  // Pairs of target disc and source folder: a target belongs to the nearest source before it in
  // the tank, so c1 and c2 hold A and c3 holds B.
  const std::vector<std::pair<std::string, std::string>> copies = {
      {"c1", "a"}, {"c2", "a"}, {"c3", "b"}};
  for (const auto& [disc, source] : copies) {
    SCOPED_TRACE(disc);
    const std::string label = source == "a" ? "SOURCE_A" : "SOURCE_B";
    const testing::Tree expected = testing::folderTree(root_ / source, label);
    const auto copied = testing::readIsoFile(machine.discFile("tub", disc));
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->volumeId, expected.volumeId);
    EXPECT_EQ(copied->files, expected.files);
    EXPECT_EQ(copied->folders, expected.folders);
  }
  // Sources and copies leave by the same tub, in the order they were loaded. The reject pile stays
  // empty although separateBadDisc is on, so no disc was taken for a bad one.
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"A", "c1", "c2", "B", "c3"}));
  EXPECT_TRUE(machine.loader().rejectDiscs().empty());

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 5);
  // Only the start of a row is compared, because the image size or elapsed time after it varies.
  // Sources and targets share one numbering, and a target's row shows the volume ID of the source
  // it was copied from.
  const QStringList expectedStarts = {"1|Success|DVD-ROM|SOURCE_A|Image size: ",
                                      "2|Success|" + dvdRType() + "|SOURCE_A|Elapsed: ",
                                      "3|Success|" + dvdRType() + "|SOURCE_A|Elapsed: ",
                                      "4|Success|DVD-ROM|SOURCE_B|Image size: ",
                                      "5|Success|" + dvdRType() + "|SOURCE_B|Elapsed: "};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(rows[i].startsWith(expectedStarts[i])) << rows[i].toStdString();
  QStringList taskTypes;
  for (const TaskResultRow& row : host.rows) taskTypes << row[TaskResultRow::TaskType];
  EXPECT_EQ(taskTypes, (QStringList{"Read Source", "Copy Disc", "Copy Disc", "Read Source", "Copy Disc"}));
  EXPECT_TRUE(host.hasEvent("Disc Volume ID: SOURCE_A"));
  EXPECT_TRUE(host.hasEvent("Disc Volume ID: SOURCE_B"));
  // Five discs went through the drive, but the closing line counts the three copies and not the
  // two sources.
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Task complete.", "3 disc(s) copied."}));
  EXPECT_TRUE(state.gPlayChime);
}

// B comes where a blank target is due. It is not taken as a new source, since A has no copy yet;
// the task ends on this one disc although the failure limit is 5.
TEST_F(CopyDiscTest, ADiscWithDataRightAfterTheSourceEndsWithACopyError) {
  host.options.separateBadDisc = true;
  testing::Machine machine(tankOf({sourceA(), sourceB(), blank("unused")}));
  copy(machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[0].startsWith("1|Success|DVD-ROM|SOURCE_A|Image size: ")) << rows[0].toStdString();
  // The disc type is that of the refused disc, while the volume ID is still that of source A. The
  // star replaces a row number, yet the event log calls it disc #2.
  EXPECT_EQ(rows[1], "*|Error|DVD-ROM|SOURCE_A|Disc not empty.");
  EXPECT_TRUE(host.hasEvent("Remove disc #2..."));
  EXPECT_EQ(machine.loader().rejectDiscs(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Error: Task interrupted by copy error.", "1 disc(s) type error."}));
  // An end by error still asks for the chime; an end by Stop does not.
  EXPECT_TRUE(state.gPlayChime);
}

// The source counts as one of the planned discs, so with copies set to 1 none is left for a
// target. The blank stays in the tank and the task closes with an error, though its only row is a
// success.
TEST_F(CopyDiscTest, OnePlannedDiscReadsOnlyTheSource) {
  host.options.copies = 1;
  host.options.testWrite = true;
  testing::Machine machine(tankOf({sourceA(), blank("never")}));
  copy(machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 1);
  // The test write option shows as the "(Test)" mark even on the row of a source, which is only
  // read.
  EXPECT_TRUE(rows[0].startsWith("1|Success|DVD-ROM|SOURCE_A|(Test) Image size: ")) << rows[0].toStdString();
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Eject disc.", "Error: No target disc loaded."}));
  EXPECT_TRUE(state.gPlayChime);
}

TEST_F(CopyDiscTest, StopWhileATargetSettlesEndsWithoutTouchingIt) {
  int settleWaits = 0;
  host.onSettleWait = [&] {
    // The first settle wait belongs to the source and the second to the target, so Stop arrives
    // after A has been read and before anything is written.
    if (++settleWaits == 2) state.gCancel = true;  // Stop while the target settles
  };
  testing::Machine machine(tankOf({sourceA(), blank("target"), blank("spare")}));
  copy(machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1], "2|Stop|Untouched||Stop by user.");
  // An untouched target goes to the tub like a good disc, and its size of 0 bytes proves that
  // nothing was written to it.
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"A", "target"}));
  EXPECT_EQ(fs::file_size(machine.discFile("tub", "target")), 0u);
  EXPECT_EQ(host.events.mid(host.events.size() - 2), (QStringList{"Eject disc.", "Task stop by user."}));
  EXPECT_FALSE(state.gPlayChime);
}

// A fixed date makes the expected name exact. The call itself creates the missing folder "made",
// as the directory check shows.
TEST_F(CopyDiscTest, TheTemporaryImageGoesWhereAFolderCanBeMade) {
  const QDate date(2026, 3, 7);
  const QString made = QString::fromStdString((root_ / "made").string());
  EXPECT_EQ(temporaryImagePath(made, date), made + "/mbiso_07032026.iso");
  EXPECT_TRUE(fs::is_directory(root_ / "made"));
  // The parent "no" does not exist, so "such" cannot be made in one step, and the path falls back
  // to the program folder.
  const QString impossible = QString::fromStdString((root_ / "no" / "such").string());
  EXPECT_EQ(temporaryImagePath(impossible, date),
            QString::fromStdString(platform::programFolder().string()) + "/mbiso_07032026.iso");
}

}  // namespace
}  // namespace burning
