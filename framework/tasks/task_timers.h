#pragma once
// The two timers that serve a running task while its engine pumps events. The progress timer
// follows the disc library's watched operation (a burn, an image build, an image burn, a disc
// read) every 750 ms: it shows the percentage in the task page's progress bar, writes the
// start and end lines of a disc write into the page's event list, and aborts the operation on
// its next tick once the user asked to stop. The settle timer gives one tick, a fixed delay
// after a disc change, before the disc type is read.
//
// Thread: UI. Both tick only while the user-interface thread pumps events; the disc library
// works on its own threads and shares nothing with the timers but its progress counters, its
// abort call and the completion flags of the application state.
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace framework {
struct AppState;
}

namespace framework::tasks {

/// What the progress timer reads of the running operation, and how it stops it.
class OperationProgress {
 public:
  virtual ~OperationProgress() = default;
  /// Blocks the operation has done so far.
  virtual std::int32_t blocksWritten() = 0;
  /// The operation's size in blocks; 0 or less while it is not known.
  virtual std::int32_t imageSize() = 0;
  /// Asks the operation to stop; it then ends through its completion routine like any other end.
  virtual void abort() = 0;
};

/// The disc library's running operation.
class DiscLibraryProgress final : public OperationProgress {
 public:
  std::int32_t blocksWritten() override;
  std::int32_t imageSize() override;
  void abort() override;
};

/// Where the progress timer reports: the running task's progress bar and event list.
struct ProgressDisplay {
  std::function<void(const QString&)> addEvent;
  std::function<void(int percent)> setFill;
  std::function<void(const QString&)> setCaption;
};

/// The watched operation as its engine set it up.
struct WatchedOperation {
  bool writingDisc = false;  // start and end lines only for an operation that writes a disc
  bool willFinalize =
      false;  // the end line reads "Finalize disc..." rather than "Close session..."
};

class ProgressTimer final : public QObject {
 public:
  static constexpr int kIntervalMs = 750;

  /// `state` (gDoneCode, gCancel), `operation` and the display must outlive the timer. The
  /// lines come from language section `deviceSection` (keys 1 to 5).
  ProgressTimer(AppState& state, OperationProgress& operation, ProgressDisplay display,
                QString deviceSection, QObject* parent = nullptr);

  /// Starts following a new operation; nothing of the one before (its stage, its size) is
  /// kept, so a size read for an earlier operation never measures this one.
  void start(const WatchedOperation& operation);
  /// Stops ticking (the engine does this when the completion routine has reported the end).
  void stop();
  bool isActive() const { return timer_.isActive(); }

  /// One tick, as the timer runs it; nothing while the timer is stopped. The percentage is the
  /// whole part of blocks written over the size, never above 100; a size that is not known yet, or
  /// that the blocks written have reached, is read afresh before it is used, so neither a zero nor
  /// an outdated size ever measures the operation, and the timer stops itself at 100 % only against
  /// a size the library still reports. A stop request aborts the operation once and stops the
  /// timer.
  void tick();

 private:
  QString deviceText(int key, const char* english) const;
  void stopAndReset();
  void report(const QString& line);

  AppState& state_;
  OperationProgress& operation_;
  const ProgressDisplay display_;
  const QString deviceSection_;
  QTimer timer_;
  WatchedOperation watched_;
  bool started_ = false;          // the start of the operation has been handled
  std::int32_t imageBlocks_ = 0;  // the size read last; 0 or less: not read yet
};

/// A one-shot delay: `elapsed` runs once, `delayMs` after start(), unless stopped before. The
/// delay waits for the drive, so it lasts as the machine runs its fixed pauses
/// (platform::machinePauseMs): shortened on a simulated machine that declares so.
class SettleTimer final : public QObject {
 public:
  static constexpr int kBurningDelayMs = 1500;

  SettleTimer(int delayMs, std::function<void()> elapsed, QObject* parent = nullptr);
  void start();
  void stop() { timer_.stop(); }
  bool isActive() const { return timer_.isActive(); }

 private:
  QTimer timer_;
  const int delayMs_;
  const std::function<void()> elapsed_;
};

}  // namespace framework::tasks
