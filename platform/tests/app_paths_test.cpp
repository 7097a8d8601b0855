/*
 * Checks the store that maps a program's name to its folder, each test in a fresh home folder of
 * its own. Entries go in through registerApplication and are read back both through folderOf and
 * as raw bytes. SetUp has to name the home in MIRABANT_HOME first, because the store's place
 * follows from it.
 */
#include "platform/app_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/atomic_file.h"

namespace {
namespace fs = std::filesystem;

class AppPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp puts the chosen name over the X's.
    char pattern[] = "/tmp/app_paths_test.XXXXXX";
    home_ = ::mkdtemp(pattern);
    ::setenv("MIRABANT_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("MIRABANT_HOME");
    fs::remove_all(home_);
  }
  fs::path home_;
};

TEST_F(AppPathsTest, RegistersIntoTheUsersOwnStoreAndOverwrites) {
  EXPECT_EQ(platform::app_paths::storeFile(), home_ / "AppPaths.ini");
  // No store exists yet: the lookup gives an empty path.
  EXPECT_EQ(platform::app_paths::folderOf("Mirabant"), "");

  ASSERT_TRUE(platform::app_paths::registerApplication("Mirabant", "/old/Mirabant", "/old"));
  ASSERT_TRUE(platform::app_paths::registerApplication("Mirabant", "/opt/m/Mirabant", "/opt/m"));
  EXPECT_EQ(platform::app_paths::folderOf("Mirabant"), "/opt/m");
  // The second registration replaced both lines of the first, and no second section appeared.
  EXPECT_EQ(platform::readWholeFile(home_ / "AppPaths.ini"),
            "[Mirabant]\r\nDefault=/opt/m/Mirabant\r\nPath=/opt/m\r\n");

  // Entries of other applications stay as the user wrote them.
  std::ofstream(home_ / "AppPaths.ini", std::ios::app) << "[RobotManager]\r\nPath=/p/plugins\r\n";
  ASSERT_TRUE(platform::app_paths::registerApplication("Mirabant", "/opt/n/Mirabant", "/opt/n"));
  EXPECT_EQ(platform::app_paths::folderOf("RobotManager"), "/p/plugins");
  EXPECT_EQ(platform::app_paths::folderOf("Mirabant"), "/opt/n");
}

TEST_F(AppPathsTest, UnwritableStoreIsReported) {
  fs::create_directory(home_ / "AppPaths.ini");  // a folder where the file should be
  EXPECT_FALSE(platform::app_paths::registerApplication("Mirabant", "/x/Mirabant", "/x"));
  EXPECT_EQ(platform::app_paths::folderOf("Mirabant"), "");
}

}  // namespace
