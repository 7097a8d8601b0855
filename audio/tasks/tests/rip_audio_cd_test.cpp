// Rip Audio CD end to end, in real time: the simulated loader feeds CUE/BIN audio CDs to the
// real grabber; libav reads the files back in the chosen format.
#include "audio/tasks/rip_audio_cd.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <string_view>

#include "audio/tasks/tests/engine_fixture.h"
#include "audiolib/tests/audio_fixtures.h"
#include "audiolib/tests/let_go.h"
#include "framework/tasks/result_row.h"
#include "platform/medium_declaration.h"

namespace audio::testing {
namespace {
namespace fs = std::filesystem;
using audiolib::test::cdAudio;
using audiolib::test::framesOfMs;
using framework::tasks::TaskResultRow;

constexpr int kSectorFrames = 588;

/// CD audio of about `ms` in whole sectors.
std::vector<std::int16_t> trackAudio(int ms, unsigned seed) {
  std::size_t frames = framesOfMs(ms);
  frames -= frames % kSectorFrames;
  return cdAudio(frames, seed);
}

class RipTest : public EngineTest {
 protected:
  RipTest() {
    host.rip.folder = out_.path();
    host.start.playChime = true;
  }

  /// A pressed audio CD as the simulator feeds it: a BIN image with its CUE sheet beside it.
  sim::Disc audioCd(const std::string& name, int tracks, bool twoSessions = false,
                    int trackMs = 1000) {
    std::string bin;
    std::string cue = "FILE \"disc.bin\" BINARY\n";
    for (int t = 0; t < tracks; ++t) {
      if (twoSessions && t == tracks - 1) cue += "REM SESSION 02\n";
      const auto audio = trackAudio(trackMs, static_cast<unsigned>(t + 1));
      const std::size_t start = bin.size() / 2352;
      char line[64];
      std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02zu:%02zu:%02zu\n", t + 1,
                    start / 75 / 60, start / 75 % 60, start % 75);
      cue += line;
      bin.append(reinterpret_cast<const char*>(audio.data()), audio.size() * 2);
    }
    const fs::path image = fs::path(images_.path().toStdString()) / (name + ".bin");
    audiolib::test::writeBytes(image, bin);
    audiolib::test::writeBytes(platform::cueSheetPath(image), cue);
    return {name, 0x08, platform::DiscState::Closed, image};
  }

  void rip(Machine& machine, const RipLimits& limits = {}) {
    host.loader = machine.selected();
    doRipAudioCD(host, [] { return std::make_unique<audiolib::AudioCdGrabber>(); }, limits);
  }
  /// Makes the drive of `machine` slow or hung from the disc's table on ("pause <ms>" for each
  /// sector read, "stall", "hang", each of the last two from a sector on when one follows).
  void driveBecomes(Machine& machine, const std::string& declaration) {
    const fs::path faults = machine.loader().driveNode().string() + ".unreadable";
    host.onEvent = [this, faults, declaration, previous = host.onEvent](const QString& line) {
      if (line == "Read disc...") audiolib::test::writeBytes(faults, declaration + "\n");
      if (previous) previous(line);
    };
  }
  QStringList fileNames() const {
    QStringList names;
    for (const auto& listed : host.tracks) names << listed.track.fileName;
    return names;
  }
  audiolib::test::ProbedAudio probe(const QString& name) const {
    return audiolib::test::probeAudio(QDir(out_.path()).filePath(name).toStdString());
  }

  QTemporaryDir images_;
  QTemporaryDir out_;
};

TEST_F(RipTest, EveryDiscOfTheTankGoesIntoFilesNamedAfterItsTitle) {
  host.rip.format = 3;  // OGG
  host.ripList = {{"Live", "<ALL>"}, {"Studio", "2"}};
  Machine machine({audioCd("live", 3), audioCd("studio", 3)});
  rip(machine);

  EXPECT_EQ(fileNames(), (QStringList{"Live-Track1.ogg", "Live-Track2.ogg", "Live-Track3.ogg",
                                      "Studio-Track2.ogg"}));
  for (const QString& name : fileNames()) {
    const auto audio = probe(name);
    EXPECT_EQ(audio.codec, "vorbis") << name.toStdString();
    EXPECT_NEAR(static_cast<double>(audio.durationMs), 1000.0, 100.0) << name.toStdString();
  }
  for (const auto& listed : host.tracks) EXPECT_EQ(listed.outcome, TrackOutcome::Ok);
  ASSERT_EQ(host.rows.size(), 2u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Success");
  EXPECT_EQ(host.rows[0][TaskResultRow::Note], "Complete ripped: 3 track(s)");
  EXPECT_EQ(host.rows[0][TaskResultRow::CdTitle], "Live");
  EXPECT_EQ(host.rows[1][TaskResultRow::CdTitle], "Studio");
  EXPECT_EQ(host.rows[1][TaskResultRow::TaskType], "Rip Audio CD");
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"live", "studio"}));
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Eject disc.", "Task complete.", "2 disc(s) completed."}));
  EXPECT_TRUE(state.gPlayChime);
}

TEST_F(RipTest, SessionsNameTheirTracksAndTitlesStayInsideTheFolder) {
  host.rip.format = 0;  // WAV
  host.ripList = {{"Up/../Out", "<ALL>"}};
  Machine machine({audioCd("two", 3, true)});
  rip(machine);
  EXPECT_EQ(fileNames(), (QStringList{"Up..Out-Session01-Track1.wav", "Up..Out-Session01-Track2.wav",
                                      "Up..Out-Session02-Track1.wav"}));
  for (const QString& name : fileNames()) EXPECT_EQ(probe(name).codec, "pcm_s16le") << name.toStdString();
  EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(RipTest, DiscsThatCannotBeRippedAreRecordedAndSorted) {
  host.start.separateBadDisc = true;
  host.ripList = {{"Blank", "<ALL>"}, {"Dvd", "<ALL>"}, {"Missing", "9"}};
  Machine machine({{"blank", kCdR, platform::DiscState::Blank, {}},
                   {"dvd", 0x11, platform::DiscState::Blank, {}}, audioCd("short", 2)});
  rip(machine);
  QStringList rows;
  for (const TaskResultRow& row : host.rows)
    rows << row[TaskResultRow::DiscNumber] + '|' + row[TaskResultRow::TaskResult] + '|' +
                row[TaskResultRow::Note];
  EXPECT_EQ(rows, (QStringList{"1|Error|Disc empty.", "*|Error|Disc not CD-R or CD-RW.",
                               "2|Error|Failed to read audio track."}));
  EXPECT_EQ(machine.loader().rejectDiscs(), std::vector<std::string>{"dvd"});
  EXPECT_TRUE(host.hasEvent("Remove disc #2..."));
  EXPECT_EQ(host.events.last(), "3 disc(s) type error.");
}

TEST_F(RipTest, StopFinishesTheTrackBeingGrabbed) {
  host.ripList = {{"Live", "<ALL>"}, {"Next", "<ALL>"}};
  Machine machine({audioCd("live", 3), audioCd("next", 1)});
  host.onEvent = [&](const QString& line) {
    if (line.startsWith("Start ripping")) state.gCancel = true;
  };
  rip(machine);
  ASSERT_EQ(host.tracks.size(), 3u);
  EXPECT_EQ(host.tracks[0].outcome, TrackOutcome::Ok);
  EXPECT_FALSE(host.tracks[1].started);
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Stop");
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Task stop by user.", "1 disc(s) failed."}));
  EXPECT_FALSE(state.gPlayChime);
}

// After Stop the track being grabbed is waited for as long as it makes progress, however long
// that is beside the settle limit, and judged by its whole file.
TEST_F(RipTest, StopWaitsForASlowGrabAndJudgesItsWholeFile) {
  host.ripList = {{"Slow", "<ALL>"}};
  Machine machine({audioCd("slow", 2)});
  host.onEvent = [&](const QString& line) {
    if (line.startsWith("Start ripping")) state.gCancel = true;
  };
  driveBecomes(machine, "pause 10");
  rip(machine, {.grab = std::chrono::seconds(30), .settle = std::chrono::milliseconds(20)});
  ASSERT_EQ(host.tracks.size(), 2u);
  EXPECT_EQ(host.tracks[0].outcome, TrackOutcome::Ok);
  EXPECT_EQ(probe("Slow-Track1.wav").codec, "pcm_s16le");
  EXPECT_FALSE(host.tracks[1].started);
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Stop");
  EXPECT_FALSE(host.hasEvent("Task interrupted by device error."));
}

// The grab limit counts time without progress: a long grab that keeps going is not cut off,
// one that hangs is given up and ends the task as a device fault. The slow drive takes 20 ms
// for each of the ten-second track's 750 sectors, a progress step every 26: its grab lasts
// half as long again as the limit while each step stays far inside it on a busy machine.
TEST_F(RipTest, AGrabIsGivenUpOnlyWhenItStopsMakingProgress) {
  constexpr auto kGrabLimit = std::chrono::seconds(10);
  const struct {
    const char* drive;
    TrackOutcome outcome;
    bool deviceError;
  } cases[] = {
      {"pause 20", TrackOutcome::Ok, false},
      {"stall", TrackOutcome::Failed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive);
    host.rows.clear();
    host.tracks.clear();
    host.events.clear();
    host.ripList = {{"Long", "<ALL>"}};
    Machine machine({audioCd("long", 1, false, 10000)});
    host.onEvent = nullptr;
    driveBecomes(machine, c.drive);
    rip(machine, {.grab = kGrabLimit, .settle = std::chrono::seconds(30)});
    ASSERT_EQ(host.tracks.size(), 1u);
    EXPECT_EQ(host.tracks[0].outcome, c.outcome) << host.events.join(u'\n').toStdString();
    EXPECT_EQ(host.hasEvent("Task interrupted by device error."), c.deviceError);
  }
}

// A drive that hangs ends the rip within the limits whatever it does: after Stop the track is
// waited for only within the bound after Stop (an event line says the task stops after it); a
// drive that ignores the stop too has its grab abandoned once the settle limit runs out, or,
// once Stop was pressed, within that bound, however long the settle limit: Stop pressed while
// a grab given up without it waits to end cuts that wait short too. The event list says that
// the drive did not answer and the track was given up, Stop or not. A stalled drive answers
// the stop: it gets the program's own bound, so that a busy machine's slowness in ending its
// grab is not taken for a drive that ignores the stop.
TEST_F(RipTest, AHungDriveEndsTheRipWithinItsLimits) {
  enum class Stop { None, AtTheGrab, WhileTheGivenUpGrabEnds };
  const struct {
    const char* name;
    const char* drive;
    Stop stop;
    const char* end;
  } cases[] = {
      {"stall, Stop", "stall", Stop::AtTheGrab, "Task stop by user."},
      {"hang", "hang", Stop::None, "Task interrupted by device error."},
      {"hang, Stop", "hang", Stop::AtTheGrab, "Task stop by user."},
      {"hang, Stop after the grab was given up", "hang", Stop::WhileTheGivenUpGrabEnds,
       "Task stop by user."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.rows.clear();
    host.tracks.clear();
    host.events.clear();
    state.gCancel = false;
    host.ripList = {{"Hung", "<ALL>"}, {"Next", "<ALL>"}};
    Machine machine({audioCd("hung", 2), audioCd("next", 1)});
    QTimer laterStop;  // long after the grab limit, well within the settle limit
    laterStop.setSingleShot(true);
    QObject::connect(&laterStop, &QTimer::timeout, [&] { state.gCancel = true; });
    host.onEvent = [&](const QString& line) {
      if (!line.startsWith("Start ripping")) return;
      if (c.stop == Stop::AtTheGrab) state.gCancel = true;
      if (c.stop == Stop::WhileTheGivenUpGrabEnds) laterStop.start(1000);
    };
    driveBecomes(machine, c.drive);
    const fs::path declaration = machine.loader().driveNode().string() + ".unreadable";
    {
      const audiolib::test::LetGoAfter drive(std::chrono::seconds(20),
                                             [&] { fs::remove(declaration); });
      const auto shortLimit = std::chrono::milliseconds(300);
      const bool answersStop = std::string_view(c.drive) == "stall";
      rip(machine, {.grab = c.stop == Stop::AtTheGrab ? RipLimits{}.grab : shortLimit,
                    .grabAfterStop = answersStop ? RipLimits{}.grabAfterStop : shortLimit,
                    .settle = c.stop == Stop::WhileTheGivenUpGrabEnds ? RipLimits{}.settle
                                                                       : shortLimit});
      ASSERT_FALSE(drive.fired()) << "the task waited for the drive that ignores the stop";
    }
    // Lets an abandoned grab end.
    fs::remove(declaration);
    ASSERT_EQ(host.tracks.size(), 2u);
    EXPECT_EQ(host.tracks[0].outcome, TrackOutcome::Failed);
    EXPECT_FALSE(host.tracks[1].started);
    EXPECT_EQ(host.hasEvent("The task stops after the current track."), c.stop != Stop::None);
    EXPECT_TRUE(host.hasEvent("The drive did not answer: the track was given up."))
        << host.events.join(u'\n').toStdString();
    EXPECT_TRUE(host.hasEvent(c.end)) << host.events.join(u'\n').toStdString();
    EXPECT_EQ(machine.loader().tankCount(), 1u);
  }
}

// After Stop a drive that hangs and ignores the stop keeps the user waiting no longer than the
// bound after Stop in all: the wait for a sign of life and the wait for the stopped grab to end
// share it rather than each taking it whole.
TEST_F(RipTest, AfterStopAHungDriveKeepsTheUserWithinTheOneBound) {
  constexpr auto kAfterStop = std::chrono::seconds(8);
  host.ripList = {{"Hung", "<ALL>"}};
  Machine machine({audioCd("hung", 1)});
  const fs::path declaration = machine.loader().driveNode().string() + ".unreadable";
  // Half as long again as the bound: a rip that waits the bound twice over runs into it.
  std::optional<audiolib::test::LetGoAfter> drive;
  host.onEvent = [&](const QString& line) {
    if (!line.startsWith("Start ripping")) return;
    state.gCancel = true;
    drive.emplace(kAfterStop * 3 / 2, [&] { fs::remove(declaration); });
  };
  driveBecomes(machine, "hang");
  rip(machine, {.grabAfterStop = kAfterStop});
  ASSERT_TRUE(drive.has_value()) << host.events.join(u'\n').toStdString();
  EXPECT_FALSE(drive->fired()) << "the rip waited past its bound after Stop";
  drive.reset();
  // Lets the abandoned grab end.
  fs::remove(declaration);
  ASSERT_EQ(host.tracks.size(), 1u);
  EXPECT_EQ(host.tracks[0].outcome, TrackOutcome::Failed);
  EXPECT_TRUE(host.hasEvent("The drive did not answer: the track was given up."))
      << host.events.join(u'\n').toStdString();
  EXPECT_TRUE(host.hasEvent("Task stop by user.")) << host.events.join(u'\n').toStdString();
}

// Ripping again keeps the earlier file until the new one is whole: a grab that fails leaves
// it as it was, one that succeeds replaces it; no file of ours is left behind.
TEST_F(RipTest, ARipAgainReplacesTheEarlierFileOnlyWithAWholeOne) {
  const struct {
    const char* drive;  // declared unreadable sectors
    TrackOutcome outcome;
    bool replaced;
  } cases[] = {
      {"10\n", TrackOutcome::Failed, false},
      {"", TrackOutcome::Ok, true},
  };
  const QString earlier = QDir(out_.path()).filePath("Again-Track1.wav");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive);
    host.tracks.clear();
    audiolib::test::writeBytes(earlier.toStdString(), "the earlier rip");
    host.rip.retryCount = 0;
    host.rip.errorAction = 0;  // STOP
    host.ripList = {{"Again", "1"}};
    Machine machine({audioCd("again", 1)});
    host.onEvent = nullptr;
    if (*c.drive) driveBecomes(machine, c.drive);
    rip(machine);
    ASSERT_EQ(host.tracks.size(), 1u);
    EXPECT_EQ(host.tracks[0].outcome, c.outcome);
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll() == "the earlier rip", !c.replaced);
    if (c.replaced) {
      EXPECT_EQ(probe("Again-Track1.wav").codec, "pcm_s16le");
    }
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Again-Track1.wav"});
  }
}

// Ripping again over a drive that stops making progress part-way through the track keeps the
// earlier file's bytes, whether the drive answers the stop (the grab ends and takes its part
// file with it) or ignores it (the grab is abandoned, its part file still there: megabytes of
// it when the drive hangs well into a long track).
TEST_F(RipTest, ARipAgainOverADriveThatStopsPartWayKeepsTheEarlierFile) {
  const QString earlier = QDir(out_.path()).filePath("Again-Track1.wav");
  const struct {
    const char* drive;
    int trackMs;
  } cases[] = {{"stall 100", 2000}, {"hang 100", 2000}, {"hang 2000", 40000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive);
    host.tracks.clear();
    audiolib::test::writeBytes(earlier.toStdString(), "the earlier rip");
    host.ripList = {{"Again", "1"}};
    Machine machine({audioCd("again", 1, false, c.trackMs)});
    host.onEvent = nullptr;
    driveBecomes(machine, c.drive);
    const fs::path declaration = machine.loader().driveNode().string() + ".unreadable";
    {
      const audiolib::test::LetGoAfter letGo(std::chrono::seconds(20),
                                             [&] { fs::remove(declaration); });
      rip(machine, {.grab = std::chrono::seconds(1), .settle = std::chrono::milliseconds(300)});
      ASSERT_FALSE(letGo.fired()) << "the task waited for the drive that ignores the stop";
    }
    fs::remove(declaration);
    ASSERT_EQ(host.tracks.size(), 1u);
    EXPECT_EQ(host.tracks[0].outcome, TrackOutcome::Failed);
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "the earlier rip");
    EXPECT_TRUE(audiolib::test::pumpUntil([&] {
      return QDir(out_.path()).entryList(QDir::Files | QDir::Hidden) ==
             QStringList{"Again-Track1.wav"};
    })) << "no part file is left: "
        << QDir(out_.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
  }
}

// A disc that yields no file: the grabber cannot be set up for the options, or no track can
// be read.
TEST_F(RipTest, ADiscWithoutARippedTrackFails) {
  const struct {
    const char* name;
    int mp3SampleRate;
    const char* drive;  // declared unreadable sectors
    const char* row;
  } cases[] = {
      {"no set-up", -1, "", "Error|Unable to execute ripping function."},
      {"nothing read", 0, "0\n10\n80\n", "Failed|None ripped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.rows.clear();
    host.tracks.clear();
    host.rip.format = 1;
    host.rip.mp3SampleRate = c.mp3SampleRate;
    host.rip.retryCount = 0;
    host.rip.errorAction = 0;
    host.ripList = {{"Bad", "<ALL>"}};
    Machine machine({audioCd("bad", 2)});
    host.onEvent = nullptr;
    if (*c.drive) driveBecomes(machine, c.drive);
    rip(machine);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult] + '|' + host.rows[0][TaskResultRow::Note],
              QLatin1String(c.row));
  }
}

/// Sets the time `path` was last written to an hour ago.
void writtenAnHourAgo(const QString& path) {
  timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW),
            0)
      << path.toStdString();
}

// A rip removes from its folder the part files that rips killed on the way left there: names
// of exactly the form ".mirabant-rip-<process id>-<number>.<extension>" whose process is gone,
// or whose id now belongs to a process that started after the file was last written (the id
// was given again, here to a process of another program). The part file of a process that
// runs and every name that merely looks alike (one with a line feed after it among them) stay.
TEST_F(RipTest, ARipRemovesThePartFilesThatEndedRipsLeft) {
  QProcess ended;
  ended.start(QStringLiteral("true"), {});
  ASSERT_TRUE(ended.waitForStarted());
  const QString gone = QString::number(ended.processId());
  ASSERT_TRUE(ended.waitForFinished());
  QProcess running;
  running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
  ASSERT_TRUE(running.waitForStarted());
  const QString live = QString::number(running.processId());
  const QString own = QString::number(QCoreApplication::applicationPid());
  const auto part = [](const QString& pid, const char* rest) {
    return ".mirabant-rip-" + pid + QLatin1String(rest);
  };
  const struct {
    QString name;
    bool writtenAnHourAgo;
    bool stays;
  } cases[] = {
      {part(gone, "-1.wav"), true, false},
      {part(gone, "-12.mp3"), false, false},
      {part(gone, "-3.wma"), true, false},
      {part(gone, "-4.ogg"), true, false},
      {part(live, "-1.wav"), false, true},
      {part(live, "-2.wav"), true, false},
      {part(own, "-999.wav"), false, true},
      {"mirabant-rip-" + gone + "-5.wav", true, true},
      {part(gone, "-6.wav.bak"), true, true},
      {part(gone, "-30.wav\n"), true, true},
      {part(gone, ".wav"), true, true},
      {part(gone, "-7"), true, true},
      {part(gone, "-8.flac"), true, true},
      {part(gone, "-9.WAV"), true, true},
      {part(gone, "-010.wav"), true, true},
      {part(gone, "-1-2.wav"), true, true},
      {part(gone, "-x.wav"), true, true},
      {part("0" + gone, "-1.wav"), true, true},
      {part("+" + gone, "-1.wav"), true, true},
      {part("-" + gone, "-1.wav"), true, true},
      {part("99999999999", "-1.wav"), true, true},
      {".Mirabant-rip-" + gone + "-1.wav", true, true},
      {"Tidy-Track2.wav", true, true},
  };
  const QDir folder(out_.path());
  for (const auto& c : cases) {
    audiolib::test::writeBytes(folder.filePath(c.name).toStdString(), "part");
    if (c.writtenAnHourAgo) writtenAnHourAgo(folder.filePath(c.name));
  }
  // Neither a folder nor a link of the form is a part file of ours.
  const QString folderPart = part(gone, "-20.wav");
  ASSERT_TRUE(folder.mkdir(folderPart));
  writtenAnHourAgo(folder.filePath(folderPart));
  const QString target = QDir(images_.path()).filePath("elsewhere.wav");
  audiolib::test::writeBytes(target.toStdString(), "not ours");
  const QString linkPart = part(gone, "-21.wav");
  ASSERT_TRUE(QFile::link(target, folder.filePath(linkPart)));
  writtenAnHourAgo(folder.filePath(linkPart));

  host.ripList = {{"Tidy", "1"}};
  Machine machine({audioCd("tidy", 1)});
  rip(machine);
  running.kill();
  running.waitForFinished();

  ASSERT_EQ(host.tracks.size(), 1u);
  EXPECT_EQ(host.tracks[0].outcome, TrackOutcome::Ok);
  for (const auto& c : cases)
    EXPECT_EQ(QFileInfo::exists(folder.filePath(c.name)), c.stays) << c.name.toStdString();
  EXPECT_TRUE(QFileInfo(folder.filePath(folderPart)).isDir());
  EXPECT_TRUE(QFileInfo(folder.filePath(linkPart)).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(RipTest, StopWhileADiscIsLoadedRipsNothingAndEjectsIt) {
  host.ripList = {{"Live", "<ALL>"}, {"Next", "<ALL>"}};
  Machine machine({audioCd("live", 2), audioCd("next", 1)});
  host.onEvent = [&](const QString& line) {
    if (line == "Load disc #1") state.gCancel = true;
  };
  rip(machine);
  EXPECT_TRUE(host.tracks.empty());
  EXPECT_TRUE(QDir(out_.path()).isEmpty()) << "no folder and no file for a stopped disc";
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Stop");
  EXPECT_EQ(host.rows[0][TaskResultRow::Note], "Stop by user.");
  EXPECT_EQ(machine.loader().tubDiscs(), std::vector<std::string>{"live"});
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.last(), "Task stop by user.");
  EXPECT_FALSE(state.gPlayChime);
}

// A track judged by the grabber's report and by its file: data despite used-up retries is
// "Error", no data is "Failed", retries left over leave it "OK".
TEST_F(RipTest, UnreadableSectorsJudgeTheTrackByItsFile) {
  struct Case {
    const char* failingReads;  // "" for every read
    int retries;
    int action;  // 0 STOP, 1 SILENCE
    TrackOutcome outcome;
    const char* note;
  };
  const Case cases[] = {
      {"", 2, 1, TrackOutcome::Partial, "Partial ripped: 1/2 track(s), Error: 1 track(s)"},
      {"", 2, 0, TrackOutcome::Failed, "Partial ripped: 1/2 track(s)"},
      {"1", 3, 0, TrackOutcome::Ok, "Complete ripped: 2 track(s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failingReads + std::to_string(c.retries) + std::to_string(c.action));
    host.rows.clear();
    host.tracks.clear();
    host.rip.retryCount = c.retries;
    host.rip.errorAction = c.action;
    host.ripList = {{"Scratched", "1|2"}};
    QDir(out_.path()).removeRecursively();  // a failed track keeps the file of the case before
    QDir().mkpath(out_.path());
    Machine machine({audioCd("scratched", 2)});
    const fs::path faults = machine.loader().driveNode().string() + ".unreadable";
    host.onEvent = [&](const QString& line) {
      if (line == "Read disc...")
        audiolib::test::writeBytes(faults, std::string("10 ") + c.failingReads + "\n");
    };
    rip(machine);
    ASSERT_EQ(host.tracks.size(), 2u);
    EXPECT_EQ(host.tracks[0].outcome, c.outcome);
    EXPECT_EQ(host.tracks[1].outcome, TrackOutcome::Ok);
    EXPECT_EQ(probe("Scratched-Track1.wav").codec.empty(), c.outcome == TrackOutcome::Failed);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Success");
    EXPECT_EQ(host.rows[0][TaskResultRow::Note], QLatin1String(c.note));
  }
}

TEST(GrabberSetupTest, ThePagesOptionsBecomeTheOutputFormat) {
  RipOptions options;
  options.format = 1;
  options.mp3Channel = 0;
  auto setup = doSetupGrabber(options);
  ASSERT_TRUE(setup && setup->format);
  const auto& mp3 = std::get<audiolib::Mp3Settings>(*setup->format);
  EXPECT_EQ(mp3.channels, 1);
  EXPECT_EQ(mp3.sampleRate, 44100);
  EXPECT_EQ(mp3.bitrateKbps, 128);
  EXPECT_EQ(setup->extension, "mp3");

  // Each format takes its own bitrate slider.
  options.mp3Bitrate = 2;
  options.oggBitrate = 14;
  setup = doSetupGrabber(options);
  ASSERT_TRUE(setup && setup->format);
  EXPECT_EQ(std::get<audiolib::Mp3Settings>(*setup->format).bitrateKbps, 24);
  options.format = 3;
  setup = doSetupGrabber(options);
  ASSERT_TRUE(setup && setup->format);
  EXPECT_EQ(std::get<audiolib::VorbisSettings>(*setup->format).bitrateKbps, 320);

  options.format = 3;
  options.oggByQuality = true;
  options.oggQuality = 5;
  options.oggBitrate = 0;
  setup = doSetupGrabber(options);
  ASSERT_TRUE(setup && setup->format);
  EXPECT_EQ(std::get<audiolib::VorbisSettings>(*setup->format).quality100, 500);

  options.format = 1;
  options.mp3SampleRate = -1;
  EXPECT_FALSE(doSetupGrabber(options).has_value()) << "no sample rate chosen";
  options.format = -1;
  setup = doSetupGrabber(options);
  ASSERT_TRUE(setup.has_value());
  EXPECT_FALSE(setup->format.has_value());
}

}  // namespace
}  // namespace audio::testing
