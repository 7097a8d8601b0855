// Build ISO with no loader and no burner: image files in the output folder, read back with
// libisofs and compared with their sources.
#include "burning/tasks/build_iso.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "headless_host.h"
#include "test_support.h"

namespace burning {
namespace {
namespace fs = std::filesystem;

class BuildIsoTest : public testing::TaskStateTest {
 protected:
  // The paths are taken from the temporary folders, which works because those are declared before
  // them. The 5000 and 70000 byte files fill 3 and 35 sectors of 2048 bytes, the last one partly,
  // so files longer than a sector are covered too.
  BuildIsoTest() : sources_(sourceDir_.path().toStdString()), output_(outputDir_.path().toStdString()) {
    testing::writeFile(sources_ / "readme.txt", "read me first\n");
    testing::writeFile(sources_ / "docs" / "a.txt", std::string(5000, 'a'));
    testing::writeFile(sources_ / "docs" / "sub" / "b.bin", std::string(70000, '\x7f'));
    testing::writeFile(sources_ / "notes.txt", "notes\n");
    host.options.outputFolder = outputDir_.path();
    // Switched on so that a test which finds gPlayChime false shows that the task held it back,
    // not the option.
    host.options.playChime = true;
  }

  // Returns the disc's position, which counts from 1, as disc(1) and expectedTree(host.discs, 1)
  // below show.
  int addDisc(const QString& title, const std::vector<fs::path>& items) {
    const int position = host.discs.doNewDisc(title);
    for (const fs::path& item : items) testing::addItem(host.discs, host.discs.disc(position).discKey, item);
    return position;
  }

  // Lists folders as well as files. The names are sorted because directory_iterator gives them in
  // no fixed order, and the tests compare whole lists.
  std::vector<std::string> outputFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(output_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  QTemporaryDir sourceDir_, outputDir_;
  fs::path sources_, output_;
  testing::HeadlessHost host;
};

// Without a language file and with the English one: texts whose number other tasks use for
// other lines must read as this task's own.
class BuildIsoLanguageTest : public BuildIsoTest, public ::testing::WithParamInterface<bool> {};

// Compares the images with trees derived from the disc list, then checks rows, events and the
// chime. Both runs expect the same English, so a number whose text in the language file belongs to
// another task would show up as a failure.
TEST_P(BuildIsoLanguageTest, BuildsOneImagePerDiscEqualToItsSources) {
  if (GetParam()) state.gLangFile = testing::englishFile();
  addDisc("First Disc", {sources_ / "readme.txt", sources_ / "docs"});
  addDisc("Second", {sources_ / "notes.txt"});
  doBuildISO(host);

  ASSERT_EQ(outputFiles(), (std::vector<std::string>{"First Disc.iso", "Second.iso"}));
  for (int position : {1, 2}) {
    const testing::Tree expected = testing::expectedTree(host.discs, position);
    const auto image = testing::readIsoFile(output_ / (expected.volumeId + ".iso"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->volumeId, expected.volumeId);
    EXPECT_EQ(image->files, expected.files);
    EXPECT_EQ(image->folders, expected.folders);
  }
  ASSERT_EQ(host.rows.size(), 2u);
  const QString firstPath = outputDir_.path() + "/First Disc.iso";
  EXPECT_EQ(host.rows[0][TaskResultRow::DiscNumber], "1");
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskType], "Build ISO");
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Success");
  EXPECT_TRUE(host.rows[0][TaskResultRow::DiscType].endsWith(" KB"));
  EXPECT_EQ(host.rows[0][TaskResultRow::VolumeId], "First Disc");
  EXPECT_EQ(host.rows[0][TaskResultRow::Note], firstPath);
  EXPECT_EQ(host.rows[1][TaskResultRow::DiscNumber], "2");
  EXPECT_TRUE(host.hasEvent("Build file #1: First Disc.iso"));
  EXPECT_TRUE(host.hasEvent("Saved to: " + firstPath));
  // The last two events: the end text comes first, then the total.
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Task complete.", "2 file(s) built."}));
  EXPECT_EQ(host.progressCaption, "100%");
  EXPECT_TRUE(state.gPlayChime);
}

// Bool() gives false and true, named Builtin and English in the test output. The leading :: picks
// GoogleTest's namespace, as plain testing:: is used here for the project's own helpers.
INSTANTIATE_TEST_SUITE_P(Languages, BuildIsoLanguageTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "English" : "Builtin"; });

TEST_F(BuildIsoTest, SameTitlesAndPathTitlesStayApartInTheFolder) {
  addDisc("Same", {sources_ / "readme.txt"});
  addDisc("Same", {sources_ / "notes.txt"});
  addDisc("../escape", {sources_ / "notes.txt"});
  doBuildISO(host);

  // In sorted order "Same (2).iso" precedes "Same.iso" because a space sorts before a full stop.
  // The slash of the third title becomes an underscore in the file name, while the volume ID
  // checked below keeps the title unchanged.
  EXPECT_EQ(outputFiles(), (std::vector<std::string>{".._escape.iso", "Same (2).iso", "Same.iso"}));
  EXPECT_FALSE(fs::exists(output_.parent_path() / "escape.iso"));
  const auto first = testing::readIsoFile(output_ / "Same.iso");
  const auto second = testing::readIsoFile(output_ / "Same (2).iso");
  const auto escaped = testing::readIsoFile(output_ / ".._escape.iso");
  ASSERT_TRUE(first.has_value() && second.has_value() && escaped.has_value());
  EXPECT_EQ(first->files, testing::expectedTree(host.discs, 1).files);
  EXPECT_EQ(second->files, testing::expectedTree(host.discs, 2).files);
  EXPECT_EQ(escaped->volumeId, "../escape");
}

// On file systems that take a backslash as an ordinary character, the folder name must be used as
// it stands and not have its end read as a separator.
TEST_F(BuildIsoTest, AFolderWhoseNameEndsInABackslashTakesTheImages) {
  const fs::path odd = output_ / "iso\\";
  fs::create_directory(odd);
  host.options.outputFolder = QString::fromStdString(odd.string());
  addDisc("Odd", {sources_ / "notes.txt"});
  doBuildISO(host);

  // The folder itself is the sole entry, so no image landed beside it.
  EXPECT_EQ(outputFiles(), std::vector<std::string>{"iso\\"});
  EXPECT_TRUE(testing::readIsoFile(odd / "Odd.iso").has_value());
}

TEST_F(BuildIsoTest, NotEnoughSpaceEndsTheTaskWithCodeTwo) {
  addDisc("Big", {sources_ / "docs"});
  addDisc("Never", {sources_ / "notes.txt"});
  // The size of the first disc sets the limit for both runs; the second disc holds just a few
  // bytes and fits wherever the first one does.
  const std::int64_t size = host.discs.disc(1).byteTotal;
  for (const bool fits : {true, false}) {
    SCOPED_TRACE(fits);
    host.rows.clear();
    host.events.clear();
    // Removes the images of the run that fits, which would otherwise make the check for an empty
    // folder fail in the second run.
    for (const auto& name : outputFiles()) fs::remove(output_ / name);
    // Exactly the kept reserve plus the disc's size still fits; one byte less must fail. The
    // figure is handed in through the callback, so the real disk has no part in it.
    const std::int64_t free = kDiskSpaceKept + size - (fits ? 0 : 1);
    doBuildISO(host, [&](const QString&) { return free; });
    if (fits) {
      EXPECT_EQ(host.rows.size(), 2u);
      continue;
    }
    // A single row shows that the task ended at the first disc and didn't go on to the second.
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Error");
    EXPECT_EQ(host.rows[0][TaskResultRow::Note], "H/D free space insufficient.");
    EXPECT_TRUE(outputFiles().empty());
    EXPECT_EQ(host.events.back(), "Task stop by H/D insufficient space error.");
  }
}

TEST_F(BuildIsoTest, StopDuringTheBuildKeepsTheFileThatWasThere) {
  // Large enough to be still building at the progress timer's first tick; sparse on disk.
  testing::writeFile(sources_ / "big" / "big.bin", "z");
  // 1536 << 20 is 1,610,612,736 bytes, or 1.5 GiB. Resizing makes the file that long without
  // writing the data.
  fs::resize_file(sources_ / "big" / "big.bin", std::uintmax_t{1536} << 20);
  addDisc("Kept", {sources_ / "big"});
  addDisc("Later", {sources_ / "notes.txt"});
  testing::writeFile(output_ / "Kept.iso", "an older image");
  // The stop is set from inside the event call, at the line that announces the writing, so it
  // takes effect after the layout is done.
  host.onEvent = [&](const QString& line) {
    if (line == "Write data to ISO file...") state.gCancel = true;
  };
  doBuildISO(host);

  EXPECT_EQ(outputFiles(), (std::vector<std::string>{"Kept.iso"}));
  std::ifstream kept(output_ / "Kept.iso");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an older image");
  // The third field is empty because a stopped build has no image size to show.
  ASSERT_EQ(host.rowSummaries(), (QStringList{"1|Stop||Kept|Stop by user."}));
  EXPECT_EQ(host.abortsRequested(), 1);
  EXPECT_TRUE(host.hasEvent("Stop reading..."));
  // A stop during writing counts the file as failed, unlike the stop during the layout in the next
  // test.
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Task stop by user.", "1 file(s) failed."}));
  EXPECT_FALSE(state.gPlayChime);
}

TEST_F(BuildIsoTest, StopDuringTheLayoutCountsNothing) {
  addDisc("Walk", {sources_ / "readme.txt", sources_ / "notes.txt"});
  // This line comes before the writing starts, so no output file may appear and no total may
  // follow the end text.
  host.onEvent = [&](const QString& line) {
    if (line == "Read data...") state.gCancel = true;
  };
  doBuildISO(host);

  EXPECT_TRUE(outputFiles().empty());
  EXPECT_EQ(host.rowSummaries(), (QStringList{"1|Stop||Walk|Stop by user."}));
  EXPECT_EQ(host.events.back(), "Task stop by user.");
}

TEST_F(BuildIsoTest, AMissingSourceIsNamedAndNoImageIsReportedGood) {
  const fs::path missing = sources_ / "gone.txt";
  testing::writeFile(missing, "soon gone");
  addDisc("Holes", {sources_ / "readme.txt", missing});
  // Deleted after it was added to the disc list, so the list still names a file that the build
  // can't read.
  fs::remove(missing);
  doBuildISO(host);

  EXPECT_TRUE(outputFiles().empty());
  EXPECT_TRUE(host.hasEvent("Data access error. " + QString::fromStdString(missing.string())));
  EXPECT_EQ(host.rowSummaries(), (QStringList{"1|Error||Holes|Data access error."}));
  // A data access error spoils the one disc but not the task, which still ends as complete and
  // reports the disc in its own total.
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Task complete.", "1 file(s) data access error."}));
}

// With no discs the end text is the only event, and the chime stays off although the option is on.
TEST_F(BuildIsoTest, AnEmptyListOnlyCompletes) {
  doBuildISO(host);
  EXPECT_EQ(host.events, QStringList{"Task complete."});
  EXPECT_FALSE(state.gPlayChime);
}

}  // namespace
}  // namespace burning
