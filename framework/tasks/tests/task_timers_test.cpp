// The progress timer against a scripted operation, tick by tick, and the settle timer.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

#include "framework/tasks/task_timers.h"
#include "framework/tests/app_state_fixture.h"

namespace framework::tasks {
namespace {

/// An operation whose counters the test sets; counts the calls the timer makes.
class ScriptedOperation final : public OperationProgress {
 public:
  std::int32_t written = 0;
  std::int32_t size = 0;
  int sizeReads = 0;
  int aborts = 0;

  std::int32_t blocksWritten() override { return written; }
  std::int32_t imageSize() override {
    ++sizeReads;
    return size;
  }
  void abort() override { ++aborts; }
};

class ProgressTimerTest : public framework::testing::AppStateTest {
 protected:
  ProgressTimerTest()
      : timer(state, operation,
              {[this](const QString& line) { events << line; },
               [this](int percent) { fill = percent; },
               [this](const QString& text) { caption = text; }},
              QStringLiteral("Device_Status_Message")) {}

  /// Starts a watched operation of `size` blocks that has written nothing yet.
  void begin(std::int32_t size, WatchedOperation watched = {true, false}) {
    operation.size = size;
    operation.written = 0;
    timer.start(watched);
    timer.tick();
  }

  ScriptedOperation operation;
  ProgressTimer timer;
  QStringList events;
  int fill = -1;
  QString caption;
};

TEST_F(ProgressTimerTest, ABurnShowsItsPercentageAndEndsOnceAtTheFullSize) {
  for (const bool finalize : {true, false}) {
    events.clear();
    begin(10000, {true, finalize});
    EXPECT_EQ(events, QStringList{"Start writing disc..."});
    EXPECT_EQ(caption, "Start writing disc...");
    EXPECT_EQ(fill, 0);
    timer.tick();
    EXPECT_EQ(events.size(), 1) << "the start is written once";

    operation.written = 9999;
    timer.tick();
    EXPECT_EQ(fill, 99);
    EXPECT_EQ(caption, "99%");
    EXPECT_TRUE(timer.isActive());

    operation.written = 10000;
    timer.tick();
    const QString end = finalize ? "Finalize disc..." : "Close session...";
    EXPECT_EQ(events, (QStringList{"Start writing disc...", end}));
    EXPECT_EQ(caption, end);
    EXPECT_EQ(fill, 100);
    EXPECT_FALSE(timer.isActive());
  }
}

TEST_F(ProgressTimerTest, AnImageBuildWritesNoLinesButStopReadingOnAStop) {
  begin(400, {false, false});
  EXPECT_TRUE(events.isEmpty());
  operation.written = 100;
  timer.tick();
  EXPECT_EQ(caption, "25%");
  state.gCancel = true;
  timer.tick();
  EXPECT_EQ(events, QStringList{"Stop reading..."});
  EXPECT_EQ(operation.aborts, 1);
  EXPECT_FALSE(timer.isActive());

  state.gCancel = false;
  begin(400, {false, false});
  operation.written = 400;
  timer.tick();
  EXPECT_EQ(caption, "100%") << "an image build keeps its percentage at the end";
  EXPECT_TRUE(events.size() == 1 && !timer.isActive());
}

TEST_F(ProgressTimerTest, StopDuringABurnAbortsOnceOnTheNextTick) {
  begin(1000);
  operation.written = 300;
  timer.tick();
  state.gCancel = true;
  timer.tick();
  timer.tick();  // a stopped timer's late tick changes nothing
  EXPECT_EQ(events.count("Stop writing..."), 1);
  EXPECT_EQ(caption, "Stop writing...");
  EXPECT_EQ(operation.aborts, 1);
}

TEST_F(ProgressTimerTest, NothingWatchedStopsTheTimerWithoutAskingTheLibrary) {
  begin(1000);
  const int reads = operation.sizeReads;
  state.gDoneCode = -1;
  state.gCancel = true;
  timer.tick();
  EXPECT_FALSE(timer.isActive());
  EXPECT_EQ(operation.sizeReads, reads);
  EXPECT_EQ(operation.aborts, 0);
}

TEST_F(ProgressTimerTest, AnUnknownSizeIsReadAgainAndNeverDividesByZero) {
  begin(0);
  operation.written = 50;
  timer.tick();
  EXPECT_EQ(fill, 0) << "no percentage without a size";
  EXPECT_EQ(caption, "Start writing disc...");
  EXPECT_TRUE(timer.isActive());
  operation.size = 200;
  operation.written = 60;
  timer.tick();
  EXPECT_EQ(caption, "30%");
}

// A size read for an earlier operation must neither measure the next one nor end its timer
// before the burn ends, or a later Stop would never reach the burn.
TEST_F(ProgressTimerTest, EachStartForgetsTheSizeOfTheOperationBefore) {
  begin(100);
  operation.written = 40;
  timer.tick();
  timer.stop();  // the engine stops the timer after a failure before 100 %

  operation.size = 5000;
  timer.start({true, false});
  operation.written = 150;
  timer.tick();
  EXPECT_EQ(caption, "3%") << "measured against the new operation's size";
  EXPECT_EQ(events.count("Start writing disc..."), 1)
      << "the start line of an operation with blocks already written is not written late";
  state.gCancel = true;
  timer.tick();
  EXPECT_EQ(operation.aborts, 1);
}

TEST_F(ProgressTimerTest, ASizeTheBurnHasOutgrownIsReadAfreshAndThePercentageStaysInRange) {
  begin(100);
  operation.size = 1000;  // the library now reports the real size
  operation.written = 150;
  timer.tick();
  EXPECT_EQ(caption, "15%");
  EXPECT_TRUE(timer.isActive()) << "not ended against the outgrown size";

  operation.size = 1000;
  operation.written = 1200;  // more blocks than the size the library reports
  timer.tick();
  EXPECT_EQ(fill, 100);
  EXPECT_EQ(caption, "Close session...");
  EXPECT_FALSE(timer.isActive());
}

TEST(SettleTimerTest, TicksOnceAfterItsDelayUnlessStoppedBefore) {
  int ticks = 0;
  SettleTimer timer(60, [&ticks] { ++ticks; });
  QElapsedTimer clock;
  clock.start();
  timer.start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 2000));
  EXPECT_GE(clock.elapsed(), 55);
  QTest::qWait(150);
  EXPECT_EQ(ticks, 1);
  timer.start();
  timer.stop();
  QTest::qWait(150);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace framework::tasks
