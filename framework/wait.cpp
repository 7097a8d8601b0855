/*
 * Keeps the user-interface thread responsive during waits and long work by running the Qt event
 * loop between checks of a condition or between steps.
 */
#include "framework/wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <utility>

#include "framework/app_state.h"

namespace framework {

void WaitUntil(const std::function<bool()>& until, std::chrono::milliseconds poll) {
  QTimer wake;  // its only job is to end each WaitForMoreEvents sleep
  wake.start(poll);
  while (!until()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void WhenLoaderIdle(QObject* context, std::function<void()> then,
                    std::chrono::milliseconds poll) {
  if (!G().gCommandBusy) {
    then();
    return;
  }
  // Passing `context` makes Qt drop the call if that object is destroyed first. The flag is tested
  // again on each round, as another command may have started.
  QTimer::singleShot(poll, context, [context, then = std::move(then), poll]() mutable {
    WhenLoaderIdle(context, std::move(then), poll);
  });
}

WaitEnd WaitForDoneOrCancel() {
  AppState& state = G();
  // The acquire load makes visible what the other thread wrote before its release store to gDone.
  WaitUntil([&] { return state.gDone.load(std::memory_order_acquire) || state.gCancel; });
  return state.gDone.load(std::memory_order_acquire) ? WaitEnd::Done : WaitEnd::Cancelled;
}

void PacedPump::pumpWhenDue(const std::function<void()>& catchUp) {
  // The first call finds no valid timer and runs at once. After that 999 steps may return here,
  // and the 1000th runs the events whatever the time.
  if (sincePump_.isValid() && ++steps_ < kMostSteps && sincePump_.elapsed() < kInterval.count())
    return;
  catchUp();
  QCoreApplication::processEvents();
  // Restarted after the events, so the time they took does not count towards the next interval.
  steps_ = 0;
  sincePump_.start();
}

}  // namespace framework
