#pragma once
// Running one long blocking call (a loader command, a loader scan, a disc layout) on a thread
// of its own while the user-interface thread waits in its event loop, so that the windows stay
// live: they paint, and Stop is taken while the call runs. Thread: UI; pumps events like
// WaitUntil, so the caller guards re-entry with its busy flags (gCommandBusy, gTaskBusy) and
// nothing else may call the same library meanwhile.
#include <atomic>
#include <thread>
#include <utility>

#include "framework/wait.h"

namespace framework {

/// `work()` run on a new thread; returns its result once it has ended.
template <typename Work>
auto RunOffTheWindow(Work&& work) {
  std::atomic<bool> done{false};
  decltype(work()) result{};
  std::thread worker([&] {
    result = work();
    done.store(true, std::memory_order_release);
  });
  WaitUntil([&done] { return done.load(std::memory_order_acquire); });
  worker.join();
  return result;
}

}  // namespace framework
