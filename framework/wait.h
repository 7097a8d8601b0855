#pragma once
// Waiting on the user-interface thread without blocking the windows: the Qt event loop runs
// (sleeping while there is nothing to do) until the condition holds.
#include <QElapsedTimer>
#include <chrono>
#include <functional>

class QObject;

namespace framework {

/// Runs the event loop until `until()` is true; checks it after every batch of events and at
/// least every `poll`, so a flag stored by another thread is seen without a wake-up call.
/// Thread: UI. Pumps: yes, so handlers may re-enter the caller; guard with the busy flags.
void WaitUntil(const std::function<bool()>& until,
               std::chrono::milliseconds poll = std::chrono::milliseconds(20));

/// Runs `then` once no loader command and no scan runs (gCommandBusy clear): at once when none
/// does, else from the event loop after it has ended; never, when `context` is gone by then.
/// For a click taken while a loader command lets events run, which must not act inside it.
void WhenLoaderIdle(QObject* context, std::function<void()> then,
                    std::chrono::milliseconds poll = std::chrono::milliseconds(20));

enum class WaitEnd { Done, Cancelled };

/// Waits until gDone (acquire) or gCancel is set; Done wins when both are.
WaitEnd WaitForDoneOrCancel();

/// The pace at which long work on the user-interface thread lets events run: often enough that
/// a click on Abort is seen at once, seldom enough that repainting the windows costs little
/// beside work that takes thousands of items a second. The work calls pumpWhenDue once per step
/// (an item, a listed file); the events run at the first step, then when kInterval has passed
/// or kMostSteps steps were made since they last ran, whichever comes first, so that Abort is
/// seen within a bounded number of steps however fast the clock finds them.
class PacedPump {
 public:
  static constexpr std::chrono::milliseconds kInterval{50};
  static constexpr int kMostSteps = 1000;

  /// Counts one step; when the events are due, runs `catchUp` (which brings the windows up to
  /// date with the work), then the pending events once. Thread: UI. Pumps: when due.
  void pumpWhenDue(const std::function<void()>& catchUp);

 private:
  QElapsedTimer sincePump_;
  int steps_ = 0;
};

}  // namespace framework
