#include "sim/disc_files.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>

#include "platform/medium_declaration.h"

namespace sim {
namespace {
namespace fs = std::filesystem;

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DiscFiles, AnAudioCdsCueSheetTravelsWithItsDisc) {
  std::string pattern = (fs::temp_directory_path() / "sim-discs-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path tray = folder / "sr0";
  std::ofstream(folder / "audio.bin", std::ios::binary) << "SECTORS";
  std::ofstream(folder / "audio.bin.cue") << "FILE \"audio.bin\" BINARY\n  TRACK 01 AUDIO\n";
  {
    DiscFiles discs(folder / "loader", tray);
    const auto stored = discs.putInTank(
        Disc{"cd", 0x08, platform::DiscState::Closed, folder / "audio.bin"});
    ASSERT_TRUE(stored);
    EXPECT_TRUE(fs::exists(platform::cueSheetPath(stored->file)));

    discs.moveToTray(*stored);
    EXPECT_EQ(fileText(tray), "SECTORS");
    EXPECT_EQ(fileText(platform::cueSheetPath(tray)), fileText(folder / "audio.bin.cue"));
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

}  // namespace
}  // namespace sim
