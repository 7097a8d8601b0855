// Burn Audio CD on the simulated loader, in real time, with a scripted writer back end: the
// order of titles and copies, the checks of each disc, the writer's outcomes, Stop, and a
// writer that never ends.
#include "audio/tasks/burn_audio_cd.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "audio/tasks/tests/engine_fixture.h"
#include "audio/tasks/tests/silent_wav.h"
#include "audiolib/audio_cd_writer.h"
#include "audiolib/tests/let_go.h"
#include "framework/tasks/result_row.h"
#include "platform/medium_declaration.h"

namespace audio::testing {
namespace {

using audiolib::WriteJob;
using audiolib::WriteReport;
using audiolib::WriteResult;
using framework::tasks::TaskResultRow;
using platform::DiscState;

// Plays burn tasks on a simulated loader and checks the result rows, the event lines and where the
// discs end up. A test sets options and titles on `host`, hooks callbacks that act at a chosen
// event line, fills a Machine with discs and calls burn(). Each writer that burn() hands to the
// engine has a ScriptedBackend, which takes the next Outcome from the fixture's one WriteScript,
// so outcomes are queued before the burn starts. A write runs beside the engine, not on its
// thread, which is why the script's flags are atomic and its lists sit behind a lock.
constexpr int kDvdR = 0x11;

/// What one write does: written, failed with a writer error code, held until aborted, held
/// whatever is asked until the test lets it go (a drive that ignores the abort), or written
/// through the closing reports `closing` (the first one, then the rest once the test saw the
/// first).
struct Outcome {
  enum Kind { Written, Failed, Held, Deaf, Closes } kind = Written;
  int errorCode = 0;
  // Must hold at least one percentage when the kind is Closes, because closeDisc reads its front
  // without a check; the other kinds do not use it.
  std::vector<int> closing = {};
};

/// Shared by the back ends of every writer of one test: the outcomes to play, in order
/// (written when none is left), and the jobs they were given.
struct WriteScript {
  // Guards `outcomes` and `jobs` while a write takes its turn. The tests fill and read both
  // without it, which holds only because they do so before or after the burn.
  std::mutex lock;
  std::deque<Outcome> outcomes;
  std::vector<WriteJob> jobs;
  std::atomic<bool> firstClosingSeen{false};   // set by the test when the engine saw it
  // Called on the writing thread while the task runs, so whatever it captures must live until the
  // burn has returned. When it is empty, closeDisc does not wait for the arm.
  std::function<bool()> armIsDown;             // asked between the closing reports
  std::atomic<bool> armDownWhileClosing{false};
  std::atomic<bool> deafReleased{false};       // set by the test: a deaf write may return
  // Set by the deaf write as it is about to return; releaseDeafWrite waits for it, since the write
  // still uses the script until then.
  std::atomic<bool> deafReturned{false};

  /// Lets a deaf write return and waits for it (bounded), before the script goes.
  void releaseDeafWrite() {
    deafReleased = true;
    // 5000 rounds of at least 1 ms: a write that never comes back costs some five seconds here
    // instead of hanging the test run.
    for (int round = 0; round < 5000 && !deafReturned; ++round)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

class ScriptedBackend final : public audiolib::WriteBackend {
 public:
  explicit ScriptedBackend(WriteScript& script) : script_(script) {}

  // Hands the wanted factor back unchanged, so the speed in the event line is the one the page
  // chose: 8 stays 8.
  int speedFor(const std::filesystem::path&, int factor) override { return factor; }

  // Records the job and takes one outcome, reports 50 % of the first track as being written, then
  // acts out the outcome. An empty queue leaves the default outcome, a written disc, so tests
  // queue only the writes that should go differently.
  WriteResult write(const WriteJob& job, audiolib::WriteSink& sink) override {
    Outcome outcome;
    {
      // The lock ends with this block, before the outcome is played: a held or deaf write may last
      // long and must not keep the script locked meanwhile.
      const std::lock_guard<std::mutex> hold(script_.lock);
      script_.jobs.push_back(job);
      if (!script_.outcomes.empty()) {
        outcome = script_.outcomes.front();
        script_.outcomes.pop_front();
      }
    }
    sink.report({audiolib::kWriterWriting, audiolib::kPhaseWriting, job.tracks.front(), 0, 50});
    switch (outcome.kind) {
      case Outcome::Failed:
        sink.error(outcome.errorCode, QStringLiteral("scripted %1").arg(outcome.errorCode));
        return WriteResult::Failed;
      // Ends only when the engine asks for the abort, so neither a Stop nor a time limit can be
      // mistaken for a write that finished by itself.
      case Outcome::Held:
        while (!sink.abortRequested()) std::this_thread::yield();
        return WriteResult::Aborted;
      // Does not look at abortRequested at all. Only the test, through `deafReleased`, can end
      // this write, so the engine has to go on without it.
      case Outcome::Deaf:
        while (!script_.deafReleased) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        script_.deafReturned = true;
        return WriteResult::Aborted;
      // Returns here and not through the common end below, because closeDisc has already sent the
      // closing reports, the last of them included.
      case Outcome::Closes: closeDisc(outcome.closing, sink); return WriteResult::Written;
      case Outcome::Written: break;
    }
    sink.report({audiolib::kWriterClosing, audiolib::kPhaseAnalysing, {}, 0, 100});
    return WriteResult::Written;
  }

 private:
  // Sends the first percentage, waits until the test has seen it and the arm is down, notes the
  // arm's state, then sends the rest. With {40, 100} the arm is sampled between 40 and 100; with
  // {100} nothing is left to send after the waits.
  void closeDisc(const std::vector<int>& percents, audiolib::WriteSink& sink) {
    sink.report({audiolib::kWriterClosing, audiolib::kPhaseWriting, {}, 0, percents.front()});
    // The engine answers the first report on its own thread: wait for it (bounded), and for
    // the arm it lowers there, before the rest.
    for (int round = 0; round < 5000 && !script_.firstClosingSeen; ++round)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int round = 0; round < 5000 && script_.armIsDown && !script_.armIsDown(); ++round)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked afresh after the wait, since the loop above also ends when its rounds run out; the
    // flag is then false and the test that checks it fails.
    script_.armDownWhileClosing = script_.armIsDown && script_.armIsDown();
    for (std::size_t i = 1; i < percents.size(); ++i)
      sink.report({audiolib::kWriterClosing, audiolib::kPhaseWriting, {}, 0, percents[i]});
  }

  WriteScript& script_;
};

// The fixture of the burn tests: three short track files, the script that the back ends share, and
// helpers that turn rows and jobs into lists that are easy to compare. The script is a member, so
// it outlives the burn() call and an abandoned write can still use it.
class BurnTest : public EngineTest {
 protected:
  BurnTest() {
    // Each file lasts 1000 ms. A test that needs another length, or a file that is not there,
    // brings its own name.
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
      WriteSilentWav(dir_.filePath(QLatin1String(name)), 1000);
    host.start.playChime = true;
    host.burn.copies = 1;
  }
  // Only builds the path in the test's folder; the file need not exist, which the tests of missing
  // tracks rely on.
  QString track(const char* name) const { return dir_.filePath(QLatin1String(name)); }
  /// Titles named after their single track file.
  void titles(std::initializer_list<const char*> names) {
    for (const char* name : names)
      host.titles.append({QLatin1String(name), "5*" + track(name) + "|"});
    // Uses the copies as they stand now, so `host.burn.copies` must be set before titles() is
    // called: 3 titles and 2 copies give 6 discs. Titles are appended, so a test that loops over
    // cases clears the list first.
    host.burn.totalDiscs = static_cast<std::int16_t>(host.titles.size() * host.burn.copies);
  }
  static sim::Disc blank(const std::string& name, int profile = kCdR) {
    return {name, profile, DiscState::Blank, {}};
  }
  // Makes the machine's loader the chosen one, then runs the task to its end. The factory builds a
  // new writer and back end at each call, all playing from the one script, so the outcomes follow
  // the order of the writes across discs.
  void burn(Machine& machine, const BurnLimits& limits = {}) {
    host.loader = machine.selected();
    doBurnAudioCD(
        host, [this] { return std::make_unique<audiolib::AudioCdWriter>(
                           std::make_unique<ScriptedBackend>(script)); },
        limits);
  }
  // One string for each row, as "disc number|CD title|result|note". Tests compare only the start
  // of a success row, since its note holds the elapsed time.
  QStringList results() const {
    QStringList rows;
    for (const TaskResultRow& row : host.rows)
      rows << row[TaskResultRow::DiscNumber] + '|' + row[TaskResultRow::CdTitle] + '|' +
                  row[TaskResultRow::TaskResult] + '|' + row[TaskResultRow::Note];
    return rows;
  }
  // Names only the first track of each job, which is enough for titles of a single file. A disc
  // refused before the write leaves no job and so no entry.
  QStringList writtenTracks() {
    QStringList tracks;
    for (const WriteJob& job : script.jobs) tracks << QFileInfo(job.tracks.front()).fileName();
    return tracks;
  }

  QTemporaryDir dir_;
  WriteScript script;
};

// Two copies of three titles use six discs: the whole list is written once and then again, not
// each title twice in a row. The seventh disc must still be in the tank, which shows that the
// engine stops at the count.
TEST_F(BurnTest, EveryCopyWritesEveryTitleInOrder) {
  host.burn.copies = 2;
  titles({"a.wav", "b.wav", "c.wav"});
  Machine machine({blank("1"), blank("2"), blank("3"), blank("4"), blank("5"), blank("6"),
                   blank("spare")});
  burn(machine);

  EXPECT_EQ(writtenTracks(), (QStringList{"a.wav", "b.wav", "c.wav", "a.wav", "b.wav", "c.wav"}));
  const QStringList rows = results();
  ASSERT_EQ(rows.size(), 6);
  EXPECT_TRUE(rows[0].startsWith("1|a.wav|Success|Time elapsed: ")) << rows[0].toStdString();
  EXPECT_TRUE(rows[5].startsWith("6|c.wav|Success|")) << rows[5].toStdString();
  for (const TaskResultRow& row : host.rows) EXPECT_EQ(row[TaskResultRow::TaskType], "Burn Audio CD");
  EXPECT_TRUE(host.hasEvent("Load disc #6"));
  EXPECT_TRUE(host.hasEvent("Burn CD Title: b.wav"));
  EXPECT_EQ(machine.loader().tubDiscs().size(), 6u);
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Disc ejected.", "Task complete.", "6 disc(s) completed."}));
  EXPECT_TRUE(state.gPlayChime);
}

// Discs and titles pair up by position: the second disc is a good blank but its title's file is
// missing, the third is no CD, the fourth already holds data. All three go to the reject place
// with "*" as their number, and a title whose disc was refused is not tried again on the next one.
TEST_F(BurnTest, DiscsThatCannotTakeTheirTitleArePutAsideAndTheNextTitleFollows) {
  host.start.separateBadDisc = true;
  titles({"a.wav", "missing.wav", "b.wav", "c.wav"});
  host.titles[1].tracks = "7*" + track("missing.wav") + "|";
  Machine machine({blank("good"), blank("no-files"), blank("dvd", kDvdR),
                   {"used", kCdR, DiscState::Appendable, track("a.wav").toStdString()}});
  burn(machine);

  const QStringList rows = results();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows[0].startsWith("1|a.wav|Success|")) << rows[0].toStdString();
  EXPECT_EQ(rows[1], "*|missing.wav|Error|File read error.");
  EXPECT_EQ(rows[2], "*|b.wav|Error|Disc not CD-R or CD-RW.");
  EXPECT_EQ(rows[3], "*|c.wav|Error|Disc not empty.");
  EXPECT_TRUE(host.hasEvent("Remove disc #2 ..."));
  EXPECT_EQ(writtenTracks(), QStringList{"a.wav"});
  EXPECT_EQ(machine.loader().rejectDiscs(), (std::vector<std::string>{"no-files", "dvd", "used"}));
  // The closing counts keep the causes apart: the missing file is the one failed disc, while the
  // DVD and the used CD are the two type errors.
  EXPECT_EQ(host.events.mid(host.events.size() - 4),
            (QStringList{"Task complete.", "1 disc(s) completed.", "1 disc(s) failed.",
                         "2 disc(s) type error."}));
}

TEST_F(BurnTest, TheTitleGoesToTheChosenLoadersBurnerNotTheFirstDrive) {
  titles({"a.wav"});
  Machine machine({blank("disc")}, true);
  // Makes sure that the chosen loader really sits on another drive than the first; without that
  // the comparison of the drive nodes would prove nothing.
  ASSERT_EQ(machine.loader().driveLetter(), 'E');
  burn(machine);
  ASSERT_EQ(script.jobs.size(), 1u);
  EXPECT_EQ(script.jobs[0].driveNode, machine.loader().driveNode());
}

TEST_F(BurnTest, ABurnerTheWriterCannotFindFailsItsDisc) {
  titles({"a.wav", "b.wav"});
  Machine machine({blank("first"), blank("second")});
  // The drive node lies two levels below the root of the simulated machine, so taking the parent
  // twice gives the root under which the sys entry is removed.
  const std::filesystem::path root = machine.loader().driveNode().parent_path().parent_path();
  host.onEvent = [&](const QString& line) {
    // The burner drops off the bus once its disc is in.
    if (line.startsWith("Burn CD Title:")) std::filesystem::remove_all(root / "sys/class/block/sr0");
  };
  burn(machine);
  // Only the first row is judged, after making sure there is one. The empty job list shows that
  // the failure comes before the back end is asked to write.
  ASSERT_FALSE(results().isEmpty());
  EXPECT_EQ(results()[0], "1|a.wav|Failed|Unable to execute record function.");
  EXPECT_TRUE(script.jobs.empty());
}

// The back end returns the factor it is given, so the number after "Write speed:" is the chosen
// one. For 8 the rate is 8 * 1380 = 11,040, grouped as the system's locale does it; for 0 the
// number is left out and the rate is 0.
TEST_F(BurnTest, TheWriteSpeedLineShowsTheSpeedTheDriveTakes) {
  const struct {
    std::int16_t chosen;  // 0: the fastest
    QString line;
  } cases[] = {
      {0, QStringLiteral("Write speed: x (0 KB/s)")},
      {8, QStringLiteral("Write speed: 8x (") + QLocale::system().toString(8 * 1380) +
              QStringLiteral(" KB/s)")},
  };
  for (const auto& c : cases) {
    host.events.clear();
    host.titles.clear();
    titles({"a.wav"});
    host.burn.writeSpeed = c.chosen;
    Machine machine({blank("disc")});
    burn(machine);
    EXPECT_TRUE(host.hasEvent(c.line)) << host.events.join(u'\n').toStdString();
  }
}

// An empty tank is an error only when no disc was done. With no disc at all there is no row and no
// chime; with one disc for two titles the first title is burned and the task counts as complete.
TEST_F(BurnTest, ATankThatRunsEmptyEndsTheTask) {
  titles({"a.wav", "b.wav"});
  {
    Machine empty({});
    burn(empty);
    EXPECT_TRUE(host.rows.empty());
    EXPECT_EQ(host.events.last(), "Error: Disc input tank empty!");
    EXPECT_FALSE(state.gPlayChime);
  }
  host.events.clear();
  Machine one({blank("only")});
  burn(one);
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Task complete.", "1 disc(s) completed."}));
}

// Five writes fail, each with its own code, and the sixth title finds the queue empty and is
// written, so one bad disc does not end the task. A code without a sentence of its own is shown as
// a number, as -999 is.
TEST_F(BurnTest, AWriterErrorFailsTheDiscWithASentenceAndEjectsIt) {
  const struct {
    int code;
    const char* note;
  } cases[] = {
      {audiolib::kWriterMediumRefused, "Write error: No blank recordable CD in the drive."},
      {audiolib::kWriterNoRoom, "Write error: The tracks do not fit on this disc."},
      {audiolib::kWriterDriveFailed, "Write error: The drive could not be used."},
      {audiolib::kWriterWriteFailed, "Write error: The drive failed while writing the disc."},
      {-999, "Write error: #-999"},
  };
  titles({"a.wav", "b.wav", "c.wav", "a.wav", "b.wav", "c.wav"});
  std::vector<sim::Disc> discs;
  for (const auto& c : cases) {
    script.outcomes.push_back({Outcome::Failed, c.code});
    discs.push_back(blank(std::to_string(-c.code)));
  }
  discs.push_back(blank("next"));
  Machine machine(discs);
  burn(machine);
  const QStringList rows = results();
  ASSERT_EQ(rows.size(), 6);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(rows[static_cast<int>(i)].endsWith(QStringLiteral("|Failed|") +
                                                   QLatin1String(cases[i].note)))
        << rows[static_cast<int>(i)].toStdString();
  EXPECT_TRUE(rows[5].startsWith("6|c.wav|Success|"));
  for (const auto& c : cases)
    EXPECT_TRUE(host.hasEvent(QStringLiteral("scripted %1").arg(c.code)))
        << "the writer's own words say what it refused: " << c.code;
  EXPECT_EQ(host.events.count("Disc ejected."), 6) << "each failed disc is ejected at once";
  EXPECT_EQ(machine.loader().tubDiscs().size(), 6u);
}

// A second is 75 sectors and a part of one counts as whole. 4,795,974 ms make 359,698.05, so
// 359,699 sectors, and with the pause 359,849: refused. One millisecond less makes 359,698 and
// 359,848: burned. The 80 minutes need 360,150 sectors, the 79 minutes 355,650.
TEST_F(BurnTest, ATitleLongerThanTheDiscTakesIsRefusedBeforeAnythingIsWritten) {
  const struct {
    const char* name;
    int milliseconds;
    const char* result;
  } cases[] = {
      {"80min.wav", 80 * 60'000, "Failed|Write error: The tracks do not fit on this disc."},
      {"79min.wav", 79 * 60'000, "Success|"},
      // With the pause of 150 before it, 359,849 sectors and 359,848: the window's check at
      // Next lets the second through and refuses the first.
      {"one-sector-more.wav", 4'795'974, "Failed|Write error: The tracks do not fit on this disc."},
      {"largest.wav", 4'795'973, "Success|"},
  };
  for (const auto& c : cases) WriteLongSilentWav(track(c.name), c.milliseconds);
  titles({"80min.wav", "79min.wav", "one-sector-more.wav", "largest.wav"});
  Machine machine({blank("700MB"), blank("second"), blank("third"), blank("fourth")});
  burn(machine);
  const QStringList rows = results();
  ASSERT_EQ(rows.size(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(rows[i].contains(QLatin1String(cases[i].result))) << rows[i].toStdString();
  EXPECT_EQ(writtenTracks(), (QStringList{"79min.wav", "largest.wav"}))
      << "the long titles never reached the writer";
}

TEST_F(BurnTest, ATitleThatExactlyFillsTheFreeSpaceIsBurned) {
  WriteSilentWav(track("ten.wav"), 10'000);  // 750 sectors, and the pause of 150 before them
  const struct {
    const char* disc;
    std::int64_t freeBlocks;
    const char* result;
  } cases[] = {
      {"exactly", 900, "Success|"},
      {"one short", 899, "Failed|Write error: The tracks do not fit on this disc."},
  };
  std::vector<sim::Disc> discs;
  for (const auto& c : cases) {
    sim::Disc disc = blank(c.disc);
    // The typical medium must be filled in first: the next line writes through it, and only the
    // free space should differ from an ordinary blank disc.
    disc.medium = platform::typicalMedium(kCdR, DiscState::Blank);
    disc.medium->freeBlocks = c.freeBlocks;
    discs.push_back(disc);
  }
  titles({"ten.wav", "ten.wav"});
  Machine machine(discs);
  burn(machine);
  const QStringList rows = results();
  ASSERT_EQ(rows.size(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(rows[i].contains(QLatin1String(cases[i].result)))
        << cases[i].disc << ": " << rows[i].toStdString();
  EXPECT_EQ(writtenTracks(), QStringList{"ten.wav"});
}

// A 1000 ms file is 75 sectors but counts as 300, the four seconds a CD track must last; 10,010 ms
// are 750.75 sectors, rounded up to 751. Track-at-once adds a pause for each track, 1351 + 450 =
// 1801, the other methods a single one, 1351 + 150 = 1501. Without tracks the sum is 0, with no
// pause either.
TEST_F(BurnTest, TheSectorsOfATitleCountItsPauses) {
  WriteSilentWav(track("short.wav"), 1000);
  audiolib::AudioCdWriter writer(std::make_unique<ScriptedBackend>(script));
  EXPECT_EQ(writer.sectorsNeeded(), 0);
  ASSERT_TRUE(writer.addTrack(track("a.wav")));
  ASSERT_TRUE(writer.addTrack(track("short.wav")));
  WriteSilentWav(track("long.wav"), 10'010);
  ASSERT_TRUE(writer.addTrack(track("long.wav")));
  const struct {
    audiolib::WriteMethod method;
    std::int64_t sectors;
  } cases[] = {
      {audiolib::WriteMethod::TrackAtOnce, 300 + 300 + 751 + 3 * 150},
      {audiolib::WriteMethod::SessionAtOnce, 300 + 300 + 751 + 150},
      {audiolib::WriteMethod::DiscAtOnce, 300 + 300 + 751 + 150},
  };
  for (const auto& c : cases) {
    // The method is changed after the tracks were added, so the sum has to follow the method set
    // at the time of the call.
    writer.setWriteMethod(c.method);
    EXPECT_EQ(writer.sectorsNeeded(), c.sectors) << static_cast<int>(c.method);
  }
}

// The held write cannot finish by itself, so its row can only come from giving it up. A Stop gives
// the result "Stop", where a time limit gives "Failed", and the second disc is never taken from
// the tank.
TEST_F(BurnTest, StopAbortsTheRunningWrite) {
  titles({"a.wav", "b.wav"});
  script.outcomes = {{Outcome::Held}};
  host.onEvent = [&](const QString& line) {
    if (line.startsWith("Write speed:")) state.gCancel = true;
  };
  Machine machine({blank("first"), blank("second")});
  burn(machine);
  ASSERT_EQ(results().size(), 1);
  EXPECT_EQ(results()[0], "1|a.wav|Stop|Stop by user.");
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Task stop by user.", "1 disc(s) failed."}));
  EXPECT_FALSE(state.gPlayChime);
}

// Stop comes while the first disc is on its way in. The disc still gets its row and goes to the
// tub with the finished ones, but it must leave the drive as blank as it came.
TEST_F(BurnTest, StopWhileADiscIsLoadedWritesNothingAndEjectsIt) {
  titles({"a.wav", "b.wav"});
  host.onEvent = [&](const QString& line) {
    if (line == "Load disc #1") state.gCancel = true;
  };
  Machine machine({blank("first"), blank("second")});
  burn(machine);
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Stop");
  EXPECT_EQ(host.rows[0][TaskResultRow::Note], "Stop by user.");
  EXPECT_TRUE(script.jobs.empty()) << "nothing may be written once Stop was pressed";
  EXPECT_EQ(machine.loader().tubDiscs(), std::vector<std::string>{"first"});
  // Reads the state from the disc's own file in the tub, so the check does not rest on the job
  // list alone. value_or stands in a default declaration when the file gives none.
  EXPECT_EQ(platform::readMediumDeclaration(machine.discFile("tub", "first"))
                .value_or(platform::MediumDeclaration{})
                .state,
            DiscState::Blank);
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.last(), "Task stop by user.");
  EXPECT_FALSE(state.gPlayChime);
}

// Closing a disc cannot be stopped without spoiling it: Stop goes off at the first closing
// report, the arm goes down for the disc, and a disc whose closing reached 100 % is judged by
// the writer even when a Stop came in the same moment.
TEST_F(BurnTest, TheFirstClosingReportTurnsStopOffAndLowersTheArm) {
  const struct {
    const char* name;
    std::vector<int> closing;
    bool stopAtClosing;
  } cases[] = {
      {"closing in steps", {40, 100}, false},
      {"closing at once", {100}, false},
      {"stop at closing", {40, 100}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.rows.clear();
    script.jobs.clear();
    // The script is shared by all cases: if this stayed true from the case before, closeDisc would
    // not wait for the engine's answer to the first report.
    script.firstClosingSeen = false;
    state.gCancel = false;
    host.titles.clear();
    titles({"a.wav"});
    script.outcomes = {{Outcome::Closes, 0, c.closing}};
    Machine machine({blank("disc")});
    // Captures the machine of this round by reference. Each round puts in a new function before
    // its burn, so the old one is not called after its machine has gone.
    script.armIsDown = [&machine] {
      return machine.loader().armPosition() == sim::ArmPosition::GoodDisc;
    };
    std::vector<bool> stopStates;
    host.onStopEnabled = [&](bool enabled) {
      stopStates.push_back(enabled);
      // Stop must be set before `firstClosingSeen`: that flag lets the back end go on to 100 %,
      // and the case is about a Stop that is already there when the closing ends.
      if (!enabled && c.stopAtClosing) state.gCancel = true;
      if (!enabled) script.firstClosingSeen = true;
    };
    burn(machine);
    ASSERT_EQ(results().size(), 1);
    EXPECT_TRUE(results()[0].startsWith("1|a.wav|Success|")) << results()[0].toStdString();
    ASSERT_FALSE(stopStates.empty());
    EXPECT_FALSE(stopStates.front()) << "Stop goes off at the first closing report";
    // After a Stop the button has to stay off, so the last state is expected to be off in that
    // case and on in the others.
    EXPECT_EQ(stopStates.back(), !c.stopAtClosing) << "and on again after a good disc";
    // With a single report the disc is already at 100 % when the arm is sampled, so nothing is
    // claimed about the arm there.
    if (c.closing.size() > 1) {
      EXPECT_TRUE(script.armDownWhileClosing);
    }
    EXPECT_EQ(machine.loader().tubDiscs(), std::vector<std::string>{"disc"});
  }
}

// The write limit of 200 ms runs out, and the held write obeys the abort well within the 30
// seconds of `settle`. It still counts as a write that did not end, not as a Stop, and the device
// error ends the task before the second disc is loaded.
TEST_F(BurnTest, AWriteThatNeverEndsFailsItsDiscAndTheTask) {
  titles({"a.wav", "b.wav"});
  script.outcomes = {{Outcome::Held}};
  Machine machine({blank("stuck"), blank("untouched")});
  burn(machine, {.write = std::chrono::milliseconds(200), .settle = std::chrono::seconds(30)});
  ASSERT_EQ(results().size(), 1);
  EXPECT_EQ(results()[0], "1|a.wav|Failed|Write error: The write did not end.");
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_TRUE(host.hasEvent("Task interrupted by device error."));
}

// A writer held by a drive that ignores the abort is abandoned once the settle limit runs
// out, whether the write limit ran out or Stop was pressed: the disc fails and the task ends.
TEST_F(BurnTest, AWriterThatIgnoresTheAbortIsGivenUpWithinItsLimits) {
  const struct {
    const char* name;
    bool stop;
    const char* end;
  } cases[] = {
      {"write limit", false, "Task interrupted by device error."},
      {"stop", true, "Task stop by user."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.rows.clear();
    host.events.clear();
    host.titles.clear();
    state.gCancel = false;
    // Both flags must be cleared for each case: a `deafReleased` left true would let the next deaf
    // write return at once, and an old `deafReturned` would end the wait for it too early.
    script.deafReleased = false;
    script.deafReturned = false;
    titles({"a.wav", "b.wav"});
    script.outcomes = {{Outcome::Deaf}};
    host.onEvent = [&](const QString& line) {
      if (c.stop && line.startsWith("Write speed:")) state.gCancel = true;
    };
    Machine machine({blank("stuck"), blank("untouched")});
    {
      // A guard for the test itself: should the engine wait for the deaf write, it is let go after
      // 20 seconds, and fired() then turns the wait into a failure instead of a hang.
      const audiolib::test::LetGoAfter drive(std::chrono::seconds(20),
                                             [this] { script.deafReleased = true; });
      // In the Stop case the write limit is ten minutes, so that only Stop can start the abort; in
      // the other case 200 ms run out first. Either way the engine then waits 300 ms before it
      // abandons the write.
      burn(machine, {.write = c.stop ? std::chrono::milliseconds(std::chrono::minutes(10))
                                     : std::chrono::milliseconds(200),
                     .settle = std::chrono::milliseconds(300)});
      ASSERT_FALSE(drive.fired()) << "the task waited for the drive that ignores the abort";
    }
    // The abandoned write still runs and uses the script, so it has to be back before the next
    // case resets the flags or the fixture goes.
    script.releaseDeafWrite();
    ASSERT_EQ(results().size(), 1);
    EXPECT_EQ(results()[0], "1|a.wav|Failed|Write error: The write did not end.");
    EXPECT_EQ(machine.loader().tankCount(), 1u);
    EXPECT_TRUE(host.hasEvent(c.end));
  }
}

// A track file that is gone when its disc comes (moved, its stick unplugged) fails the disc
// and is named; the disc is never written short of it.
TEST_F(BurnTest, ATrackFileGoneDuringTheRunFailsItsDiscAndIsNamed) {
  titles({"a.wav", "b.wav"});
  // The second title starts with a file that is still there, so a check of the first track alone
  // would let the disc through and burn it one track short.
  host.titles[1] = {"ab", "5*" + track("a.wav") + "|5*" + track("b.wav") + "|"};
  host.onEvent = [&](const QString& line) {
    if (line == "Load disc #2") QFile::remove(track("b.wav"));
  };
  Machine machine({blank("first"), blank("second")});
  burn(machine);
  const QStringList rows = results();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[0].startsWith("1|a.wav|Success|")) << rows[0].toStdString();
  // The row keeps the number 2, since bad discs are not put aside here; with that option on, the
  // same error shows "*".
  EXPECT_EQ(rows[1], "2|ab|Error|File read error.");
  EXPECT_TRUE(host.hasEvent("The audio file: " + track("b.wav") + " could not be read."))
      << host.events.join(u'\n').toStdString();
  EXPECT_EQ(writtenTracks(), QStringList{"a.wav"});
}


// A track file that becomes a named pipe while the task runs fails its own disc, with its name
// in the event list, and the next title is burned: whether the disc's check meets the pipe or
// the writer does, when the file was swapped after the check. Nothing waits on the pipe.
TEST_F(BurnTest, ATrackSwappedForAPipeFailsItsDiscWithoutWaitingOnIt) {
  const struct {
    const char* swappedAt;  // the event line of the second disc
    const char* row;
    QString line;
  } cases[] = {
      {"Load disc #2", "2|b.wav|Error|File read error.",
       "The audio file: " + track("b.wav") + " could not be read."},
      {"Start burning Audio CD...", "2|b.wav|Failed|Write error: An audio file could not be read.",
       "The file " + track("b.wav") + " is not audio that can be read."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.swappedAt);
    host.rows.clear();
    host.events.clear();
    host.titles.clear();
    // The case before leaves a pipe under this name. It has to go first, because opening a pipe
    // for writing would wait for a reader.
    QFile::remove(track("b.wav"));
    WriteSilentWav(track("b.wav"), 1000);
    titles({"a.wav", "b.wav", "c.wav"});
    int load = 0;
    std::optional<audiolib::test::PipeRelease> release;
    host.onEvent = [&](const QString& line) {
      if (line.startsWith("Load disc #")) ++load;
      // Both conditions are needed: the line about the start of burning comes for other discs too,
      // so the load count picks out the second one.
      if (load == 2 && line == QLatin1String(c.swappedAt)) {
        ASSERT_TRUE(QFile::remove(track("b.wav")));
        ASSERT_TRUE(audiolib::test::MakePipe(track("b.wav")));
        release.emplace(track("b.wav"), std::chrono::seconds(20));
      }
    };
    Machine machine({blank("1"), blank("2"), blank("3")});
    host.loader = machine.selected();
    // Runs with the engine's default writer and not the scripted one, which never opens the track
    // files and so could not meet the pipe.
    doBurnAudioCD(host);
    const QStringList rows = results();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith("1|a.wav|Success|")) << rows[0].toStdString();
    EXPECT_EQ(rows[1], QLatin1String(c.row));
    EXPECT_TRUE(rows[2].startsWith("3|c.wav|Success|")) << rows[2].toStdString();
    EXPECT_TRUE(host.hasEvent(c.line)) << host.events.join(u'\n').toStdString();
    // Checked before the guard is read below: without a swap there is no guard, and the case would
    // have tested an ordinary file.
    ASSERT_TRUE(release.has_value()) << "the track was never swapped for the pipe";
    EXPECT_FALSE(release->released()) << "the burn waited on the pipe until the guard let it go";
  }
}

}  // namespace
}  // namespace audio::testing
