/*
 * Checks how the machine's pauses shrink on a simulated machine. A test writes a percentage to
 * sim/pause-percent below a private system root, then asks machinePauseMs what is left of a pause.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

/// A system root of its own in force for the test's lifetime.
class PauseScaleTest : public ::testing::Test {
 protected:
  PauseScaleTest() {
    char pattern[] = "/tmp/pause_scale_test.XXXXXX";
    root_ = ::mkdtemp(pattern);
    ::setenv("MIRABANT_SYSROOT", root_.c_str(), 1);
  }
  ~PauseScaleTest() override {
    ::unsetenv("MIRABANT_SYSROOT");
    fs::remove_all(root_);
  }
  void writeDeclaration(const std::string& text) {
    fs::create_directories(root_ / "sim");
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next read.
    std::ofstream(root_ / "sim" / "pause-percent") << text;
  }
  fs::path root_;
};

TEST_F(PauseScaleTest, PausesRunInFullUnlessASoundScaleIsDeclared) {
  EXPECT_EQ(platform::machinePauseMs(1500), 1500);  // nothing declared: real hardware

  // 10 percent of 1500 is 150. 1 percent of 50 would be half a millisecond, yet 1 is expected. A
  // scale of 0 or 101, a word or an empty file leaves the pause in full.
  const struct {
    const char* declared;
    int pauseMs;
    int expectedMs;
  } cases[] = {
      {"10\n", 1500, 150}, {"10\n", 250, 25},  {"1\n", 50, 1},      {"100\n", 750, 750},
      {"10\n", 0, 0},      {"0\n", 1500, 1500}, {"101\n", 1500, 1500}, {"fast\n", 1500, 1500},
      {"", 1500, 1500},
  };
  for (const auto& c : cases) {
    writeDeclaration(c.declared);
    EXPECT_EQ(platform::machinePauseMs(c.pauseMs), c.expectedMs)
        << "declared \"" << c.declared << "\", pause " << c.pauseMs;
  }
}

TEST_F(PauseScaleTest, TheDeclarationWrittenIsTheOneRead) {
  ASSERT_TRUE(platform::declarePauseScale(root_, 20));
  EXPECT_EQ(platform::machinePauseMs(2000), 400);
}

}  // namespace
