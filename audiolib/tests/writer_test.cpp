// The audio-CD writer's state machine and events against a scripted backend, the libburn
// backend's way up to the drive on a simulated one (libburn writes no audio to a pseudo-drive),
// and the simulated drive's own back end.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "audio_fixtures.h"
#include "audiolib/audio_cd_grabber.h"
#include "audiolib/audio_cd_writer.h"
#include "audiolib/audio_file.h"
#include "audiolib/tests/let_go.h"
#include "platform/unique_fd.h"
#include "platform/atomic_file.h"
#include "platform/medium_declaration.h"

namespace fs = std::filesystem;

namespace audiolib::test {
namespace {

/// Stands in for the drive: plays its script of reports and errors, then ends with `result`.
class ScriptedBackend final : public WriteBackend {
 public:
  // The kind decides which other field counts: report for Report, code for Error, and neither for
  // the two waits.
  struct Step {
    enum Kind { Report, Error, WaitForAbort, IgnoreAbort } kind = Report;
    WriteReport report{};
    int code = 0;
  };
  // The arguments follow the order of WriteReport's fields, with the percent last; progress()
  // below takes the percent first.
  static Step report(int state, int phase, const QString& text, int track, int percent) {
    return {Step::Report, WriteReport{state, phase, text, track, percent}, 0};
  }
  static Step error(int code) { return {Step::Error, {}, code}; }
  static Step waitForAbort() { return {Step::WaitForAbort, {}, 0}; }
  /// A drive that ignores the abort: holds the write until the test lets it go.
  static Step ignoreAbort() { return {Step::IgnoreAbort, {}, 0}; }

  // The script and both answers are read without the lock, so a test sets them before it starts a
  // write.
  std::vector<Step> script;
  // Returned only when the script runs to its end; the two waiting steps return a result of their
  // own.
  WriteResult result = WriteResult::Written;
  // Differs from the speeds the tests ask for, so an answer from the backend cannot be mistaken
  // for the request.
  int speedAnswer = 40;

  int speedFor(const fs::path& node, int factor) override {
    speedQuestions.emplace_back(node, factor);
    return speedAnswer;
  }

  // Plays the steps in order on the writer's worker. An error step does not end the script, which
  // lets a test put a warning between two reports. A waiting step returns from within the loop, so
  // nothing after it is played.
  WriteResult write(const WriteJob& job, WriteSink& sink) override {
    {
      // The test's thread reads the job under the same lock. It is held for the copy only, not
      // while the script plays.
      const std::lock_guard lock(mutex);
      lastJob = job;
    }
    for (const Step& step : script) {
      switch (step.kind) {
        case Step::Report: sink.report(step.report); break;
        case Step::Error: sink.error(step.code, QString("error %1").arg(step.code)); break;
        case Step::WaitForAbort: {
          // The deadline keeps a test that never aborts from hanging for good. The result is
          // Aborted in either case.
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
          while (!sink.abortRequested() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return WriteResult::Aborted;
        }
        case Step::IgnoreAbort:
          while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          // A report made after the test has moved on: an abandoned write must not let it through.
          // The flag is set after it, so a test that sees the flag knows the report has been made.
          sink.report(WriteReport{kWriterClosing, kPhaseWriting, {}, 0, 100});
          returned = true;
          return WriteResult::Written;
      }
    }
    return result;
  }

  // Both flags cross between the test's thread and the worker, hence the atomics: the test sets
  // the first, the worker the second.
  std::atomic<bool> letGo{false};
  std::atomic<bool> returned{false};

  std::mutex mutex;
  WriteJob lastJob;
  std::vector<std::pair<fs::path, int>> speedQuestions;
};

/// One event as the engine sees it: what it carried and what the writer read at that moment.
struct Event {
  char kind;   // 'p' progress, 'e' error
  int value;   // percent or error code
  int state, phase, track;
  QString phaseText;
  // Compares every field, so an expected list also fixes the state, phase, track and text seen at
  // each event.
  bool operator==(const Event&) const = default;
};

Event progress(int percent, int state, int phase, int track, const QString& text) {
  return {'p', percent, state, phase, track, text};
}

/// Records every event with the writer's properties as the handler reads them.
void record(AudioCdWriter& writer, std::vector<Event>& events) {
  // The properties are read inside the handler because they change with the next event; read after
  // the write, they would show only its end. Writer and list are held by reference and must exist
  // while events arrive.
  QObject::connect(&writer, &AudioCdWriter::operationProgress, [&writer, &events](int percent) {
    events.push_back({'p', percent, writer.writerState(), writer.writePhase(), writer.currentTrack(),
                      writer.phaseText()});
  });
  // The error's text is dropped; a test that needs it connects a handler of its own.
  QObject::connect(&writer, &AudioCdWriter::errorEx, [&writer, &events](int code, const QString&) {
    events.push_back({'e', code, writer.writerState(), writer.writePhase(), writer.currentTrack(),
                      writer.phaseText()});
  });
}

class WriterTest : public ::testing::Test {
 protected:
  // The plain pointer is taken before the backend moves into the writer, which owns it from then
  // on. Recording starts here, so errors from a test's first calls are caught too.
  WriterTest() {
    auto backend = std::make_unique<ScriptedBackend>();
    backend_ = backend.get();
    writer_ = std::make_unique<AudioCdWriter>(std::move(backend));
    record(*writer_, events_);
    writeWav(file("one.wav"), cdAudio(framesOfMs(500), 1));
  }

  fs::path file(const std::string& name) const { return system_.scratch() / name; }

  /// Selects drive E:, adds one track and writes with the backend's script until idle again.
  void writeDisc() {
    // Devices count from 1 and the simulated nodes from 0, so device 2 is node(1). A failed ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_TRUE(writer_->selectDevice(2));
    ASSERT_TRUE(writer_->addTrack(QString::fromStdString(file("one.wav").string())));
    ASSERT_TRUE(writer_->startWrite());
    // Read before the loop is pumped: the state changes within startWrite, not with the first
    // event.
    EXPECT_EQ(writer_->writerState(), kWriterWriting);
    ASSERT_TRUE(pumpUntil([&] { return writer_->writerState() == kWriterIdle; }));
  }

  // Codes stay in the order raised, with repeats kept, so a comparison also catches an error
  // raised twice.
  std::vector<int> errorCodes() const {
    std::vector<int> codes;
    for (const Event& e : events_)
      if (e.kind == 'e') codes.push_back(e.value);
    return codes;
  }

  // The simulated drives are declared first because the writer is made while they must already be
  // there.
  FakeSystem system_{2};
  ScriptedBackend* backend_ = nullptr;
  std::unique_ptr<AudioCdWriter> writer_;
  std::vector<Event> events_;
};

// The backend may be several reports ahead when an event is handled, so each event must carry the
// state of its own report and not the newest one.
TEST_F(WriterTest, ASuccessfulWriteShowsEachEventsStateAndEndsClosedAt100) {
  using S = ScriptedBackend;
  backend_->script = {
      S::report(kWriterWriting, kPhaseAnalysing, "one.wav", 0, 0),
      S::report(kWriterWriting, kPhaseReading, "one.wav", 0, 50),
      S::report(kWriterWriting, kPhaseWriting, "Track 01", 0, 30),
      S::report(kWriterWriting, kPhaseClosingTrack, "Track 01", 0, 30),
      S::report(kWriterClosing, kPhaseWriting, "Track 01", 0, 0),
      S::report(kWriterClosing, kPhaseWriting, "Track 01", 0, 100),
  };
  writer_->setFinalizeDisc(true);
  writer_->setWriteMethod(WriteMethod::DiscAtOnce);
  writeDisc();
  // Six reports give exactly six events. The script reports the closing at 100 itself, so the
  // writer must not add another.
  const std::vector<Event> expected{
      progress(0, kWriterWriting, kPhaseAnalysing, 0, "one.wav"),
      progress(50, kWriterWriting, kPhaseReading, 0, "one.wav"),
      progress(30, kWriterWriting, kPhaseWriting, 0, "Track 01"),
      progress(30, kWriterWriting, kPhaseClosingTrack, 0, "Track 01"),
      progress(0, kWriterClosing, kPhaseWriting, 0, "Track 01"),
      progress(100, kWriterClosing, kPhaseWriting, 0, "Track 01"),
  };
  EXPECT_EQ(events_, expected);
  const std::lock_guard lock(backend_->mutex);
  // The job names the drive by its node and holds the paths as they were added, in the form the
  // backend gets them.
  EXPECT_EQ(backend_->lastJob.driveNode, system_.node(1));
  EXPECT_EQ(backend_->lastJob.tracks, std::vector<QString>{QString::fromStdString(file("one.wav").string())});
  EXPECT_EQ(backend_->lastJob.method, WriteMethod::DiscAtOnce);
  EXPECT_TRUE(backend_->lastJob.finalize);
}

TEST_F(WriterTest, AWriteThatDoesNotReportItsClosingStillEndsWithIt) {
  backend_->script = {ScriptedBackend::report(kWriterWriting, kPhaseWriting, "Track 02", 1, 99)};
  writeDisc();
  ASSERT_EQ(events_.size(), 2u);
  // The writer adds the closing event itself and keeps the track and text of the last report, so
  // track 1 and "Track 02" appear again at 100.
  EXPECT_EQ(events_.back(), progress(100, kWriterClosing, kPhaseWriting, 1, "Track 02"));
}

// In the first case the backend names its error, and the writer must add none. In the second it
// fails without a word, and the writer raises kWriterWriteFailed so that the failure does not pass
// unseen.
TEST_F(WriterTest, AFailedWriteEndsWithOneErrorAndNoClosing) {
  struct Case { std::vector<ScriptedBackend::Step> script; std::vector<int> errors; } cases[] = {
      {{ScriptedBackend::report(kWriterWriting, kPhaseWriting, "Track 01", 0, 10),
        ScriptedBackend::error(kWriterMediumRefused)},
       {kWriterMediumRefused}},
      {{ScriptedBackend::report(kWriterWriting, kPhaseWriting, "Track 01", 0, 10)}, {kWriterWriteFailed}},
  };
  for (const auto& c : cases) {
    events_.clear();
    // The writer keeps its tracks after a write, and writeDisc adds one again.
    writer_->clearTracks();
    backend_->script = c.script;
    backend_->result = WriteResult::Failed;
    writeDisc();
    EXPECT_EQ(errorCodes(), c.errors);
    EXPECT_EQ(events_.back().kind, 'e');
    // The last error is raised before the writer turns idle, so its handler still sees a write in
    // progress.
    EXPECT_NE(events_.back().state, kWriterIdle);
  }
}

TEST_F(WriterTest, AnAbortedWriteEndsWithTheAbortWarning) {
  backend_->script = {ScriptedBackend::report(kWriterWriting, kPhaseWriting, "Track 01", 0, 5),
                      ScriptedBackend::waitForAbort()};
  ASSERT_TRUE(writer_->selectDevice(1));
  ASSERT_TRUE(writer_->addTrack(QString::fromStdString(file("one.wav").string())));
  ASSERT_TRUE(writer_->startWrite());
  // Waiting for the first report makes sure the abort meets a write that is running.
  ASSERT_TRUE(pumpUntil([&] { return !events_.empty(); }));
  writer_->abortWrite();
  ASSERT_TRUE(pumpUntil([&] { return writer_->writerState() == kWriterIdle; }));
  // An abort is reported through the error signal, though its code counts as a warning. It must
  // come once and last, with no closing event.
  EXPECT_EQ(errorCodes(), std::vector<int>{kWriterAborted});
  EXPECT_EQ(events_.back().kind, 'e');
  EXPECT_TRUE(isWriterWarning(kWriterAborted));
}

// A drive that ignores the abort: the write is abandoned, the writer is idle at once, and
// nothing the worker reports afterwards reaches it.
TEST_F(WriterTest, AnAbandonedWriteRaisesNothingMore) {
  // One report first, so that the list holds a known event against which anything later shows.
  backend_->script = {ScriptedBackend::report(kWriterWriting, kPhaseWriting, "Track 01", 0, 5),
                      ScriptedBackend::ignoreAbort()};
  ASSERT_TRUE(writer_->selectDevice(1));
  ASSERT_TRUE(writer_->addTrack(QString::fromStdString(file("one.wav").string())));
  ASSERT_TRUE(writer_->startWrite());
  ASSERT_TRUE(pumpUntil([&] { return !events_.empty(); }));
  writer_->abortWrite();
  // The abort alone must leave the writer busy here, or the test would not show that abandoning is
  // what frees it.
  EXPECT_FALSE(pumpUntil([&] { return writer_->writerState() == kWriterIdle; },
                         std::chrono::milliseconds(200)));
  {
    // Should abandonWrite wait for the worker, this frees it after 20 s, and the check below fails
    // with its message.
    const LetGoAfter drive(std::chrono::seconds(20), [this] { backend_->letGo = true; });
    writer_->abandonWrite();
    ASSERT_FALSE(drive.fired()) << "abandoning the write waited for the drive";
  }
  EXPECT_EQ(writer_->writerState(), kWriterIdle);
  backend_->letGo = true;
  // The backend is still read after the write was abandoned; its flag shows that the late report
  // has been made.
  ASSERT_TRUE(pumpUntil([&] { return backend_->returned.load(); }));
  pumpUntil([] { return false; }, std::chrono::milliseconds(100));
  // Only the 5 % report remains: neither the abort's warning nor the late closing at 100 was
  // delivered.
  EXPECT_EQ(events_.size(), 1u);
  EXPECT_EQ(writer_->writerState(), kWriterIdle);
}

// An error signal does not always mean the end: after kWriterWarning the state is still writing,
// and the reports that follow arrive as usual.
TEST_F(WriterTest, WarningsLeaveTheWriteRunning) {
  backend_->script = {ScriptedBackend::report(kWriterWriting, kPhaseReading, "one.wav", 0, 50),
                      ScriptedBackend::error(kWriterWarning),
                      ScriptedBackend::report(kWriterWriting, kPhaseWriting, "Track 01", 0, 60),
                      ScriptedBackend::report(kWriterClosing, kPhaseWriting, "Track 01", 0, 100)};
  writeDisc();
  EXPECT_EQ(errorCodes(), std::vector<int>{kWriterWarning});
  EXPECT_EQ(events_[1].state, kWriterWriting);
  EXPECT_EQ(events_.back(), progress(100, kWriterClosing, kPhaseWriting, 0, "Track 01"));
}

// The loop is not pumped between a refused call and its check, so the error must be raised within
// the call itself.
TEST_F(WriterTest, RefusedCallsRaiseTheirErrorBeforeReturning) {
  ASSERT_EQ(writer_->deviceCount(), 2);
  EXPECT_EQ(writer_->deviceName(), "");
  EXPECT_FALSE(writer_->startWrite());
  // Neither a device nor a track is there yet, and the missing device is the one reported.
  EXPECT_EQ(errorCodes(), std::vector<int>{kWriterNoDevice});
  EXPECT_FALSE(writer_->selectDevice(3));
  EXPECT_FALSE(writer_->selectDevice(0));
  // One error from startWrite and one from each of the two numbers out of range, zero and one past
  // the last.
  EXPECT_EQ(errorCodes().size(), 3u);
  ASSERT_TRUE(writer_->selectDevice(1));
  EXPECT_EQ(writer_->deviceName(), "D:");
  ASSERT_TRUE(writer_->selectDevice(2));
  EXPECT_EQ(writer_->deviceName(), "E:");

  EXPECT_FALSE(writer_->startWrite());
  EXPECT_EQ(errorCodes().back(), kWriterNoTracks);
  // 20000 equal bytes under an audio name: the track is judged by its content, not by its
  // extension.
  writeBytes(file("noise.mp3"), std::string(20000, '\x3c'));
  EXPECT_FALSE(writer_->addTrack(QString::fromStdString(file("noise.mp3").string())));
  EXPECT_EQ(errorCodes().back(), kWriterBadTrack);
  EXPECT_FALSE(writer_->addTrack(QString::fromStdString(file("missing.wav").string())));
  EXPECT_EQ(errorCodes().back(), kWriterBadTrack);
  // A refused file must not stay in the list, or the next write would try to read it.
  EXPECT_EQ(writer_->trackCount(), 0);

  // The waiting step keeps the first write running for as long as the second start needs to find
  // it busy.
  backend_->script = {ScriptedBackend::waitForAbort()};
  ASSERT_TRUE(writer_->addTrack(QString::fromStdString(file("one.wav").string())));
  ASSERT_TRUE(writer_->startWrite());
  EXPECT_FALSE(writer_->startWrite());
  EXPECT_EQ(errorCodes().back(), kWriterBusy);
  writer_->abortWrite();
  ASSERT_TRUE(pumpUntil([&] { return writer_->writerState() == kWriterIdle; }));
}

// A track that is no regular file (a named pipe, a socket, a device) is never read: a pipe
// would hold its reader until something writes into it. It is refused when it is added, and
// when it takes the place of an added track before the write reads it, the write fails with
// its name; neither waits on the pipe.
TEST_F(WriterTest, ATrackThatIsNoRegularFileIsRefusedWithoutWaitingOnIt) {
  const QString pipe = QString::fromStdString(file("pipe.wav").string());
  ASSERT_TRUE(MakePipe(pipe));
  const fs::path socketPath = file("socket.wav");
  const platform::UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies one byte less than the field holds. The structure starts zeroed, so the path keeps its
  // end mark.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  // Binding is what creates the socket's entry in the folder; nothing has to listen on it.
  ASSERT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // Made after the pipe, because its 20 s count from here. It frees a reader that got stuck and
  // remembers that there was one.
  const PipeRelease release(pipe, std::chrono::seconds(20));
  const QString device = QStringLiteral("/dev/null");
  for (const QString& path : {pipe, QString::fromStdString(socketPath.string()), device}) {
    SCOPED_TRACE(path.toStdString());
    events_.clear();
    EXPECT_FALSE(writer_->addTrack(path));
    EXPECT_EQ(errorCodes(), std::vector<int>{kWriterBadTrack});
    // The class that reads a file's properties is a second way in and must refuse the same paths
    // without blocking.
    AudioFile audio;
    EXPECT_FALSE(audio.openFile(path)) << "its duration is not read either";
  }
  EXPECT_EQ(writer_->trackCount(), 0);

  system_.insertBlankCdR();
  const QString swapped = QString::fromStdString(file("swapped.wav").string());
  writeWav(swapped.toStdString(), cdAudio(framesOfMs(500), 2));
  // Made without a backend, so the writer uses its own on the simulated drive and really reads the
  // track; the scripted one never opens it.
  AudioCdWriter writer;
  std::vector<QString> errors;
  QObject::connect(&writer, &AudioCdWriter::errorEx,
                   [&errors](int, const QString& text) { errors.push_back(text); });
  ASSERT_TRUE(writer.selectDevice(1));
  ASSERT_TRUE(writer.addTrack(swapped));
  // The path was a good file when it was added. Replacing it before the start means only a check
  // at the time of reading can catch it.
  ASSERT_TRUE(QFile::remove(swapped));
  ASSERT_TRUE(MakePipe(swapped));
  const PipeRelease swappedRelease(swapped, std::chrono::seconds(20));
  ASSERT_TRUE(writer.startWrite());
  ASSERT_TRUE(pumpUntil([&] { return writer.writerState() == kWriterIdle; }));
  ASSERT_EQ(errors.size(), 1u);
  // The message must name the path, so that the user can tell which track failed.
  EXPECT_TRUE(errors[0].contains(swapped)) << errors[0].toStdString();
  // The failure comes before the disc is touched: the blank stays blank.
  EXPECT_EQ(platform::readMediumDeclaration(system_.node())->state, platform::DiscState::Blank);
  // Neither guard found a reader waiting, so the refusals came from looking at the files and not
  // from a pipe being freed.
  EXPECT_FALSE(release.released() || swappedRelease.released()) << "a reader waited on a pipe";
}

TEST_F(WriterTest, TheSpeedReadBackIsTheSelectedDrivesAnswer) {
  writer_->setWriteSpeed(24);
  // With no device selected there is nobody to ask: the value reads back as it was set.
  EXPECT_EQ(writer_->writeSpeed(), 24);
  EXPECT_TRUE(backend_->speedQuestions.empty());
  ASSERT_TRUE(writer_->selectDevice(2));
  writer_->setWriteSpeed(48);
  EXPECT_EQ(writer_->writeSpeed(), 40);
  // One question in all: neither selecting the device nor reading the speed back asks the backend
  // again.
  ASSERT_EQ(backend_->speedQuestions.size(), 1u);
  EXPECT_EQ(backend_->speedQuestions[0], std::make_pair(system_.node(1), 48));
}

TEST(LibburnWriter, TakesTheDeclaredSpeedsOfASimulatedDrive) {
  FakeSystem system(1);
  system.insertBlankCdR();
  AudioCdWriter writer(makeLibburnBackend());
  ASSERT_TRUE(writer.selectDevice(1));
  // A speed the drive declares is kept, 36 comes down to 32, and 2 is raised to 4. The first entry
  // spells out std::pair so that the braced ones after it take its type.
  for (const auto& [asked, used] : {std::pair{48, 48}, {36, 32}, {2, 4}}) {
    writer.setWriteSpeed(asked);
    EXPECT_EQ(writer.writeSpeed(), used) << asked;
  }
}

TEST(LibburnWriter, DecodesTheTracksThenRefusesAPseudoDrive) {
  FakeSystem system(1);
  system.insertBlankCdR();
  writeWav(system.scratch() / "short.wav", cdAudio(framesOfMs(1000), 1));
  writeWav(system.scratch() / "long.wav", cdAudio(framesOfMs(5000), 2));
  AudioCdWriter writer(makeLibburnBackend());
  std::vector<Event> events;
  record(writer, events);
  ASSERT_TRUE(writer.selectDevice(1));
  ASSERT_TRUE(writer.addTrack(QString::fromStdString((system.scratch() / "short.wav").string())));
  ASSERT_TRUE(writer.addTrack(QString::fromStdString((system.scratch() / "long.wav").string())));
  ASSERT_TRUE(writer.startWrite());
  ASSERT_TRUE(pumpUntil([&] { return writer.writerState() == kWriterIdle; }));

  std::vector<int> phases, errors;
  // Splits the events in one pass: progress gives its phase, an error its code.
  for (const Event& e : events) (e.kind == 'p' ? phases : errors).push_back(e.kind == 'p' ? e.phase : e.value);
  ASSERT_FALSE(phases.empty());
  // The phases never go back, so both tracks are analysed before the first is read. As reading is
  // the last phase seen, the write never got as far as the disc.
  EXPECT_TRUE(std::is_sorted(phases.begin(), phases.end()));
  EXPECT_EQ(phases.front(), kPhaseAnalysing);
  EXPECT_EQ(phases.back(), kPhaseReading);
  // The short track is padded to four seconds; a pseudo-drive is no recordable CD.
  EXPECT_EQ(errors, (std::vector<int>{kWriterWarning, kWriterMediumRefused}));
  EXPECT_EQ(events.back().kind, 'e');
}

// The writer's own back end on a simulated drive: the disc in the form the grabber reads it
// there (the tracks' sectors in the node, their CUE sheet beside it), or refused untouched.
struct SimulatedWriteCase {
  // An empty error list means the disc is expected to be written. For a refused disc, the state
  // afterwards equals the state before.
  const char* name;
  int profile;
  platform::DiscState state;
  std::int64_t capacityBlocks;  // 0: the typical medium's
  bool finalize;
  std::vector<int> errors;
  platform::DiscState after;
};

class SimulatedWriterTest : public ::testing::TestWithParam<SimulatedWriteCase> {};

TEST_P(SimulatedWriterTest, WritesTheDiscAsItsCueSheetAndSectorsOrRefusesIt) {
  const SimulatedWriteCase& c = GetParam();
  FakeSystem system(1);
  // The node starts out empty, so a refused write can be told by its still being empty.
  writeBytes(system.node(), "");
  auto medium = platform::typicalMedium(c.profile, c.state);
  // Only the capacity is replaced; the rest of the typical medium stays as it is.
  if (c.capacityBlocks > 0) medium.capacityBlocks = c.capacityBlocks;
  ASSERT_TRUE(platform::writeMediumDeclaration(system.node(), medium));
  // Four seconds are 4 * 75 = 300 sectors and the next track's five are 375. Both meet the
  // four-second minimum, so no padding or warning enters the expected result.
  const auto first = cdAudio(framesOfMs(4000), 1);  // whole sectors, no padding
  const auto second = cdAudio(framesOfMs(5000), 2);
  writeWav(system.scratch() / "first.wav", first);
  writeWav(system.scratch() / "second.wav", second);

  AudioCdWriter writer;
  std::vector<Event> events;
  record(writer, events);
  ASSERT_TRUE(writer.selectDevice(1));
  for (const char* name : {"first.wav", "second.wav"})
    ASSERT_TRUE(writer.addTrack(QString::fromStdString((system.scratch() / name).string())));
  writer.setFinalizeDisc(c.finalize);
  ASSERT_TRUE(writer.startWrite());
  ASSERT_TRUE(pumpUntil([&] { return writer.writerState() == kWriterIdle; }));

  std::vector<int> errors;
  for (const Event& e : events)
    if (e.kind == 'e') errors.push_back(e.value);
  EXPECT_EQ(errors, c.errors);
  EXPECT_EQ(platform::readMediumDeclaration(system.node())->state, c.after);
  const std::string written = platform::readWholeFile(system.node()).value_or("");
  if (!c.errors.empty()) {
    // A refusal must leave neither sectors nor a sheet, or the grabber would find a disc that was
    // never written.
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(fs::exists(platform::cueSheetPath(system.node())));
    return;
  }
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, 'p');
  EXPECT_EQ(events.back().value, 100);
  EXPECT_EQ(events.back().state, kWriterClosing);
  // The node holds bare samples without WAV headers or a gap between the tracks: 300 + 375
  // sectors, or 1587600 bytes.
  std::string expected(reinterpret_cast<const char*>(first.data()), first.size() * 2);
  expected.append(reinterpret_cast<const char*>(second.data()), second.size() * 2);
  EXPECT_TRUE(written == expected) << "the node holds the tracks' sectors in order";
  // The grabber finds both tracks where the sheet puts them.
  AudioCdGrabber grabber;
  grabber.scanDrives();
  ASSERT_TRUE(grabber.selectDrive(1));
  ASSERT_TRUE(grabber.readToc());
  ASSERT_TRUE(grabber.selectSession(0));
  EXPECT_EQ(grabber.trackCount(), 2);
  ASSERT_TRUE(grabber.selectTrack(1));
  // Five seconds at index 1 show that the sheet starts the second track after the first one's 300
  // sectors.
  EXPECT_EQ(grabber.trackSeconds(), 5);
}

// Finalising decides between a closed and an appendable disc. The last case offers 600 blocks for
// 675 sectors, so it fails for room and not for its kind. The names become part of the test names,
// so they must be unique and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Discs, SimulatedWriterTest,
    ::testing::Values(
        SimulatedWriteCase{"FinalisedCdR", 0x09, platform::DiscState::Blank, 0, true, {},
                           platform::DiscState::Closed},
        SimulatedWriteCase{"OpenCdRw", 0x0a, platform::DiscState::Blank, 0, false, {},
                           platform::DiscState::Appendable},
        SimulatedWriteCase{"UsedCdR", 0x09, platform::DiscState::Appendable, 0, true,
                           {kWriterMediumRefused}, platform::DiscState::Appendable},
        SimulatedWriteCase{"BlankDvdR", 0x11, platform::DiscState::Blank, 0, true,
                           {kWriterMediumRefused}, platform::DiscState::Blank},
        SimulatedWriteCase{"TooSmall", 0x09, platform::DiscState::Blank, 600, true,
                           {kWriterNoRoom}, platform::DiscState::Blank}),
    [](const ::testing::TestParamInfo<SimulatedWriteCase>& info) { return std::string(info.param.name); });

// Manual run on a real burner with a blank CD-R in it (it writes the disc):
//   AUDIOLIB_REAL_BURNER=E: build/audiolib/tests/audiolib_tests --gtest_filter=RealBurner.*
// Writes two tracks Track-At-Once, finalised, then reads the disc back with the grabber.
TEST(RealBurner, WritesAnAudioCdThatReadsBack) {
  const char* letter = std::getenv("AUDIOLIB_REAL_BURNER");
  // Skipping leaves the test at once, so an ordinary run never comes near a real drive.
  if (letter == nullptr) GTEST_SKIP() << "AUDIOLIB_REAL_BURNER names no burner";
  QTemporaryDir dir;
  const fs::path folder = dir.path().toStdString();
  writeWav(folder / "one.wav", cdAudio(framesOfMs(6000), 1));
  writeWav(folder / "two.wav", cdAudio(framesOfMs(9000), 2));
  AudioCdWriter writer;
  std::vector<Event> events;
  record(writer, events);
  // Tries the devices in turn until the name matches. Without a match the last one stays selected,
  // and the ASSERT that follows stops the test before it writes to the wrong burner.
  for (int i = 1; i <= writer.deviceCount() && writer.deviceName() != letter; ++i) writer.selectDevice(i);
  ASSERT_EQ(writer.deviceName(), letter);
  ASSERT_TRUE(writer.addTrack(QString::fromStdString((folder / "one.wav").string())));
  ASSERT_TRUE(writer.addTrack(QString::fromStdString((folder / "two.wav").string())));
  writer.setFinalizeDisc(true);
  writer.setWriteSpeed(8);
  ASSERT_TRUE(writer.startWrite());
  // A real burn takes minutes, so the wait is far longer than in the simulated tests.
  ASSERT_TRUE(pumpUntil([&] { return writer.writerState() == kWriterIdle; }, std::chrono::minutes(20)));
  ASSERT_FALSE(events.empty());
  // Phase, track and text are copied from the event itself, so only its kind, the 100 percent and
  // the closing state are really checked.
  EXPECT_EQ(events.back(), progress(100, kWriterClosing, events.back().phase, events.back().track,
                                    events.back().phaseText));

  AudioCdGrabber grabber;
  grabber.scanDrives();
  for (int i = 1; i <= grabber.driveCount() && grabber.driveName() != letter; ++i) grabber.selectDrive(i);
  ASSERT_TRUE(grabber.readToc());
  // No session is selected first: the count is read right after the table, for the session the
  // grabber starts with.
  ASSERT_EQ(grabber.trackCount(), 2);
  ASSERT_TRUE(grabber.selectTrack(1));
  EXPECT_EQ(grabber.trackKind(), 0);
  // 9000 ms are exactly 675 sectors, so the whole seconds must read 9.
  EXPECT_EQ(grabber.trackSeconds(), 9);
}

}  // namespace
}  // namespace audiolib::test
