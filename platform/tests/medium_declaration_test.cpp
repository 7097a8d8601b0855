/*
 * Checks that a medium's declaration survives being written and read back, that a file with little
 * in it is filled up with defaults, and that profile names and numbers convert both ways.
 */
#include "platform/medium_declaration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace {
namespace fs = std::filesystem;

TEST(MediumDeclarationTest, RoundTripsAndFillsDefaults) {
  char pattern[] = "/tmp/medium_test.XXXXXX";
  const fs::path dir = ::mkdtemp(pattern);
  const fs::path node = dir / "sr0";
  EXPECT_FALSE(platform::readMediumDeclaration(node));  // empty tray

  auto medium = platform::typicalMedium(platform::profileFromName("DVD+RW"),
                                        platform::DiscState::Appendable);
  medium.capacityBlocks = 1000;
  ASSERT_TRUE(platform::writeMediumDeclaration(node, medium));
  EXPECT_EQ(platform::readMediumDeclaration(node), medium);
  medium.freeBlocks = 600;  // a drive reporting less free space than the content leaves
  ASSERT_TRUE(platform::writeMediumDeclaration(node, medium));
  EXPECT_EQ(platform::readMediumDeclaration(node), medium);

  // Only the profile is given. State, capacity and write speeds are then filled in from it, while
  // the free space stays unset, as nothing was declared.
  std::ofstream(platform::mediumDeclarationPath(node)) << "[Medium]\nprofile=0x09\n";
  const auto cdr = platform::readMediumDeclaration(node);
  ASSERT_TRUE(cdr);
  EXPECT_EQ(cdr->profile, 0x09);
  EXPECT_EQ(cdr->state, platform::DiscState::Blank);
  EXPECT_EQ(cdr->capacityBlocks, 359'848);
  EXPECT_FALSE(cdr->freeBlocks);
  EXPECT_FALSE(cdr->writeSpeedsKBs.empty());
  fs::remove_all(dir);
}

TEST(MediumDeclarationTest, ProfileNames) {
  EXPECT_EQ(platform::profileFromName("DVD-R"), 0x11);
  // A number in hex is taken as it stands, and an unknown name gives 0. The other way round, a
  // profile without a name is written in hex.
  EXPECT_EQ(platform::profileFromName("0x2B"), 0x2B);
  EXPECT_EQ(platform::profileFromName("floppy"), 0);
  EXPECT_EQ(platform::profileName(0x1B), "DVD+R");
  EXPECT_EQ(platform::profileName(0x43), "0x43");
}

}  // namespace
