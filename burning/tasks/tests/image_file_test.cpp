// The files an image is built under: private while they grow, usual once finished, and cleared
// when a killed build left them behind.
#include "burning/tasks/image_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

namespace burning {
namespace {
namespace fs = std::filesystem;

// Reads the mode of the path itself, so a symbolic link is not followed to its target.
fs::perms modeOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

class ImageFileTest : public ::testing::Test {
 protected:
  // The umask is fixed because the modes checked below depend on it: 0666 without 022 gives 0644.
  // It belongs to the whole process, so the destructor puts the old one back.
  ImageFileTest() : folder_(dir_.path().toStdString()), mask_(::umask(022)) {}
  ~ImageFileTest() override { ::umask(mask_); }
  // Ends with a slash, so a file name can be appended directly.
  QString folder() const { return dir_.path() + '/'; }

  QTemporaryDir dir_;
  fs::path folder_;
  mode_t mask_;
};

TEST_F(ImageFileTest, OnlyOurPartialImagesAreClearedAtTheNextBuild) {
  // A leftover is known by its whole name pattern: "notes.part" lacks the prefix and
  // ".mbiso-notes.txt" lacks the ending, so both stay.
  const struct {
    const char* name;
    bool stays;
  } files[] = {
      {".mbiso-Ab3xYz.part", false},              // an image killed mid-build
      {".mbiso-Ab3xYz.part.partQ1w2E3", false},   // the library's file beside it
      {"mbiso_17122026.iso.partR4t5Y6", false},   // a copy's temporary image, killed
      {"mbiso_17122026.iso", true},               // a finished one: the Run button's to delete
      {"Holiday.iso", true},
      {"notes.part", true},
      {".mbiso-notes.txt", true},
  };
  for (const auto& file : files) std::ofstream(folder_ / file.name) << "x";
  // These two match the pattern by name but are a folder and a link; only plain files may be
  // cleared.
  fs::create_directory(folder_ / ".mbiso-folder.part");
  fs::create_symlink(folder_ / "Holiday.iso", folder_ / ".mbiso-link0.part");

  // Creating a partial image is what does the clearing, so the leftovers have to be in place
  // before this line.
  const PartialImage partial(folder());
  ASSERT_FALSE(partial.path().isEmpty());
  for (const auto& file : files) EXPECT_EQ(fs::exists(folder_ / file.name), file.stays) << file.name;
  EXPECT_TRUE(fs::is_directory(folder_ / ".mbiso-folder.part"));
  EXPECT_TRUE(fs::is_symlink(folder_ / ".mbiso-link0.part"));
  EXPECT_TRUE(fs::exists(partial.path().toStdString())) << "the new partial image is not stale";
}

TEST_F(ImageFileTest, APartialImageIsPrivateUntilItIsNamed) {
  PartialImage partial(folder());
  const fs::path path = partial.path().toStdString();
  EXPECT_EQ(modeOf(path), fs::perms(0600));
  // Naming the image moves it, so the old path is gone, and it opens the mode from 0600 to the
  // usual 0644.
  ASSERT_TRUE(partial.moveTo(folder() + "Disc.iso"));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(modeOf(folder_ / "Disc.iso"), fs::perms(0644));
}

TEST_F(ImageFileTest, APrivateFileReplacesOursAndRefusesAFolder) {
  const fs::path image = folder_ / "mbiso_17122026.iso";
  // Starts with old content and an open mode, so that both the emptying and the change to 0600 can
  // be seen.
  std::ofstream(image) << "yesterday";
  fs::permissions(image, fs::perms(0644));
  ASSERT_TRUE(makePrivateFile(QString::fromStdString(image.string())));
  EXPECT_EQ(fs::file_size(image), 0u);
  EXPECT_EQ(modeOf(image), fs::perms(0600));

  const fs::path planted = folder_ / "planted.iso";
  // The link points to a file that does not exist. Opening through it would create "elsewhere";
  // the link itself has to be replaced by a plain file instead.
  fs::create_symlink(folder_ / "elsewhere", planted);
  ASSERT_TRUE(makePrivateFile(QString::fromStdString(planted.string())));
  EXPECT_FALSE(fs::is_symlink(planted));
  EXPECT_FALSE(fs::exists(folder_ / "elsewhere"));

  // A folder holding the name cannot be replaced, so the call must report failure.
  fs::create_directory(folder_ / "taken.iso");
  EXPECT_FALSE(makePrivateFile(dir_.path() + "/taken.iso"));
}

}  // namespace
}  // namespace burning
