/*
 * Options store choices as indexes into fixed lists of texts, and these tests tie each kind of
 * index to its meaning: a speed factor, an error limit or a size in MB. NewProjectSettings turns
 * the options into the settings of a new project and corrects indexes outside their lists in the
 * options themselves. A change to a list therefore needs its index limits and the values derived
 * from it changed too.
 */
#include "backup/engine/backup_options.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace backup {
namespace {

TEST(BackupOptions, SpeedListsAndWhatTheirIndexesMean) {
  const QStringList dvd = DvdSpeedItems("Max.");
  ASSERT_EQ(dvd.size(), kLastDvdSpeedIndex + 1);
  EXPECT_EQ(dvd.first(), "Max.");
  EXPECT_EQ(dvd[1], "20x");
  EXPECT_EQ(dvd.last(), "2x");
  const QStringList cd = CdSpeedItems("Maximum");
  ASSERT_EQ(cd.size(), kLastCdSpeedIndex + 1);
  EXPECT_EQ(cd.first(), "Maximum");
  EXPECT_EQ(cd[1], "52x");
  EXPECT_EQ(cd[2], "50x");
  EXPECT_EQ(cd.last(), "2x");

  // Every listed item names the factor its index stands for; index 0 and outside: maximum.
  for (int k = 1; k <= kLastDvdSpeedIndex; ++k)
    EXPECT_EQ(QString::number(DvdSpeedFactor(k)) + 'x', dvd[k]);
  for (int k = 1; k <= kLastCdSpeedIndex; ++k)
    EXPECT_EQ(QString::number(CdSpeedFactor(k)) + 'x', cd[k]);
  // Factor 0 stands for the maximum. The last value lies just past the CD list, so the DVD check
  // swaps in the index just past its own list.
  for (const int k : {0, -1, kLastCdSpeedIndex + 1}) {
    EXPECT_EQ(CdSpeedFactor(k), 0) << k;
    EXPECT_EQ(DvdSpeedFactor(k == kLastCdSpeedIndex + 1 ? kLastDvdSpeedIndex + 1 : k), 0) << k;
  }
}

TEST(BackupOptions, FixedListsAndSuggestions) {
  EXPECT_EQ(DiscTypeItems(), QStringList({"CD 700 MB", "DVD 4.7 GB"}));
  EXPECT_EQ(StopTaskItems(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  // The limit is the index plus one here: index 0 shows the text 1.
  EXPECT_EQ(FailedDiscLimit(0), 1);
  EXPECT_EQ(FileSizeItems(), QStringList({"5 MB", "10 MB", "20 MB", "30 MB", "40 MB", "50 MB",
                                          "100 MB", "200 MB", "300 MB", "400 MB", "500 MB"}));
  EXPECT_EQ(DiscSizeItems().first(), "1 MB");
  EXPECT_EQ(DiscSizeItems()[5], "10 MB");
  EXPECT_EQ(DiscSizeItems().size(), 15);
  EXPECT_EQ(IncludeMaskItems().first(), "*");
  EXPECT_EQ(IncludeMaskItems().size(), 5);
  EXPECT_EQ(ExcludeMaskItems().size(), 4);
}

// The options are passed without const and checked after the call, as they are corrected in place.
// A file-size index of 20 drops to 10, the last of eleven entries, which is 500 MB; a disc-size
// index of 20 drops to 14, also 500 MB. Negative indexes rise to 0, giving 5 MB and 1 MB.
TEST(BackupOptions, IndexesBeyondTheirListsAreLoweredInTheOptions) {
  struct Case {
    BackupOptions given;
    int stop, split, split2, stopShown, fileMb, discMb;
  } cases[] = {
      {{false, false, 15, 20, 20}, 9, 10, 14, 9, 500, 500},
      {{false, false, 1, 1, 5}, 1, 1, 5, 1, 10, 10},
      {{false, false, -3, -1, -7}, 0, 0, 0, 0, 5, 1},
  };
  for (Case& c : cases) {
    const ProjectSettings settings = NewProjectSettings(c.given);
    EXPECT_EQ(c.given.stopTaskErrors, c.stop);
    EXPECT_EQ(c.given.splitSize, c.split);
    EXPECT_EQ(c.given.splitSize2, c.split2);
    EXPECT_EQ(settings.stopTaskIndex, c.stopShown);
    EXPECT_EQ(settings.fileSizeMb, c.fileMb);
    EXPECT_EQ(settings.discSizeMb, c.discMb);
  }
}

TEST(BackupOptions, NewProjectTakesTheBoxesFromTheOptions) {
  BackupOptions options;
  options.finalize = true;
  const ProjectSettings settings = NewProjectSettings(options);
  EXPECT_EQ(settings.discType, DiscType::Dvd);
  EXPECT_EQ(settings.dvdSpeedIndex, 0);
  EXPECT_EQ(settings.cdSpeedIndex, 0);
  EXPECT_EQ(settings.finalize, 1);
  EXPECT_EQ(settings.autoErase, 0);
}

// Seven columns with a number each would run from 13 to 19; the 18 at index 6 fits two columns
// sharing one.
TEST(BackupOptions, ContentsTitlesShareOneTitleOverIconAndName) {
  const auto titles = ContentsTitleTexts();
  EXPECT_EQ(titles[0].number, 13);
  EXPECT_EQ(titles[1].english, "Name on Disc");
  EXPECT_EQ(titles[6].english, "Source Folder/File");
  EXPECT_EQ(titles[6].number, 18);
  EXPECT_EQ(titles[6].section, "Burn_Backup");
}

}  // namespace
}  // namespace backup
