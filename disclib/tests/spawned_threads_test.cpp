/*
 * Checks which threads the wait covers: those started between construction and endCall, but not
 * later ones. It also checks that waiting leaves the calling thread's name unchanged.
 */
#include "disclib/spawned_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace disclib::detail {
namespace {

using namespace std::chrono_literals;

// The threads are detached, as a library's own threads are: nothing but the wait can know
// when they are gone.
TEST(SpawnedThreadsTest, TheWaitOutlastsEveryThreadStartedDuringTheCallAndNoOtherOne) {
  std::atomic<bool> callThreadEnding{false};
  std::promise<void> releaseLater;
  std::atomic<bool> laterThreadEnded{false};

  SpawnedThreads call;
  std::thread([&callThreadEnding] {
    // The delay keeps this thread running when the wait begins, so a wait that returned at once
    // would find the flag still false.
    std::this_thread::sleep_for(200ms);
    callThreadEnding = true;
  }).detach();
  call.endCall();
  std::thread([&laterThreadEnded, released = releaseLater.get_future()] {
    released.wait();
    laterThreadEnded = true;
  }).detach();

  call.waitForTheirEnd();
  EXPECT_TRUE(callThreadEnding);
  EXPECT_FALSE(laterThreadEnded);
  // Until here the promise holds the later thread back, so the check above cannot race with it.
  // The loop then keeps the captured locals alive until its last write.
  releaseLater.set_value();
  while (!laterThreadEnded) std::this_thread::sleep_for(1ms);
}

TEST(SpawnedThreadsTest, TheCallingThreadGetsItsNameBack) {
  pthread_setname_np(pthread_self(), "disclib-test");
  {
    SpawnedThreads call;
    call.waitForTheirEnd();
  }
  char name[16] = {};
  ASSERT_EQ(pthread_getname_np(pthread_self(), name, sizeof name), 0);
  EXPECT_STREQ(name, "disclib-test");
}

}  // namespace
}  // namespace disclib::detail
