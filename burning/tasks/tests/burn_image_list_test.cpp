// The Burn Disc Image list and its project file: the disc class of an image size, what counts
// as an image file, and the project read back by the list-file reader as the program reads it.
#include "burning/tasks/burn_image_project.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>

#include "test_support.h"

namespace burning {
namespace {
namespace fs = std::filesystem;

// Checks the parts of the image list that work without a drive: the disc class chosen for a size,
// which paths measureImage() takes as images, and what a project file gives back. The size cases
// call imageDiscClass() directly. The fixture tests create real files in a temporary folder, since
// measuring looks at the file system each time. Projects are written once through
// writeImageProject() and otherwise row by row through the list-file writer, so that damaged ones
// can be read as well.
struct ClassCase {
  std::int64_t size;
  const char* discClass;  // "" refused
};

class ImageClassTest : public ::testing::TestWithParam<ClassCase> {};

// An empty expected text stands for a size that fits no class.
TEST_P(ImageClassTest, TheMarginDecidesTheClassAtEachLimit) {
  EXPECT_EQ(imageDiscClass(GetParam().size), QString::fromLatin1(GetParam().discClass));
}

// Each limit is tested with the last size that fits and the next byte: 713,162,752 is still a CD
// and 713,162,753 a DVD. Past 8,498,951,424 there is no class left. The size 737,280,000 lies
// between the first two limits and must not count as a CD.
INSTANTIATE_TEST_SUITE_P(Limits, ImageClassTest,
                         ::testing::Values(ClassCase{1, "CD 700MB"},
                                           ClassCase{713'162'752, "CD 700MB"},
                                           ClassCase{713'162'753, "DVD 4.7GB"},
                                           ClassCase{737'280'000, "DVD 4.7GB"},
                                           ClassCase{4'705'031'424, "DVD 4.7GB"},
                                           ClassCase{4'705'031'425, "DVD 8.5GB"},
                                           ClassCase{8'498'951'424, "DVD 8.5GB"},
                                           ClassCase{8'498'951'425, ""}));

// The folder and its files belong to a single test; dir_ stands before root_ because root_ is
// initialised from it.
class ImageFilesTest : public testing::TaskStateTest {
 protected:
  ImageFilesTest() : root_(dir_.path().toStdString()) {}

  // The file has to exist before it can be resized, hence the one byte written first. The returned
  // path can be passed straight to measureImage().
  QString file(const std::string& name, std::uintmax_t size) {
    const fs::path path = root_ / name;
    testing::writeFile(path, "x");
    fs::resize_file(path, size);  // sparse: large sizes cost no disk
    return QString::fromStdString(path.string());
  }
  // This builds the path without creating anything, so it also serves for missing files, pipes and
  // links.
  QString path(const std::string& name) const { return QString::fromStdString((root_ / name).string()); }

  QTemporaryDir dir_;
  fs::path root_;
};

TEST_F(ImageFilesTest, OnlyRegularFilesThatADiscHoldsAreImages) {
  // One byte below 1,048,576 is still shown in KB, as "1,024 KB" and not cut down to 1,023. The
  // next byte switches the text to "1.0 MB".
  const QString small = file("small.iso", 1'048'575);
  const MeasuredImage measured = measureImage(small);
  EXPECT_EQ(measured.check, ImageCheck::Accepted);
  EXPECT_EQ(measured.row, (BurnImageRow{small, 1'048'575, "1,024 KB", "CD 700MB"}));
  EXPECT_EQ(measureImage(file("mb.iso", 1'048'576)).row.sizeText, "1.0 MB");
  EXPECT_EQ(measureImage(file("huge.iso", 8'498'951'425)).check, ImageCheck::TooLarge);

  fs::create_directory(root_ / "folder.iso");
  // Opening a pipe for reading waits for a writer, so a check that did so would hang here instead
  // of failing.
  ASSERT_EQ(::mkfifo((root_ / "pipe.iso").c_str(), 0600), 0);
  fs::create_symlink(root_ / "small.iso", root_ / "link.iso");
  EXPECT_EQ(measureImage(path("folder.iso")).check, ImageCheck::Missing);
  EXPECT_EQ(measureImage(path("pipe.iso")).check, ImageCheck::Missing);
  EXPECT_EQ(measureImage(path("gone.iso")).check, ImageCheck::Missing);
  // A link is judged by its target, here the accepted small.iso.
  EXPECT_EQ(measureImage(path("link.iso")).check, ImageCheck::Accepted);
  EXPECT_EQ(imageFileSize(path("pipe.iso")), 0);
}

TEST_F(ImageFilesTest, AProjectReadsBackItsImagesMeasuredAfresh) {
  BurnImageList list;
  for (const char* name : {"a.iso", "b.iso", "c.iso"})
    list.append(measureImage(file(name, 4096)).row);
  const QStringList titles{"Disc #", "Disc image file to burn", "Size", "Image size", "Disc Required"};
  const QString project = path("set.BIP");
  ASSERT_TRUE(writeImageProject(project, list, titles));

  // The file as the list-file reader sees it: titles, marker, one row per image.
  const framework::ListRows rows = framework::ReadListFile(project);
  // Titles, marker and three images make five rows, so image n stands at index n + 1 and b.iso,
  // the second, at rows[3].
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0], titles);
  // The marker row is filled up with empty fields to the five columns of the titles.
  EXPECT_EQ(rows[1], (QStringList{kImageProjectMarker, "", "", "", ""}));
  EXPECT_EQ(rows[3], (QStringList{"2", path("b.iso"), "4096", "4 KB", "CD 700MB"}));

  // b.iso is gone and c.iso has grown past every disc since the project was saved.
  fs::remove(root_ / "b.iso");
  fs::resize_file(root_ / "c.iso", 8'498'951'425);
  const OpenedProject opened = readImageProject(project);
  EXPECT_EQ(opened.result, ProjectReading::Opened);
  // b.iso is dropped as missing and c.iso as too large, so a.iso alone remains. It is row 1, as
  // the list counts from 1.
  ASSERT_EQ(opened.images.count(), 1);
  EXPECT_EQ(opened.images.row(1), list.row(1));

  // Now no listed image is usable. The file is still recognised as a project, which is why the
  // result differs from NotAProject.
  fs::remove(root_ / "a.iso");
  EXPECT_EQ(readImageProject(project).result, ProjectReading::NoValidImage);
}

// The rows are written to a file as they stand, after "<image>" has been replaced by the path of a
// real image.
struct ProjectFileCase {
  const char* what;
  framework::ListRows rows;
  ProjectReading result;
  int images;
};

class ProjectFileTest : public ImageFilesTest,
                        public ::testing::WithParamInterface<ProjectFileCase> {};

TEST_P(ProjectFileTest, TheMarkerRowAndTheImageRowsDecide) {
  const QString image = file("one.iso", 2048);
  framework::ListRows rows = GetParam().rows;
  // The path is known only when the fixture has made its folder, long after the parameters were
  // written down, so it is filled in here.
  for (QStringList& row : rows) row.replaceInStrings("<image>", image);
  const QString project = path("p.bip");
  ASSERT_TRUE(framework::WriteListFile(project, rows));
  const OpenedProject opened = readImageProject(project);
  EXPECT_EQ(opened.result, GetParam().result);
  EXPECT_EQ(opened.images.count(), GetParam().images);
}

const QStringList kTitles{"Disc #", "Disc image file to burn", "Size", "Image size", "Disc Required"};
// The marker is spelled out here and not taken from kImageProjectMarker, so a changed constant
// would make the OneImage case fail.
const QStringList kMarker{"Mirabant Burn Image Project", "", "", "", ""};

// A marker with no row after it is no project, while a marker followed by an unusable row is a
// project without a valid image. The marker must match in case and stand directly below the
// titles. A row with an empty number is passed over without spoiling the others.
INSTANTIATE_TEST_SUITE_P(
    Files, ProjectFileTest,
    ::testing::Values(
        ProjectFileCase{"OneImage", {kTitles, kMarker, {"1", "<image>", "", "", ""}}, ProjectReading::Opened, 1},
        ProjectFileCase{"MarkerOnly", {kTitles, kMarker}, ProjectReading::NotAProject, 0},
        ProjectFileCase{"MarkerInOtherCase",
                        {kTitles, {"mirabant burn image project"}, {"1", "<image>"}},
                        ProjectReading::NotAProject, 0},
        ProjectFileCase{"NoMarker", {kTitles, {"1", "<image>"}, {"2", "<image>"}},
                        ProjectReading::NotAProject, 0},
        ProjectFileCase{"RowWithoutNumberSkipped",
                        {kTitles, kMarker, {"", "<image>"}, {"2", "<image>"}}, ProjectReading::Opened, 1},
        ProjectFileCase{"DeviceIsNoImage", {kTitles, kMarker, {"1", "/dev/null"}},
                        ProjectReading::NoValidImage, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ImageFilesTest, AFileThatIsNoListFileIsNoProject) {
  // The marker text alone does not help: the file is not in the list-file format, so it is refused
  // just like a missing one.
  testing::writeFile(root_ / "text.bip", "Mirabant Burn Image Project\n");
  EXPECT_EQ(readImageProject(path("text.bip")).result, ProjectReading::NotAProject);
  EXPECT_EQ(readImageProject(path("missing.bip")).result, ProjectReading::NotAProject);
  // The extension is compared without regard to case, and a folder in front of the name does not
  // matter.
  EXPECT_TRUE(hasProjectExtension("a/proj.bip"));
  EXPECT_TRUE(hasProjectExtension("PROJ.BIP"));
  EXPECT_FALSE(hasProjectExtension("proj"));
}

TEST(BurnImageListTest, RemovingARowMovesTheOthersUp) {
  BurnImageList list;
  for (const char* name : {"1.iso", "2.iso", "3.iso"}) list.append({name, 1, "1 KB", "CD 700MB"});
  // Positions run from 1 to the count, so 0 and 4 are out of range for three rows. Both calls
  // return false and leave the list as it was.
  EXPECT_FALSE(list.remove(0));
  EXPECT_FALSE(list.remove(4));
  EXPECT_TRUE(list.remove(2));
  ASSERT_EQ(list.count(), 2);
  // 3.iso has moved from position 3 to 2, so positions held from before a removal no longer fit.
  EXPECT_EQ(list.row(2).path, "3.iso");
}

}  // namespace
}  // namespace burning
