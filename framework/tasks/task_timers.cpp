/*
 * Polls the running disc operation and turns its block counts into a percentage, stage lines and,
 * on a stop request, an abort. Starting the timer clears the stage and size; each tick then
 * handles either the phase with no block written or the phase with blocks, and judges completion
 * before the stop flag. The settle delay is separate and shares no state with this.
 */
#include "framework/tasks/task_timers.h"

#include <algorithm>
#include <utility>

#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "platform/clock.h"

namespace framework::tasks {
namespace {

enum DeviceText {
  kStartWriting = 1,
  kFinalizeDisc = 2,
  kCloseSession = 3,
  kStopWriting = 4,
  kStopReading = 5,
};

constexpr std::int16_t kNothingWatched = -1;
constexpr int kFull = 100;

}  // namespace

std::int32_t DiscLibraryProgress::blocksWritten() { return do_GetBlocksWritten(); }
std::int32_t DiscLibraryProgress::imageSize() { return do_GetImageSize(); }
void DiscLibraryProgress::abort() { do_AbortBurn(); }

ProgressTimer::ProgressTimer(AppState& state, OperationProgress& operation,
                             ProgressDisplay display, QString deviceSection, QObject* parent)
    : QObject(parent),
      state_(state),
      operation_(operation),
      display_(std::move(display)),
      deviceSection_(std::move(deviceSection)) {
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &ProgressTimer::tick);
}

void ProgressTimer::start(const WatchedOperation& operation) {
  watched_ = operation;
  started_ = false;
  imageBlocks_ = 0;
  timer_.start();
}

void ProgressTimer::stop() { timer_.stop(); }

void ProgressTimer::stopAndReset() {
  timer_.stop();
  started_ = false;
}

QString ProgressTimer::deviceText(int key, const char* english) const {
  return GetLangText(deviceSection_, key, QString::fromUtf8(english));
}

void ProgressTimer::report(const QString& line) {
  display_.addEvent(line);
  display_.setCaption(line);
}

void ProgressTimer::tick() {
  if (!timer_.isActive()) return;  // a tick that was under way when the timer stopped
  // Checked before any progress call, so with nothing watched the operation is not queried and no
  // line is written.
  if (state_.gDoneCode.load(std::memory_order_acquire) == kNothingWatched) {
    stopAndReset();
    return;
  }
  bool complete = false;
  const std::int32_t written = operation_.blocksWritten();
  if (written <= 0) {
    // Several ticks may find no block written; started_ lets only the first write the start line.
    // If the first tick already sees blocks, that line is skipped.
    if (!started_) {
      started_ = true;
      if (watched_.writingDisc) report(deviceText(kStartWriting, "Start writing disc..."));
      display_.setFill(0);
      imageBlocks_ = operation_.imageSize();
    }
  } else {
    if (imageBlocks_ <= 0 || written >= imageBlocks_) imageBlocks_ = operation_.imageSize();
    if (imageBlocks_ > 0) {
      // 150000 of 350000 blocks gives 42. The product needs 64 bits: from 21,474,837 blocks on,
      // written * 100 exceeds the 32-bit range.
      const auto percent = static_cast<int>(
          std::min<std::int64_t>(kFull, static_cast<std::int64_t>(written) * kFull / imageBlocks_));
      display_.setFill(percent);
      display_.setCaption(QString::number(percent) + QLatin1Char('%'));
      complete = written >= imageBlocks_;
    }
  }
  // When the last block and a stop request meet in one tick, completion wins and abort() is not
  // called.
  if (complete) {
    stopAndReset();
    if (watched_.writingDisc)
      report(watched_.willFinalize ? deviceText(kFinalizeDisc, "Finalize disc...")
                                   : deviceText(kCloseSession, "Close session..."));
  } else if (state_.gCancel) {
    // Stopped before report(), whose event callback may pump events: a nested tick then returns at
    // once and cannot abort a second time.
    stopAndReset();
    report(watched_.writingDisc ? deviceText(kStopWriting, "Stop writing...")
                                : deviceText(kStopReading, "Stop reading..."));
    operation_.abort();
  }
}

SettleTimer::SettleTimer(int delayMs, std::function<void()> elapsed, QObject* parent)
    : QObject(parent), delayMs_(delayMs), elapsed_(std::move(elapsed)) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (elapsed_) elapsed_();
  });
}

// Calling this during a running wait begins the delay anew.
void SettleTimer::start() { timer_.start(platform::machinePauseMs(delayMs_)); }

}  // namespace framework::tasks
