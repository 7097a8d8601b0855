// The texts of the title lists: track entries written and read back, durations, and the
// track selection in both of its forms.
#include <gtest/gtest.h>

#include "audio/tasks/title_lists.h"

namespace audio {
namespace {

TEST(TrackEntryListTest, TracksAreWrittenAndReadBackInOrder) {
  const QList<TrackEntry> tracks{{"245", "/music/a.mp3"}, {"12", "/music/b*c.wav"}};
  const QString list = FormatTrackEntryList(tracks);
  EXPECT_EQ(list, QStringLiteral("245*/music/a.mp3|12*/music/b*c.wav|"));
  EXPECT_EQ(ParseTrackEntryList(list), tracks) << "the first * ends the seconds";
  EXPECT_TRUE(FormatTrackEntryList({}).isEmpty());
}

TEST(TrackEntryListTest, ReadingTakesEveryEntryThatNamesAFile) {
  struct Case {
    const char* list;
    QList<TrackEntry> tracks;
  };
  // The rows cover bars with nothing between them, a last entry without its bar and an entry
  // without a star. Seconds stay as found, even "x"; only SecondsOf turns them into a number.
  const Case cases[] = {
      {"", {}},
      {"||", {}},
      {"5*/a.wav", {{"5", "/a.wav"}}},
      {"5*/a.wav||7*/b.ogg|", {{"5", "/a.wav"}, {"7", "/b.ogg"}}},
      {"/a.wav|7*/b.ogg|", {{"", "/a.wav"}, {"7", "/b.ogg"}}},
      {"x*/c.wma|", {{"x", "/c.wma"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTrackEntryList(QLatin1String(c.list)), c.tracks) << c.list;
  EXPECT_EQ(SecondsOf(QStringLiteral("x")), 0);
  EXPECT_EQ(SecondsOf(QStringLiteral("61")), 61);
}

// Projects written before names holding "|" were refused hold such a name cut in two: the
// piece after the cut has no seconds of its own.
TEST(TrackEntryListTest, ANameCutAtABarIsReadWholeAndSetApart) {
  struct Case {
    const char* list;
    QList<TrackEntry> tracks;
    QList<TrackEntry> cutNames;
  };
  const Case cases[] = {
      {"5*/a.wav|7*/b.ogg|", {{"5", "/a.wav"}, {"7", "/b.ogg"}}, {}},
      {"5*/m/a|b.wav|7*/c.ogg|", {{"7", "/c.ogg"}}, {{"5", "/m/a|b.wav"}}},
      {"5*/m/a|b|c.wav|", {}, {{"5", "/m/a|b|c.wav"}}},
      {"5*/m/x|y*z.wav|6*/d.wav|", {{"6", "/d.wav"}}, {{"5", "/m/x|y*z.wav"}}},
      {"/a.wav|7*/b.ogg|", {{"", "/a.wav"}, {"7", "/b.ogg"}}, {}},
  };
  for (const Case& c : cases) {
    const StoredTrackEntries read = ParseStoredTrackEntryList(QLatin1String(c.list));
    EXPECT_EQ(read.tracks, c.tracks) << c.list;
    EXPECT_EQ(read.cutNames, c.cutNames) << c.list;
  }
}

// The two functions part on bad input: "-5" and "x" both give 0 seconds, yet only "-5" is out of
// range. 10000001 is held at the limit and still reported as out of range. "1e400" counts as 1, so
// the number read ends before the exponent.
TEST(TrackEntryListTest, SecondsBeyondAnyCdAreHeldAtTheLimit) {
  const struct {
    const char* text;
    int seconds;
    bool inRange;
  } cases[] = {
      {"0", 0, true},
      {"4800", 4800, true},
      {"10000000", kMostSeconds, true},
      {"10000001", kMostSeconds, false},
      {"7777777777712", kMostSeconds, false},
      {"1e400", 1, true},
      {"-5", 0, false},
      {"x", 0, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecondsOf(QLatin1String(c.text)), c.seconds) << c.text;
    EXPECT_EQ(IsSecondsInRange(QLatin1String(c.text)), c.inRange) << c.text;
  }
}

// Two digits are a minimum, not a limit: 6000 seconds show 100 minutes, with no change to hours.
TEST(TrackEntryListTest, DurationsShowMinutesAndSeconds) {
  const std::pair<int, const char*> cases[] = {
      {0, "00:00"}, {59, "00:59"}, {125, "02:05"}, {4800, "80:00"}, {6000, "100:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatMMSS(seconds), QLatin1String(text));
}

TEST(TrackSelectionTest, ChosenNumbersAreWholeNumbersBetweenSeparators) {
  struct Case {
    const char* selection;
    bool all;
    QList<int> tracks;
  };
  // An empty track list comes back for each all-tracks form, so it does not mean that nothing is
  // chosen. "<TOUS>" passes because only the opening bracket is looked at.
  const Case cases[] = {
      {"<ALL>", true, {}},
      {"<TOUS>", true, {}},
      {"", true, {}},
      {"12", false, {12}},
      {"1|3|12", false, {1, 3, 12}},
      {"3|x|20", false, {3, 20}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectsAllTracks(QLatin1String(c.selection)), c.all) << c.selection;
    EXPECT_EQ(SelectedTracks(QLatin1String(c.selection)), c.tracks) << c.selection;
  }
}

TEST(TrackSelectionTest, TwentyTicksStoreTheAllForm) {
  const QString all = QStringLiteral("ALL");
  EXPECT_EQ(FormatTrackSelection({3, 12}, all), QStringLiteral("3|12"));
  EXPECT_EQ(FormatTrackSelection({12}, all), QStringLiteral("12"));
  QList<int> every;
  for (int track = 1; track <= kSelectableTracks; ++track) every << track;
  EXPECT_EQ(FormatTrackSelection(every, all), QStringLiteral("<ALL>"));
  // With one tick fewer, the 19 numbers are written out and must read back unchanged.
  every.removeLast();
  EXPECT_EQ(SelectedTracks(FormatTrackSelection(every, all)), every);
}

}  // namespace
}  // namespace audio
