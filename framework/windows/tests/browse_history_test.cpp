/*
 * Fills the history past its limit and checks which entries stay, at which index, and in which
 * order they come back.
 */
#include "framework/windows/browse_history.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace framework::windows {
namespace {

QString folderNumber(int n) { return QStringLiteral("/f%1").arg(n); }

TEST(BrowseHistory, the101stEntryFillsTheRingAndTheNextDropsTheTenOldest) {
  BrowseHistory history;
  EXPECT_FALSE(history.canGoBack());
  // Records folders 0 to 100, which is 101 entries, so the newest index is 100.
  for (int n = 0; n < BrowseHistory::kEntries; ++n) history.record(folderNumber(n));
  EXPECT_EQ(history.newestIndex(), 100);
  EXPECT_EQ(history.entry(0), folderNumber(0));

  // The full ring drops 10 entries and takes one: 101 - 10 + 1 = 92, so the newest index is 91 and
  // the former entry 10 is now entry 0.
  history.record(folderNumber(101));
  EXPECT_EQ(history.newestIndex(), 91);
  EXPECT_EQ(history.entry(0), folderNumber(10));
  EXPECT_EQ(history.entry(90), folderNumber(100));
  EXPECT_EQ(history.entry(91), folderNumber(101));

  // Back walks the 92 remaining entries, newest first, down to the first.
  QStringList walked;
  while (history.canGoBack()) walked << history.takeNewest();
  ASSERT_EQ(walked.size(), 92);
  EXPECT_EQ(walked.front(), folderNumber(101));
  EXPECT_EQ(walked[1], folderNumber(100));
  EXPECT_EQ(walked.back(), folderNumber(10));
}

TEST(BrowseHistory, clearEmptiesEveryEntry) {
  BrowseHistory history;
  history.record(QStringLiteral("/a"));
  // An empty path is recorded too.
  history.record(QString());
  history.clear();
  EXPECT_FALSE(history.canGoBack());
  EXPECT_TRUE(history.entry(0).isEmpty());
}

}  // namespace
}  // namespace framework::windows
