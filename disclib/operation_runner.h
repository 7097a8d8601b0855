#pragma once
// Runs the one long operation of the process on a worker thread and ends it with exactly one
// call of the caller's completion routine.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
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

  explicit OperationRunner(ErrorSink errorSink) : errorSink_(std::move(errorSink)) {}
  /// Waits for a running operation (asking it to stop first).
  ~OperationRunner();
  OperationRunner(const OperationRunner&) = delete;
  OperationRunner& operator=(const OperationRunner&) = delete;

  /// Starts `work` on a new thread. False (and no completion ever) when an operation is still
  /// running or no thread could be made. Thread: the caller's (UI) thread.
  bool start(Work work, DoneRoutine done, std::int32_t userValue);
  /// True from start until the completion routine has returned.
  bool running() const { return running_.load(std::memory_order_acquire); }
  /// Asks the running operation to stop. False when none runs.
  bool requestAbort();
  const OperationControl& control() const { return control_; }

 private:
  void run(Work work, DoneRoutine done, std::int32_t userValue);

  ErrorSink errorSink_;
  OperationControl control_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

}  // namespace disclib::detail
