/*
 * Checks the rules for folder texts, entry names, file masks and burn speeds by calling the
 * functions directly, with no drive or image involved. Most tests run a table of inputs and
 * expected results. A failing row prints its input and the remaining rows still run.
 */
#include <gtest/gtest.h>

#include "disclib/layout.h"
#include "disclib/speed_choice.h"

namespace disclib::detail {
namespace {

TEST(LayoutPath, ParsesTheCallersFolderTexts) {
  struct Case { const char* text; std::optional<LayoutPath> expected; };
  // An empty text and a lone backslash both mean the root, and a trailing separator adds no empty
  // part. One bad part, such as ".." or a name with a tab, rejects the whole text.
  const Case cases[] = {
      {"\\", LayoutPath{}},
      {"", LayoutPath{}},
      {"\\a\\b", LayoutPath{"a", "b"}},
      {"\\a\\b\\", LayoutPath{"a", "b"}},
      {"a/b", LayoutPath{"a", "b"}},
      {"\\Grüße\\日本", LayoutPath{"Grüße", "日本"}},
      {"\\a\\..\\b", std::nullopt},
      {"\\a\\.", std::nullopt},
      {"\\bad\tname", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseLayoutPath(c.text), c.expected) << c.text;
}

TEST(LayoutPath, NamesLongerThan255BytesAreRefused) {
  EXPECT_TRUE(isValidEntryName(std::string(255, 'n')));
  EXPECT_FALSE(isValidEntryName(std::string(256, 'n')));
}

TEST(Masks, MatchLikeTheProgramsExpect) {
  struct Case { const char* masks; const char* name; bool matches; };
  const Case cases[] = {
      {"*.*", "README", true},   // "*.*" takes names without a dot too
      {"*", "a.b.c", true},
      {"*.txt", "notes.TXT", true},
      {"*.txt", "notes.txt.bak", false},
      {"*.doc; *.txt", "a.txt", true},
      {"*.doc;*.txt", "a.pdf", false},
      {"", "anything", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nameMatchesMasks(c.name, splitMasks(c.masks)), c.matches)
        << c.masks << " / " << c.name;
}

TEST(SpeedChoice, TakesTheFastestSpeedNotAboveTheRequest) {
  const std::vector<int> table{8467, 7056, 5645, 1411};
  struct Case { int request; int expected; };
  // 7055 just misses 7056 and falls to 5645, while 1000 lies below the whole table and gets its
  // slowest entry, 1411.
  const Case cases[] = {{0, 8467}, {-5, 8467}, {99999, 8467}, {7056, 7056},
                        {7055, 5645}, {1411, 1411}, {1000, 1411}};
  for (const auto& c : cases) EXPECT_EQ(chooseSpeed(table, c.request), c.expected) << c.request;
  EXPECT_EQ(chooseSpeed({}, 0), 0);
}

}  // namespace
}  // namespace disclib::detail
