// The project file: what is written reads back, a file that is not a project is refused, and
// titles without seconds are left out with the numbers closing up.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "audio/tasks/audio_project.h"

namespace audio {
namespace {

const QStringList kHeader{"", "CD #", "Title", "Total duration", "Files"};

class AudioProjectTest : public ::testing::Test {
 protected:
  QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }
  QTemporaryDir folder;
};

TEST_F(AudioProjectTest, TitlesReadBackAsWritten) {
  const framework::ListRows titles{{"300", "1", "Party", "05:00", "300*/m/a.mp3|"},
                                   {"61", "2", "Quiet", "01:01", "61*/m/b.wav|"}};
  ASSERT_TRUE(WriteAudioProject(path("set.BCP"), kHeader, titles));
  const OpenedAudioProject read = ReadAudioProject(path("set.BCP"));
  ASSERT_EQ(read.refusal, ProjectRefusal::None);
  EXPECT_EQ(read.project.titles, titles);
  EXPECT_EQ(framework::ReadListFile(path("set.BCP")).at(1).at(0), kAudioProjectMarker);
}

TEST_F(AudioProjectTest, TitlesWithoutSecondsAreLeftOutAndTheNumbersCloseUp) {
  const framework::ListRows titles{{"", "1", "Empty", "00:00", ""},
                                   {"10", "2", "Second", "00:10", "10*/m/a.ogg|"},
                                   {"", "3", "Also empty", "00:00", ""},
                                   {"20", "4", "Fourth", "00:20", "20*/m/b.ogg|"}};
  ASSERT_TRUE(WriteAudioProject(path("gaps.bcp"), kHeader, titles));
  const OpenedAudioProject read = ReadAudioProject(path("gaps.bcp"));
  ASSERT_EQ(read.refusal, ProjectRefusal::None);
  const framework::ListRows& kept = read.project.titles;
  ASSERT_EQ(kept.size(), 2);
  EXPECT_EQ(kept[0][1], QStringLiteral("1"));
  EXPECT_EQ(kept[0][2], QStringLiteral("Second"));
  EXPECT_EQ(kept[1][1], QStringLiteral("2"));
  EXPECT_EQ(kept[1][2], QStringLiteral("Fourth"));
}

TEST_F(AudioProjectTest, AFileThatIsNotAProjectIsRefused) {
  struct Case {
    const char* name;
    framework::ListRows rows;  // empty: no file at all
  };
  const Case cases[] = {
      {"missing.BCP", {}},
      {"marker-only.BCP", {kHeader, {kAudioProjectMarker, "", "", "", ""}}},
      {"case.BCP", {kHeader, {"mirabant burn audio cd project"}, {"1", "1", "A", "00:01", ""}}},
      {"other.BCP", {kHeader, {"Mirabant Burn Image Project"}, {"1", "1", "A", "00:01", ""}}},
      {"huge-track.BCP",
       {kHeader, {kAudioProjectMarker}, {"5", "1", "A", "00:05", "7777777777712*/m/a.wav|"}}},
      {"huge-title.BCP",
       {kHeader, {kAudioProjectMarker}, {"7777777777712", "1", "A", "00:05", "5*/m/a.wav|"}}},
      {"negative-track.BCP",
       {kHeader, {kAudioProjectMarker}, {"5", "1", "A", "00:05", "-5*/m/a.wav|"}}},
  };
  for (const Case& c : cases) {
    if (!c.rows.isEmpty()) {
      ASSERT_TRUE(framework::WriteListFile(path(c.name), c.rows));
    }
    EXPECT_EQ(ReadAudioProject(path(c.name)).refusal, ProjectRefusal::NotAProject) << c.name;
  }
  // A pipe is refused at once, not read: the reader would wait for a writer for ever.
  ASSERT_EQ(mkfifo(path("pipe.BCP").toLocal8Bit().constData(), 0600), 0);
  EXPECT_EQ(ReadAudioProject(path("pipe.BCP")).refusal, ProjectRefusal::NotAProject);
  QFile garbage(path("garbage.BCP"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("not a list\n");
  garbage.close();
  EXPECT_EQ(ReadAudioProject(path("garbage.BCP")).refusal, ProjectRefusal::NotAProject);
}

// More tracks than a CD holds is refused for that, with the number the title would have had;
// also when each is as long as a track may be and their sum is beyond an int.
TEST_F(AudioProjectTest, ATitleOfMoreTracksThanACdHoldsIsRefusedWithItsNumber) {
  QString tracks;
  for (int track = 0; track < 300; ++track) tracks += QStringLiteral("10000000*/m/%1.wav|").arg(track);
  ASSERT_TRUE(framework::WriteListFile(path("300-tracks.BCP"),
                                       {kHeader,
                                        {kAudioProjectMarker},
                                        {"5", "1", "A", "00:05", "5*/m/a.wav|"},
                                        {"10000000", "2", "B", "", tracks}}));
  const OpenedAudioProject read = ReadAudioProject(path("300-tracks.BCP"));
  EXPECT_EQ(read.refusal, ProjectRefusal::TooManyTracks);
  EXPECT_EQ(read.refusedCd, 2);
  EXPECT_TRUE(read.project.titles.isEmpty());
}

// Tracks that cannot be burned are named: a name cut at a "|" by an older version is left
// out, and the title's total loses its seconds; a file that is no regular file keeps its track.
TEST_F(AudioProjectTest, TracksThatCannotBeBurnedAreNamedAndACutNameIsLeftOut) {
  const QString song = path("song.wav");
  const QString pipe = path("pipe.wav");
  ASSERT_TRUE(QFile(song).open(QIODevice::WriteOnly));
  ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
  const QString tracks = "100*" + song + "|20*/m/left|right.wav|3*" + pipe + "|";
  ASSERT_TRUE(WriteAudioProject(path("old.bcp"), kHeader,
                                {{"123", "1", "Mixed", "02:03", tracks},
                                 {"100", "2", "Plain", "01:40", "100*" + song + "|"}}));
  const OpenedAudioProject read = ReadAudioProject(path("old.bcp"));
  ASSERT_EQ(read.refusal, ProjectRefusal::None);
  const AudioProject& project = read.project;
  EXPECT_EQ(project.cutNames, QStringList{"/m/left|right.wav"});
  EXPECT_EQ(project.unusableFiles.unreadable, QStringList{pipe});
  EXPECT_EQ(project.unusableFiles.gone, QStringList());
  ASSERT_EQ(project.titles.size(), 2);
  EXPECT_EQ(project.titles[0],
            (QStringList{"103", "1", "Mixed", "01:43", "100*" + song + "|3*" + pipe + "|"}));
  EXPECT_EQ(project.titles[1], (QStringList{"100", "2", "Plain", "01:40", "100*" + song + "|"}));
}

TEST(AudioProjectExtensionTest, OnlyBcpInAnyLetterCase) {
  const std::pair<const char*, bool> cases[] = {
      {"/a/Party.BCP", true}, {"/a/party.bcp", true}, {"/a/p.Bcp", true},
      {"/a/party.txt", false}, {"/a/party.bcp.txt", false}, {"BCP", false}};
  for (const auto& [path, accepted] : cases)
    EXPECT_EQ(HasAudioProjectExtension(QLatin1String(path)), accepted) << path;
}

}  // namespace
}  // namespace audio
