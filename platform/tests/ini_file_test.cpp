/*
 * Checks reading and writing of single values in ini files. Most tests write a file by hand in a
 * fresh folder, call readValue or writeValue, and compare the value or the whole file's bytes. The
 * last one lets several processes write to one file at once.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/atomic_file.h"

namespace {
namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/ini_test.XXXXXX";
    dir_ = ::mkdtemp(pattern);
    file_ = dir_ / "Options.mbf";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Binary, so that the bytes reach the file just as the test spells them.
  void write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::string contents() { return platform::readWholeFile(file_).value_or("<missing>"); }

  fs::path dir_, file_;
};

TEST_F(IniFileTest, ReadsWithProfileRules) {
  write("\xEF\xBB\xBF[Task]\r\nPlaySound = -1 \r\nplaysound=0\r\n[TASK]\r\nBadDisc=1\r\n"
        "[Quoted]\nA=\"  spaced  \"\nB='x'\nEmpty=\n; comment=1\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"task", "PLAYSOUND", "-1"},   // case-insensitive, first match, trimmed, BOM skipped
      {"Task", "BadDisc", "dflt"},   // only the first section of a name is searched
      {"Quoted", "A", "  spaced  "}, // one pair of quotes dropped
      {"Quoted", "B", "x"},
      {"Quoted", "Empty", "dflt"},   // empty value gives the caller's default
      {"Quoted", "; comment", "dflt"},
      {"Missing", "A", "dflt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::ini::readValue(file_, c.section, c.key, "dflt"), c.expected)
        << c.section << "/" << c.key;
  // A missing file is no error; it gives the default too.
  EXPECT_EQ(platform::ini::readValue(dir_ / "none.ini", "Task", "PlaySound", "d"), "d");
}

TEST_F(IniFileTest, CutsLongValuesWithoutSplittingCharacters) {
  // The 510 letters are followed by two bytes for one character, at places 511 and 512. A cut
  // after 511 would keep half of it, so the whole character goes and 510 letters remain.
  std::string value(510, 'a');
  value += "\xC3\xA9tail";  // a two-byte character straddles the 511-byte limit
  write("[S]\nK=" + value + "\n");
  EXPECT_EQ(platform::ini::readValue(file_, "S", "K"), std::string(510, 'a'));
}

TEST_F(IniFileTest, WriteChangesOneLineAndKeepsTheRest) {
  write("; settings\n[Task]\nPlaySound=0\n\n[Burn]\nFinalize=0\n");
  // The section and key match in any case; the line takes the caller's spelling of the key, the
  // section its old one.
  ASSERT_TRUE(platform::ini::writeValue(file_, "TASK", "playsound", "-1"));
  // A new key goes below the section's last entry and above the blank line.
  ASSERT_TRUE(platform::ini::writeValue(file_, "Task", "BadDisc", "-1"));
  // The value ends at its line break, so it cannot start a section of its own.
  ASSERT_TRUE(platform::ini::writeValue(file_, "Language", "Default", "2\r\n[Evil]"));
  EXPECT_EQ(contents(),
            "; settings\r\n[Task]\r\nplaysound=-1\r\nBadDisc=-1\r\n\r\n[Burn]\r\nFinalize=0\r\n"
            "[Language]\r\nDefault=2\r\n");
}

TEST_F(IniFileTest, ConcurrentWritersKeepEachOthersKeys) {
  constexpr int kWriters = 4, kKeys = 25;
  // Four processes write 25 keys each into one section: a writer that put back an old copy of the
  // file would lose some of the 100.
  for (int w = 0; w < kWriters; ++w) {
    if (::fork() == 0) {
      for (int k = 0; k < kKeys; ++k)
        platform::ini::writeValue(file_, "S", "w" + std::to_string(w) + "k" + std::to_string(k), "v");
      // Leaves at once, so that the child does not go on into the checks or remove the folder.
      std::_Exit(0);
    }
  }
  for (int w = 0; w < kWriters; ++w) ::wait(nullptr);
  for (int w = 0; w < kWriters; ++w)
    for (int k = 0; k < kKeys; ++k)
      EXPECT_EQ(platform::ini::readValue(file_, "S", "w" + std::to_string(w) + "k" + std::to_string(k)), "v");
}

}  // namespace
