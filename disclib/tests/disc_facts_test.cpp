// What the library reports about drives and media: the medium codes, block counts, sessions,
// erasability and speeds of each kind of declared pseudo-disc, and the drive list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "disclib/disclib.h"
#include "pseudo_drive.h"
#include "platform/tray_door.h"

namespace disclib::test {
namespace {

using platform::DiscState;

// Needs no drive, so it stands outside the fixture. Profiles without a medium of their own, such
// as 0x15 or 0xFFFF, must come out as kMediumNone, just like 0x00.
TEST(MediumCodes, FollowTheProfileTable) {
  struct Case { int profile; MediumCode code; };
  const Case cases[] = {
      {0x08, kMediumCdRom}, {0x09, kMediumCdR}, {0x0A, kMediumCdRw}, {0x10, kMediumDvdRom},
      {0x11, kMediumDvdR}, {0x12, kMediumDvdRam}, {0x13, kMediumDvdRwRestricted},
      {0x14, kMediumDvdRwSequential}, {0x1A, kMediumDvdPlusRw}, {0x1B, kMediumDvdPlusR},
      {0x2B, kMediumDvdPlusRDl}, {0x20, kMediumDdcdRom}, {0x21, kMediumDdcdR},
      {0x22, kMediumDdcdRw}, {0x00, kMediumNone}, {0x15, kMediumNone}, {0x41, kMediumNone},
      {0xFFFF, kMediumNone},
  };
  // A failure prints the profile in decimal: 0x1B shows up as 27.
  for (const auto& c : cases) EXPECT_EQ(mediumCodeForProfile(c.profile), c.code) << c.profile;
}

// Runs each test with one pseudo-drive, D:, already selected. GoogleTest makes a new fixture
// object for every test, so each has a PseudoSystem of its own.
class PseudoDriveTest : public ::testing::Test {
 protected:
  // system_ is a member and so exists before SetUp runs; the drive must be there when the library
  // is initialized. The 1 expected from do_InitializeASPI is the number of drives found. A failed
  // ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_EQ(do_InitializeASPI(0, "1", 0, "1"), 1);
    ASSERT_EQ(do_SelectDeviceByLetter('D'), 1);
    do_GetErrorNumber();
  }
  PseudoSystem system_;
};

// On a blank disc the whole declared capacity is free and there is no session, whatever the
// medium. What differs from row to row is the code and whether the disc can be erased.
TEST_F(PseudoDriveTest, EveryDeclaredKindGivesItsCodeAndBlocks) {
  struct Case { int profile; DiscState state; MediumCode code; bool erasable; };
  const Case cases[] = {
      {0x09, DiscState::Blank, kMediumCdR, false},
      {0x0A, DiscState::Blank, kMediumCdRw, true},
      {0x11, DiscState::Blank, kMediumDvdR, false},
      {0x12, DiscState::Blank, kMediumDvdRam, true},
      {0x13, DiscState::Blank, kMediumDvdRwRestricted, true},
      {0x14, DiscState::Blank, kMediumDvdRwSequential, true},
      {0x1A, DiscState::Blank, kMediumDvdPlusRw, true},
      {0x1B, DiscState::Blank, kMediumDvdPlusR, false},
      {0x2B, DiscState::Blank, kMediumDvdPlusRDl, false},
      {0x21, DiscState::Blank, kMediumDdcdR, false},
      {0x22, DiscState::Blank, kMediumDdcdRw, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    // Replaces the disc of the row before, so the calls below must answer for the new disc and not
    // from anything remembered about the old one.
    system_.insertDisc(c.profile, c.state, 4096);
    EXPECT_EQ(do_DiscIs(), c.code);
    EXPECT_EQ(do_GetTotalBlocksOnDisc(), 4096);
    EXPECT_EQ(do_GetFreeBlocksOnDisc(), 4096);
    EXPECT_EQ(do_SessionsOnDisc(), 0);
    // Compared as zero or not zero, so the test does not depend on which non-zero value stands for
    // yes.
    EXPECT_EQ(do_Erasable() != 0, c.erasable);
  }
}

// The same 10 blocks of data count differently by kind: the recordable disc keeps its declared
// capacity of 8000, while the pressed one, inserted without a capacity, is as large as its
// content.
TEST_F(PseudoDriveTest, ClosedDiscHasNoFreeBlocksAndPressedDiscIsItsData) {
  system_.insertDisc(0x1B, DiscState::Closed, 8000);
  writeFile(system_.node(), std::string(10 * 2048, 'x'));
  EXPECT_EQ(do_GetTotalBlocksOnDisc(), 8000);
  EXPECT_EQ(do_GetFreeBlocksOnDisc(), 0);

  system_.insertDisc(0x10, DiscState::Closed);
  // One byte more than 10 blocks: 20481 bytes must round up to 11 blocks, where plain division
  // would give 10.
  writeFile(system_.node(), std::string(10 * 2048 + 1, 'x'));
  EXPECT_EQ(do_DiscIs(), kMediumDvdRom);
  EXPECT_EQ(do_GetTotalBlocksOnDisc(), 11);
  EXPECT_EQ(do_GetFreeBlocksOnDisc(), 0);
  EXPECT_EQ(do_Erasable(), 0);
}

// A drive's own report of the free space stands, whatever the disc holds; a closed disc
// still has none.
TEST_F(PseudoDriveTest, DeclaredFreeBlocksAreWhatTheDriveReports) {
  struct Case { DiscState state; std::int64_t contentBlocks, declaredFree; std::int32_t free; };
  // The declared figure wins over any sum: the blank disc of 8000 blocks reports 1000 free, and
  // the appendable one reports 8000, not the 7990 left after its 10 written blocks.
  const Case cases[] = {
      {DiscState::Blank, 0, 1000, 1000},
      {DiscState::Appendable, 10, 8000, 8000},
      {DiscState::Closed, 10, 8000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    system_.insertDisc(0x11, c.state, 8000);
    // Reads the declaration back and changes one field, so the profile, state and capacity set by
    // insertDisc stay as they are.
    auto medium = system_.declaration();
    medium.freeBlocks = c.declaredFree;
    ASSERT_TRUE(platform::writeMediumDeclaration(system_.node(), medium));
    writeFile(system_.node(), std::string(static_cast<std::size_t>(c.contentBlocks) * 2048, 'x'));
    EXPECT_EQ(do_GetTotalBlocksOnDisc(), 8000);
    EXPECT_EQ(do_GetFreeBlocksOnDisc(), c.free);
  }
}

TEST_F(PseudoDriveTest, AWrittenDiscWithoutAFileSystemHoldsOneSession) {
  system_.insertDisc(0x0A, DiscState::Appendable, 4096);
  // One repeated byte, so there is no file system to count sessions from; the session has to
  // follow from the disc being written at all. The length, 23520 bytes, is no whole number of
  // 2048-byte blocks.
  writeFile(system_.node(), std::string(10 * 2352, '\x5a'));
  EXPECT_EQ(do_SessionsOnDisc(), 1);
  EXPECT_NE(do_GetTotalBlocksOnDisc(), do_GetFreeBlocksOnDisc());
}

TEST_F(PseudoDriveTest, EmptyTrayAndOpenDoorAreNotReady) {
  system_.insertDisc(0x09, DiscState::Blank);
  EXPECT_NE(do_TestUnitReady(), 0);
  // The door's state is a file: writing "open" opens it with the disc still in the tray, and
  // removing the file further down ends that. It is removed before the disc is, so the second half
  // tests an empty tray alone.
  writeFile(platform::doorStatePath(system_.node()), "open");
  EXPECT_EQ(do_TestUnitReady(), 0);
  EXPECT_EQ(do_DiscIs(), 0);
  std::filesystem::remove(platform::doorStatePath(system_.node()));
  system_.removeDisc();
  EXPECT_EQ(do_TestUnitReady(), 0);
  EXPECT_EQ(do_DiscIs(), 0);
  EXPECT_EQ(do_GetTotalBlocksOnDisc(), 0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorNotReady);
}

// The drive-speed list the programs build: set the maximum, read it, then walk each whole
// factor below it down to 1x and keep every speed the drive actually took.
std::string speedList(bool write, int unit) {
  auto speed = [&] { return write ? do_GetWriteSpeed() : do_GetReadSpeed(); };
  auto factorText = [&](int s) {
    const long factor = std::lround(static_cast<double>(s) / unit);
    return factor == 0 ? std::string() : std::to_string(factor);
  };
  // Zero for both speeds asks for the maximum, which the walk below needs as its starting point.
  do_SetDeviceSpeed(0, 0);
  const int maximum = speed();
  std::string list = factorText(maximum) + "x";
  std::string last;
  // The maximum is already in the list, so the walk starts one factor below it. A maximum of 0
  // skips the loop and leaves just "x".
  for (int i = maximum / unit - 1; i >= 1; --i) {
    do_SetDeviceSpeed(i * unit, i * unit);
    const int s = speed();
    // Keeps a speed when the drive took nearly what was asked. With a unit of 1385, asking for 6x
    // (8310) gets 5540, which is 2770 off and dropped; asking for 4x gets 5540 exactly and is
    // kept. The limit is strict, so a neighbour one whole unit away is dropped too. The comparison
    // with last stops one factor from being listed twice.
    if (std::abs(s - i * unit) < unit && factorText(s) != last) {
      last = factorText(s);
      list += last + "x";
    }
  }
  return list;
}

TEST_F(PseudoDriveTest, SpeedListsFollowTheDeclaredTables) {
  // The read table has a 12x step that the write table lacks, so mixing up the two speeds would
  // show.
  system_.insertDisc(0x11, DiscState::Blank);  // 16x 12x 8x 4x 2x read, 16x 8x 4x 2x write
  EXPECT_EQ(speedList(false, 1385), "16x12x8x4x2x");
  EXPECT_EQ(speedList(true, 1385), "16x8x4x2x");
  system_.insertDisc(0x09, DiscState::Blank);  // 48x ... 8x read, 48x ... 4x write
  EXPECT_EQ(speedList(false, 176), "48x40x32x24x16x8x");
  EXPECT_EQ(speedList(true, 176), "48x40x32x24x16x8x4x");
}

TEST_F(PseudoDriveTest, RequestedFactorIsDescribedByWhatTheDriveTook) {
  system_.insertDisc(0x11, DiscState::Blank);
  do_SetDeviceSpeed(0, 0);
  EXPECT_EQ(do_GetWriteSpeed(), 22160);           // 16x: the maximum
  do_SetDeviceSpeed(18 * 1385, 18 * 1385);        // above the maximum: the maximum stays
  EXPECT_EQ(do_GetWriteSpeed(), 22160);
  // 8310 lies between 8x (11080) and 4x (5540). Both tables have these two steps, so reading and
  // writing settle on the same speed.
  do_SetDeviceSpeed(6 * 1385, 6 * 1385);          // between two: the slower one
  EXPECT_EQ(do_GetWriteSpeed(), 5540);
  EXPECT_EQ(do_GetReadSpeed(), 5540);
}

TEST(DriveList, NamesCarryTheLetterAtCharactersSevenAndEight) {
  // Three drives get the letters D, E and F in order, so index i belongs to 'D' + i.
  PseudoSystem system(3);
  ASSERT_EQ(do_InitializeASPI(0, "1", 0, "1"), 3);
  ASSERT_EQ(do_GetDeviceCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const std::string name = do_GetDeviceName(i);
    // Checked first, because substr throws when its start lies beyond the end of the string. Its
    // offset 6 is the seventh character.
    ASSERT_GE(name.size(), 8u);
    EXPECT_EQ(name.substr(6, 2), std::string(1, static_cast<char>('D' + i)) + ":") << name;
    EXPECT_NE(name.find("MIRABANT DVDRW SIM 1.00"), std::string::npos) << name;
  }
  EXPECT_EQ(do_GetDeviceName(3), "");
  EXPECT_EQ(do_GetDeviceName(-1), "");
  // Letters are matched in either case. G is the first letter without a drive, and failing to
  // select it also gives up F, selected just before.
  EXPECT_EQ(do_SelectDeviceByLetter('f'), 1);
  EXPECT_EQ(do_SelectDeviceByLetter('G'), 0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorNoDevice);
  EXPECT_EQ(do_DiscIs(), 0);  // nothing stays selected
}

TEST_F(PseudoDriveTest, TheFileSystemOfTheDiscIsReadFromIt) {
  const std::filesystem::path scratch = system_.scratch();
  writeFile(scratch / "src" / "a.txt", "some data");
  // The quotes keep the path one word when the shell runs the command.
  const std::string src = "'" + (scratch / "src").string() + "'";
  struct Case {
    const char* name;
    std::string make;  // writes the disc image to the file named by the last argument
    DiscState state;
    std::optional<VolumeInfo> expected;
  };
  // The bridge disc carries both file systems and must be reported as UDF. The stale one holds a
  // valid ISO image but is declared blank, and the declaration wins: no volume. The last is 8 MiB
  // of zeros.
  const Case cases[] = {
      {"iso", "xorriso -as mkisofs -quiet -V PLAIN_ISO -o IMG " + src, DiscState::Closed,
       VolumeInfo{"PLAIN_ISO", "ISO9660", {}}},
      {"bridge", "genisoimage -quiet -udf -V BRIDGED -o IMG " + src, DiscState::Closed,
       VolumeInfo{"BRIDGED", "UDF", {}}},
      {"udf", "truncate -s 8M IMG && mkudffs --media-type=dvd --label=ONLY_UDF IMG",
       DiscState::Closed, VolumeInfo{"ONLY_UDF", "UDF", {}}},
      {"stale", "xorriso -as mkisofs -quiet -V OLD -o IMG " + src, DiscState::Blank, std::nullopt},
      {"nothing", "truncate -s 8M IMG", DiscState::Closed, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path image = scratch / (std::string(c.name) + ".img");
    std::string command = c.make;
    // Replaces each IMG, as the udf command names the image twice. The search is case-sensitive,
    // so the .img ending of the inserted path is not matched again.
    for (std::size_t at; (at = command.find("IMG")) != std::string::npos;)
      command.replace(at, 3, "'" + image.string() + "'");
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    system_.insertDisc(0x10, c.state);
    // Without overwrite_existing the copy would fail if a file were already at the drive's node.
    std::filesystem::copy_file(image, system_.node(),
                               std::filesystem::copy_options::overwrite_existing);
    const auto info = readVolumeInfo("D:");
    // Being fatal, this also guards the lines below: once past the continue, both sides hold a
    // value and may be dereferenced.
    ASSERT_EQ(info.has_value(), c.expected.has_value());
    if (!info) continue;
    EXPECT_EQ(info->label, c.expected->label);
    EXPECT_EQ(info->fileSystem, c.expected->fileSystem);
  }
}

}  // namespace
}  // namespace disclib::test
