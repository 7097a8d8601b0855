/*
 * Follows discs as files from the tank into the tray and on to the tub or the reject bin, checking
 * what goes with them and which writes the tray accepts. Each test works in a temporary folder of
 * its own, with "sr0" in it as the tray, and passes the StoredDisc from putInTank to both moves,
 * since that record tells where the disc's file lies.
 */
#include "sim/disc_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "platform/atomic_file.h"
#include "platform/medium_declaration.h"

namespace sim {
namespace {
namespace fs = std::filesystem;

// A missing file reads as "" just like an empty one, so where the difference matters the tests ask
// for existence or file type as well.
std::string fileText(const fs::path& file) {
  return platform::readWholeFile(file).value_or("");
}

TEST(DiscFiles, AnAudioCdsCueSheetTravelsWithItsDisc) {
  // mkdtemp replaces the X characters in this string in place, so the pattern is the folder's real
  // name afterwards.
  std::string pattern = (fs::temp_directory_path() / "sim-discs-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path tray = folder / "sr0";
  std::ofstream(folder / "audio.bin", std::ios::binary) << "SECTORS";
  std::ofstream(folder / "audio.bin.cue") << "FILE \"audio.bin\" BINARY\n  TRACK 01 AUDIO\n";
  {
    // The inner block ends the life of DiscFiles before the folder below it is removed.
    DiscFiles discs(folder / "loader", tray);
    // Only the image is named here; the sheet is picked up because it lies beside it as
    // "audio.bin.cue".
    const auto stored = discs.putInTank(
        Disc{"cd", 0x08, platform::DiscState::Closed, folder / "audio.bin"});
    ASSERT_TRUE(stored);
    EXPECT_TRUE(fs::exists(platform::cueSheetPath(stored->file)));

    discs.moveToTray(*stored);
    EXPECT_EQ(fileText(tray), "SECTORS");
    EXPECT_EQ(fileText(platform::cueSheetPath(tray)), fileText(folder / "audio.bin.cue"));
    // The sheet is moved, not copied: once the disc is in the tray, none may remain in the tank.
    EXPECT_FALSE(fs::exists(platform::cueSheetPath(stored->file)));

    const StoredDisc out = discs.moveFromTray(*stored, Bin::Tub);
    EXPECT_FALSE(fs::exists(platform::cueSheetPath(tray)));
    EXPECT_EQ(fileText(platform::cueSheetPath(out.file)), fileText(folder / "audio.bin.cue"));

    const auto blank = discs.putInTank(Disc{"blank", 0x09, platform::DiscState::Blank, {}});
    ASSERT_TRUE(blank);
    EXPECT_FALSE(fs::exists(platform::cueSheetPath(blank->file)));
  }
  fs::remove_all(folder);
}

TEST(DiscFiles, AFlawedDiscFailsWritesBeyondItsBoundAndKeepsWhatItTook) {
  std::string pattern = (fs::temp_directory_path() / "sim-discs-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path tray = folder / "sr0";
  {
    DiscFiles discs(folder / "loader", tray);
    Disc flawed{"flawed", 0x11, platform::DiscState::Blank, {}};
    // Two blocks are 4,096 bytes: the writes at offsets 0 and 2048 fit, and the one at 4096 is the
    // first to reach past the bound.
    flawed.writableBlocks = 2;
    const auto stored = discs.putInTank(flawed);
    ASSERT_TRUE(stored);
    discs.moveToTray(*stored);

    const int fd = ::open(tray.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string block(2048, 'w');
    EXPECT_EQ(::pwrite(fd, block.data(), block.size(), 0), 2048);
    EXPECT_EQ(::pwrite(fd, block.data(), block.size(), 2048), 2048);
    EXPECT_LT(::pwrite(fd, block.data(), block.size(), 4096), 0);
    ::close(fd);

    const StoredDisc out = discs.moveFromTray(*stored, Bin::Reject);
    EXPECT_EQ(fileText(out.file), block + block);
    // symlink_status does not follow links, so this also fails if a link were left in the tray's
    // place. An empty tray is an empty regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(tray)));
    EXPECT_EQ(fileText(tray), "");
  }
  fs::remove_all(folder);
}

TEST(DiscFiles, AWriteProtectedDiscTakesNoWriteAndKeepsItsContent) {
  std::string pattern = (fs::temp_directory_path() / "sim-discs-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path tray = folder / "sr0";
  std::ofstream(folder / "old.iso", std::ios::binary) << "an earlier session";
  {
    DiscFiles discs(folder / "loader", tray);
    Disc protectedDisc{"protected", 0x14, platform::DiscState::Appendable, folder / "old.iso"};
    protectedDisc.writeProtected = true;
    const auto stored = discs.putInTank(protectedDisc);
    ASSERT_TRUE(stored);
    discs.moveToTray(*stored);
    EXPECT_EQ(fileText(tray), "an earlier session");

    const int fd = ::open(tray.c_str(), O_WRONLY | O_CLOEXEC);
    // Opening for writing succeeds even with a protected disc; the refusal comes with the write
    // itself.
    ASSERT_GE(fd, 0);
    const std::string zeros(8, '\0');
    EXPECT_LT(::pwrite(fd, zeros.data(), zeros.size(), 0), 0);
    // The content is 18 bytes long, so this write would append where the one before would
    // overwrite; both must fail.
    EXPECT_LT(::pwrite(fd, zeros.data(), zeros.size(), 18), 0);
    ::close(fd);

    const StoredDisc out = discs.moveFromTray(*stored, Bin::Reject);
    EXPECT_EQ(fileText(out.file), "an earlier session");
    EXPECT_EQ(fileText(tray), "");
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace sim
