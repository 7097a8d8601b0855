/*
 * Checks that the completion callbacks publish their outcome in gDone and gDoneCode of the bound
 * application state, and that WaitForDoneOrCancel ends on either gDone or gCancel. The tests reset
 * the flags before acting, since a value left from an earlier step would end the wait early or
 * hide a callback that did nothing.
 */
#include "framework/completion.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <thread>

#include "app_state_fixture.h"
#include "framework/wait.h"

namespace framework {
namespace {
using namespace std::chrono_literals;

using CompletionTest = testing::AppStateTest;

// The code is kept in 16 bits, so 0x12345 leaves 0x2345. Where a nonzero code would leave zero, as
// 0x10000 does, 1 is stored instead, because zero reads as success.
TEST_F(CompletionTest, DoneCallbackStoresAFailureThatNeverReadsAsSuccess) {
  struct Case {
    std::int32_t code;
    std::int16_t stored;
  } cases[] = {
      {0, 0}, {1, 1}, {-1, -1}, {0x12345, 0x2345}, {0x10000, 1}, {static_cast<std::int32_t>(0x80000000), 1},
  };
  for (const Case& c : cases) {
    state.gDone = false;
    state.gDoneCode = -1;
    DoneCallback(c.code, 0);
    EXPECT_TRUE(state.gDone.load());
    EXPECT_EQ(state.gDoneCode.load(), c.stored) << c.code;
  }
}

TEST_F(CompletionTest, IgnoreFileErrorCallbackChangesNothing) {
  state.gDone = false;
  state.gDoneCode = 5;
  IgnoreFileErrorCallback(2, 0);
  EXPECT_FALSE(state.gDone.load());
  EXPECT_EQ(state.gDoneCode.load(), 5);
}

TEST_F(CompletionTest, WaitingLoopSeesACompletionFromAnotherThread) {
  state.gDone = false;
  state.gDoneCode = -1;
  bool eventsRan = false;
  QTimer::singleShot(10, [&] { eventsRan = true; });
  // Joined below, before the fixture unbinds the state that this thread's callback writes to.
  std::thread library([] {
    std::this_thread::sleep_for(100ms);
    DoneCallback(1, 0);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForDoneOrCancel(), WaitEnd::Done);
  library.join();
  EXPECT_EQ(state.gDoneCode.load(), 1);
  EXPECT_TRUE(eventsRan);  // the windows stayed live while it waited
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(CompletionTest, StopEndsTheWait) {
  state.gDone = false;
  state.gCancel = false;
  QTimer::singleShot(30, [&] { state.gCancel = true; });  // the Stop button
  EXPECT_EQ(WaitForDoneOrCancel(), WaitEnd::Cancelled);
}

}  // namespace
}  // namespace framework
