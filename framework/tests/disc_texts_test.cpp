/*
 * Checks the text helpers for sizes, rounding, disc types, media names and durations, mostly
 * through tables of values on both sides of a limit, and then the free space reported for a real
 * temporary folder. No application state is bound and no disc is simulated here, so FormatSize is
 * tested with sizes handed to it.
 */
#include "framework/disc_texts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/number_format.h"

namespace framework {
namespace {

// The unit is picked from the exact byte count, before rounding: 1,073,741,823 bytes stay in
// megabytes and read 1,024.0 MB, while one byte more gives 1.0 GB.
TEST(FormatSizeTest, GivenSizesAtTheirBoundaries) {
  struct Case {
    std::int64_t bytes;
    bool autoUnit;
    const char* expected;
  } cases[] = {
      {1, false, "1 KB"},
      {1024, false, "1 KB"},
      {1025, false, "1 KB"},
      {1535, false, "1 KB"},
      {1536, false, "2 KB"},  // half a kilobyte rounds up
      {1048575, false, "1,024 KB"},
      {1048575, true, "1,024 KB"},  // just below 1 MiB stays in kilobytes
      {1048576, true, "1.0 MB"},
      {1100000, true, "1.0 MB"},
      {1101005, true, "1.1 MB"},   // 1.05000019 MB
      {1101004, true, "1.0 MB"},   // 1.04999924 MB
      {1073741823, true, "1,024.0 MB"},
      {1073741824, true, "1.0 GB"},
      {4700000000LL, true, "4.4 GB"},
      {1288490188800LL, true, "1,200.0 GB"},
      {4700000000LL, false, "4,589,844 KB"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatSize(5, c.autoUnit, c.bytes), c.expected) << c.bytes;
  // Only a size above zero counts as given; 0 and -10 fall back to the mode.
  EXPECT_EQ(FormatSize(5, false, 0), "0 KB");   // an unknown mode counts nothing
  EXPECT_EQ(FormatSize(5, true, -10), "0 KB");
}

TEST(NumberFormat, RoundsHalfAwayFromZero) {
  EXPECT_EQ(RoundedQuotient(5, 2), 3);
  EXPECT_EQ(RoundedQuotient(-5, 2), -3);
  EXPECT_EQ(RoundedQuotient(7, 2), 4);
  EXPECT_EQ(FormatOneDecimal(25, 100), ".3");  // 0.25: no whole digit, as the pattern shows
  EXPECT_EQ(FormatOneDecimal(-25, 100), "-.3");
  EXPECT_EQ(FormatOneDecimal(123456789, 10), "12,345,678.9");
  EXPECT_EQ(FormatOneDecimal(1099, 100), "11.0");  // the tenth that rounds up carries
  // The largest size a corrupt catalogue can give: no overflow on the way.
  EXPECT_EQ(FormatOneDecimal(INT64_MAX, 1073741824), "8,589,934,592.0");
  // INT64_MAX / 2 is 2^62 - 0.5, which rounds up to 2^62; adding half the divisor to the dividend
  // first would overflow.
  EXPECT_EQ(RoundedQuotient(INT64_MAX, 2), std::int64_t{1} << 62);
  EXPECT_EQ(FormatWholeOrEmpty(0, 176), "");
  EXPECT_EQ(FormatWholeOrEmpty(88, 176), "1");
  EXPECT_EQ(FormatGrouped(0), "0");
}

TEST(DiscTypeBySizeTest, LimitsAreInclusive) {
  struct Case {
    std::int64_t bytes;
    const char* expected;
  } cases[] = {
      {-1, "CD 700MB"},          {0, "CD 700MB"},
      {737280000, "CD 700MB"},   {737280001, "DVD 4.7GB"},
      {4706080000, "DVD 4.7GB"}, {4706080001, "DVD 8.5GB"},
      {8500000000, "DVD 8.5GB"}, {8500000001, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DiscTypeBySize(c.bytes), c.expected) << c.bytes;
}

TEST(MediaTypeNameTest, NamesAndWritability) {
  const char* names[] = {"",       "CD-ROM", "CD-R",   "CD-RW",  "DVD-ROM", "DVD-R",
                         "DVD-RAM", "DVD-RW", "DVD-RW", "DVD-RW", "DVD+RW",  "DVD+R",
                         "DVD+R DL", "CD-ROM", "CD-R",  "CD-RW",  ""};
  // The code indexes the table, which therefore needs 17 entries. Codes 0 and 16 have no name yet
  // count as writable: only the read-only codes are refused.
  for (std::int16_t code = 0; code <= 16; ++code) {
    EXPECT_EQ(MediaTypeName(code), names[code]) << code;
    EXPECT_EQ(IsWritableMedia(code), code != 1 && code != 4 && code != 13) << code;
  }
  EXPECT_EQ(MediaTypeName(-1), "");
}

TEST(FormatDurationTest, MinutesAndSeconds) {
  struct Case {
    std::int32_t seconds;
    const char* expected;
  } cases[] = {
      {0, "1\""}, {1, "1\""}, {45, "45\""}, {59, "59\""}, {60, "1'0\""}, {185, "3'5\""},
      {3661, "61'1\""},
  };
  // No hours are split off, so 3,661 seconds give 61 minutes and 1 second; zero is shown as one
  // second.
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.expected) << c.seconds;
}

TEST(GetDriveSpaceTest, FreeSpaceOfTheFileSystemOfAPath) {
  QTemporaryDir folder;
  const auto free = GetDriveSpace(folder.path());
  EXPECT_GT(free, 0);
  // Other runs on the machine write to the same file system between the two reads.
  constexpr double kOthersWrites = 256.0 * 1024 * 1024;
  // A path that does not exist yet is measured on the file system that would hold it, so the space
  // can be asked for before the folder is made.
  EXPECT_NEAR(static_cast<double>(GetDriveSpace(folder.path() + "/not/yet/made")),
              static_cast<double>(free), kOthersWrites);
  EXPECT_EQ(GetDriveSpace(""), 0);
}

}  // namespace
}  // namespace framework
