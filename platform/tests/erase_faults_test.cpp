/*
 * Checks when a drive's declaration file makes an erase hang, first with texts written by hand and
 * then with what declareEraseHang writes and takes away.
 */
#include "platform/erase_faults.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace {
namespace fs = std::filesystem;

// A declaration written by hand: a line "hang", whatever surrounds it, makes the erase hang.
TEST(EraseFaultsTest, AHangIsALineOfItsOwnAndGoesWithItsDeclaration) {
  char pattern[] = "/tmp/erase_faults_test.XXXXXX";
  const fs::path dir = ::mkdtemp(pattern);
  const fs::path node = dir / "sr0";
  EXPECT_FALSE(platform::eraseHangs(node));  // no declaration

  // The word must fill its line once blanks and the line end are trimmed: "  hang \r\n" counts,
  // "hanging" does not.
  const struct {
    const char* text;
    bool hangs;
  } cases[] = {
      {"hang\n", true},
      {"# a drive that hangs\n\n  hang \r\n", true},
      {"# hang\n", false},
      {"hanging\nstall\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Opening truncates the file, so nothing of the case before remains.
    std::ofstream(platform::eraseFaultsPath(node)) << c.text;
    EXPECT_EQ(platform::eraseHangs(node), c.hangs);
  }

  ASSERT_TRUE(platform::declareEraseHang(node, true));
  EXPECT_TRUE(platform::eraseHangs(node));
  ASSERT_TRUE(platform::declareEraseHang(node, false));
  // The file itself goes, not just its line.
  EXPECT_FALSE(fs::exists(platform::eraseFaultsPath(node)));
  EXPECT_TRUE(platform::declareEraseHang(node, false));  // none to take away
  fs::remove_all(dir);
}

}  // namespace
