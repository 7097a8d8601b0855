// Disc and speed texts over the real disc library, on a simulated drive whose medium is
// declared beside its node (as the loader simulator does it).
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app_state_fixture.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/drive_speed.h"
#include "platform/atomic_file.h"
#include "platform/medium_declaration.h"
#include "sim/simulator.h"

namespace framework {
namespace {
namespace fs = std::filesystem;
using platform::DiscState;

constexpr int kProfileCdRom = 0x08, kProfileCdR = 0x09, kProfileDvdR = 0x11,
              kProfileDvdRom = 0x10;

class DiscInfoTest : public testing::AppStateTest {
 protected:
  DiscInfoTest() {
    sim::SystemSpec spec;
    spec.extraDrives.push_back({});
    system_ = std::make_unique<sim::SimulatedSystem>(spec);
    ::setenv("MIRABANT_SYSROOT", system_->root().c_str(), 1);
    node_ = system_->root() / "dev" / "sr0";
  }
  ~DiscInfoTest() override { ::unsetenv("MIRABANT_SYSROOT"); }

  /// Puts a disc into the drive and makes the library see it as the selected drive's.
  void insert(const platform::MediumDeclaration& medium, const std::string& content = {}) {
    std::ofstream(node_, std::ios::binary | std::ios::trunc) << content;
    ASSERT_TRUE(platform::writeMediumDeclaration(node_, medium));
    ASSERT_GE(do_InitializeASPI(0, "1", 0, "1"), 1);
    ASSERT_EQ(do_SelectDeviceByLetter('D'), 1);
  }
  void insert(int profile, DiscState discState, std::int64_t capacityBlocks) {
    platform::MediumDeclaration medium = platform::typicalMedium(profile, discState);
    medium.capacityBlocks = capacityBlocks;
    insert(medium);
  }

  std::unique_ptr<sim::SimulatedSystem> system_;
  fs::path node_;
};

TEST_F(DiscInfoTest, CapacityClassOfTheLoadedDisc) {
  struct Case {
    int profile;
    std::int64_t blocks;
    std::int16_t code;
    bool blank;
    QString expected;
  } cases[] = {
      {kProfileCdR, 360000, 2, true, " 700MB"},  // exactly 737,280,000 bytes
      {kProfileCdR, 360000, 2, false, "700MB"},
      {kProfileDvdR, 360001, 5, true, " 4.7GB"},
      {kProfileDvdR, 2297890, 5, false, "4.7GB"},   // 4,706,078,720 bytes
      {kProfileDvdR, 2298496, 5, false, "4.7GB"},   // a whole single-layer DVD-R
      {kProfileDvdR, 2298497, 5, false, "8.5GB"},
      {kProfileDvdR, 4150390, 5, false, "8.5GB"},   // 8,499,998,720 bytes
      {kProfileDvdR, 4150390, 4, false, ""},        // a read-only code names no capacity
      {kProfileDvdR, 4150390, 13, true, ""},
      {kProfileDvdR, 4150391, 5, true, ""},         // 8,500,000,768 bytes
  };
  for (const Case& c : cases) {
    insert(c.profile, DiscState::Blank, c.blocks);
    EXPECT_EQ(DiscCapacityText(c.code, c.blank), c.expected) << c.blocks << " " << c.code;
  }
}

TEST_F(DiscInfoTest, SizesOfTheLoadedDisc) {
  insert(kProfileCdR, DiscState::Blank, 1000);
  EXPECT_EQ(FormatSize(kSizeFree, false, 0), "2,000 KB");
  EXPECT_EQ(FormatSize(kSizeTotal, true, 0), "2.0 MB");
  EXPECT_EQ(FormatSize(kSizeUsed, true, 0), "0 KB");
  EXPECT_EQ(FormatSize(kSizeTotal, false, 4096), "4 KB");  // a given size wins
}

TEST_F(DiscInfoTest, EmptinessVolumeAndErrorTexts) {
  insert(kProfileCdR, DiscState::Blank, 360000);
  EXPECT_TRUE(IsDiscEmpty());

  // A closed disc holding an ISO 9660 session made by an independent tool.
  QTemporaryDir source;
  std::ofstream(fs::path(source.path().toStdString()) / "a.txt") << "payload";
  const QString image = source.filePath("disc.iso");
  QProcess xorriso;
  xorriso.start("xorriso", {"-as", "mkisofs", "-quiet", "-J", "-V", "BACKUP_1", "-o", image,
                            source.path() + "/a.txt"});
  ASSERT_TRUE(xorriso.waitForFinished(30000));
  ASSERT_EQ(xorriso.exitCode(), 0) << xorriso.readAllStandardError().toStdString();
  const std::string bytes = platform::readWholeFile(image.toStdString()).value_or("");
  platform::MediumDeclaration closed = platform::typicalMedium(kProfileCdRom, DiscState::Closed);
  closed.capacityBlocks = static_cast<std::int64_t>(bytes.size()) / kBlockBytes;
  insert(closed, bytes);
  EXPECT_FALSE(IsDiscEmpty());

  QString label = "old", fileSystem = "old";
  EXPECT_TRUE(GetVolumeInfo("D:\\", label, fileSystem));
  EXPECT_EQ(label, "BACKUP_1");
  EXPECT_FALSE(fileSystem.isEmpty());
  EXPECT_FALSE(GetVolumeInfo("Q:\\", label, fileSystem));
  EXPECT_EQ(label, "");
  EXPECT_EQ(fileSystem, "");

  do_GetErrorNumber();
  EXPECT_EQ(GetTaskErrorText(), "Disc corrupted.");  // no error recorded
  do_SelectDeviceByLetter('Q');                       // no such drive: a device error
  EXPECT_EQ(GetTaskErrorText(), "Device function error.");
  EXPECT_EQ(GetTaskErrorText(), "Disc corrupted.");  // reading the number cleared it
}

TEST_F(DiscInfoTest, EmptyTrayIsNotAnEmptyDisc) {
  std::ofstream(node_, std::ios::trunc).close();
  fs::remove(platform::mediumDeclarationPath(node_));
  ASSERT_GE(do_InitializeASPI(0, "1", 0, "1"), 1);
  ASSERT_EQ(do_SelectDeviceByLetter('D'), 1);
  EXPECT_FALSE(IsDiscEmpty());
  EXPECT_EQ(DiscCapacityText(2, true), " 700MB");  // no blocks: the smallest class
}

TEST_F(DiscInfoTest, SpeedDescriptionFollowsWhatTheDriveTakes) {
  platform::MediumDeclaration dvd = platform::typicalMedium(kProfileDvdR, DiscState::Blank);
  dvd.writeSpeedsKBs = {22160, 16620, 11080, 5540};  // 16x, 12x, 8x, 4x
  dvd.readSpeedsKBs = {22160};
  insert(dvd);
  struct Case {
    std::int16_t dvdIndex;
    const char* expected;
  } cases[] = {
      {0, "Write speed: 16x (22,100 KB/s)"},   // the maximum
      {3, "Write speed: 16x (22,100 KB/s)"},   // 16x is not below the maximum
      {4, "Write speed: 12x (16,600 KB/s)"},   // 14x asked, the drive takes 12x
      {9, "Write speed: 4x (5,500 KB/s)"},     // 4x
  };
  for (const Case& c : cases) {
    std::int16_t code = 0;
    EXPECT_EQ(SetSpeedAndDescribe(code, c.dvdIndex, 1, 1), c.expected) << c.dvdIndex;
    EXPECT_EQ(code, 5);  // the loaded disc's code came back
  }
  std::int16_t code = 5;
  EXPECT_EQ(SetSpeedAndDescribe(code, 2, 0, 0), "Read speed: 16x (22,100 KB/s)");

  platform::MediumDeclaration cd = platform::typicalMedium(kProfileCdR, DiscState::Blank);
  cd.writeSpeedsKBs = {8448, 7100, 7056, 352};
  cd.readSpeedsKBs = {8448, 7100, 7040, 5632};
  insert(cd);
  struct CdCase {
    std::int16_t cdIndex;
    const char* expected;
  } cdCases[] = {
      {0, "Write speed: 48x (8,400 KB/s)"},
      {1, "Write speed: 48x (8,400 KB/s)"},    // 48x is not below 48x
      {4, "Write speed: 40.3x (7,100 KB/s)"},  // 46x asked; 60 kB/s above 40x
      {5, "Write speed: 2x (300 KB/s)"},       // 40x asked: 7,056 is above it, so 2x
      {24, "Write speed: 2x (300 KB/s)"},
  };
  for (const CdCase& c : cdCases) {
    code = 2;
    EXPECT_EQ(SetSpeedAndDescribe(code, 1, c.cdIndex, 1), c.expected) << c.cdIndex;
  }
  // Steps that land on 7,100 and 7,040 both read as 40x and are listed once.
  EXPECT_EQ(ReadSpeedList(2), "48x40x32x");
  EXPECT_EQ(WriteSpeedList(2), "48x40x2x");

  state.profile = stowmateProfile();  // its CD list starts at 52x: index 5 asks for 44x
  code = 2;
  EXPECT_EQ(SetSpeedAndDescribe(code, 0, 5, 1), "Write speed: 40.3x (7,100 KB/s)");
}

}  // namespace
}  // namespace framework
