// Burn Audio CD on the simulated loader, in real time, with a scripted writer back end: the
// order of titles and copies, the checks of each disc, the writer's outcomes, Stop, and a
// writer that never ends.
#include "audio/tasks/burn_audio_cd.h"

#include <QTemporaryDir>
#include <deque>
#include <mutex>
#include <thread>

#include "audio/tasks/tests/engine_fixture.h"
#include "audiolib/audio_cd_writer.h"
#include "framework/tasks/result_row.h"
#include "platform/medium_declaration.h"

namespace audio::testing {
namespace {

using audiolib::WriteJob;
using audiolib::WriteReport;
using audiolib::WriteResult;
using framework::tasks::TaskResultRow;
using platform::DiscState;

constexpr int kDvdR = 0x11;

/// What one write does: written, failed with a writer error code, or held until aborted.
struct Outcome {
  enum Kind { Written, Failed, Held } kind = Written;
  int errorCode = 0;
};

/// Shared by the back ends of every writer of one test: the outcomes to play, in order
/// (written when none is left), and the jobs they were given.
struct WriteScript {
  std::mutex lock;
  std::deque<Outcome> outcomes;
  std::vector<WriteJob> jobs;
};

class ScriptedBackend final : public audiolib::WriteBackend {
 public:
  explicit ScriptedBackend(WriteScript& script) : script_(script) {}

  int speedFor(const std::filesystem::path&, int factor) override { return factor; }

  WriteResult write(const WriteJob& job, audiolib::WriteSink& sink) override {
    Outcome outcome;
    {
      const std::lock_guard<std::mutex> hold(script_.lock);
      script_.jobs.push_back(job);
      if (!script_.outcomes.empty()) {
        outcome = script_.outcomes.front();
        script_.outcomes.pop_front();
      }
    }
    sink.report({audiolib::kWriterWriting, audiolib::kPhaseWriting, job.tracks.front(), 0, 50});
    switch (outcome.kind) {
      case Outcome::Failed: sink.error(outcome.errorCode, QStringLiteral("scripted")); return WriteResult::Failed;
      case Outcome::Held:
        while (!sink.abortRequested()) std::this_thread::yield();
        return WriteResult::Aborted;
      case Outcome::Written: break;
    }
    sink.report({audiolib::kWriterClosing, audiolib::kPhaseAnalysing, {}, 0, 100});
    return WriteResult::Written;
  }

 private:
  WriteScript& script_;
};

class BurnTest : public EngineTest {
 protected:
  BurnTest() {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) writeWav(dir_.filePath(QLatin1String(name)), 1000);
    host.start.playChime = true;
    host.burn.copies = 1;
  }
  QString track(const char* name) const { return dir_.filePath(QLatin1String(name)); }
  /// Titles named after their single track file.
  void titles(std::initializer_list<const char*> names) {
    for (const char* name : names)
      host.titles.append({QLatin1String(name), "5*" + track(name) + "|"});
    host.burn.totalDiscs = static_cast<std::int16_t>(host.titles.size() * host.burn.copies);
  }
  static sim::Disc blank(const std::string& name, int profile = kCdR) {
    return {name, profile, DiscState::Blank, {}};
  }
  void burn(Machine& machine, const BurnLimits& limits = {}) {
    host.loader = machine.selected();
    doBurnAudioCD(
        host, [this] { return std::make_unique<audiolib::AudioCdWriter>(
                           std::make_unique<ScriptedBackend>(script)); },
        limits);
  }
  QStringList results() const {
    QStringList rows;
    for (const TaskResultRow& row : host.rows)
      rows << row[TaskResultRow::DiscNumber] + '|' + row[TaskResultRow::CdTitle] + '|' +
                  row[TaskResultRow::TaskResult] + '|' + row[TaskResultRow::Note];
    return rows;
  }
  QStringList writtenTracks() {
    QStringList tracks;
    for (const WriteJob& job : script.jobs) tracks << QFileInfo(job.tracks.front()).fileName();
    return tracks;
  }

  QTemporaryDir dir_;
  WriteScript script;
};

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
  EXPECT_EQ(host.events.mid(host.events.size() - 4),
            (QStringList{"Task complete.", "1 disc(s) completed.", "1 disc(s) failed.",
                         "2 disc(s) type error."}));
}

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

TEST_F(BurnTest, AWriterErrorFailsTheDiscAndEjectsIt) {
  titles({"a.wav", "b.wav"});
  script.outcomes = {{Outcome::Failed, audiolib::kWriterMediumRefused}};
  Machine machine({blank("refused"), blank("next")});
  burn(machine);
  ASSERT_EQ(results().size(), 2);
  EXPECT_EQ(results()[0], "1|a.wav|Failed|Write error: #-108");
  EXPECT_TRUE(results()[1].startsWith("2|b.wav|Success|"));
  EXPECT_EQ(host.events.count("Disc ejected."), 2) << "the failed disc is ejected at once";
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"refused", "next"}));
}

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
  EXPECT_EQ(platform::readMediumDeclaration(machine.discFile("tub", "first"))
                .value_or(platform::MediumDeclaration{})
                .state,
            DiscState::Blank);
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.last(), "Task stop by user.");
  EXPECT_FALSE(state.gPlayChime);
}

TEST_F(BurnTest, AWriteThatNeverEndsFailsItsDiscAndTheTask) {
  titles({"a.wav", "b.wav"});
  script.outcomes = {{Outcome::Held}};
  Machine machine({blank("stuck"), blank("untouched")});
  burn(machine, {.write = std::chrono::milliseconds(200), .settle = std::chrono::seconds(30)});
  ASSERT_EQ(results().size(), 1);
  EXPECT_TRUE(results()[0].startsWith("1|a.wav|Failed|Write error: #")) << results()[0].toStdString();
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_TRUE(host.hasEvent("Task interrupted by device error."));
}

}  // namespace
}  // namespace audio::testing
