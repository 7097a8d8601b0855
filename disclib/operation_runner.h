#pragma once
// Runs the one long operation of the process on a worker thread and ends it with exactly one
// call of the caller's completion routine.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "disclib/disclib.h"

namespace disclib::detail {

/// What the running operation shares with the calling thread.
struct OperationControl {
  std::atomic<bool> abortRequested{false};
  std::atomic<std::int32_t> blocksWritten{0};
  std::atomic<std::int32_t> imageBlocks{0};
};

class OperationRunner {
 public:
  /// The work: returns kErrorNone on success, else the error number of the failure. It must
  /// release every library object it holds before it returns.
  using Work = std::function<std::int32_t(OperationControl&)>;
  /// Called on the worker with a failure's error number, before the completion routine.
  using ErrorSink = std::function<void(std::int32_t)>;

  /// How long the runner's end waits for an operation it asked to stop.
  static constexpr std::chrono::seconds kStopWait{5};

  explicit OperationRunner(ErrorSink errorSink);
  /// The library's end, at the end of the process: asks a running operation to stop and waits
  /// for it up to kStopWait. One that takes no notice (a drive that ignores the stop) is let go:
  /// its thread ends whenever the drive lets it, or with the process. Neither way are the error
  /// sink or the completion routine called any more: the library and its caller are going.
  ~OperationRunner();
  OperationRunner(const OperationRunner&) = delete;
  OperationRunner& operator=(const OperationRunner&) = delete;

  /// Starts `work` on a new thread. False (and no completion ever) when an operation is still
  /// running or no thread could be made. Thread: the caller's (UI) thread.
  bool start(Work work, DoneRoutine done, std::int32_t userValue);
  /// True from start until the completion routine has returned.
  bool running() const;
  /// Asks the running operation to stop. False when none runs.
  bool requestAbort();
  const OperationControl& control() const;

 private:
  /// What the worker reaches: it lives as long as the runner or the worker, whichever is longer.
  struct Shared;
  static void run(const std::shared_ptr<Shared>& shared, Work work, DoneRoutine done,
                  std::int32_t userValue);

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace disclib::detail
