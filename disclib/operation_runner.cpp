/*
 * Carries an operation from start() through the worker's run() to its report. What both threads
 * touch sits in a shared block that each holds through a shared_ptr, so a worker let go by the
 * destructor still has valid memory. The report and the clearing of the running flag happen under
 * one mutex; the destructor takes the same mutex, so it either lets a report finish or prevents
 * it.
 */
#include "disclib/operation_runner.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

namespace disclib::detail {

struct OperationRunner::Shared {
  explicit Shared(ErrorSink sink) : errorSink(std::move(sink)) {}

  ErrorSink errorSink;
  OperationControl control;
  std::atomic<bool> running{false};
  std::mutex reportMutex;
  bool runnerGone = false;  // guarded by reportMutex: the worker then reports to nobody
  std::condition_variable ended;
};

OperationRunner::OperationRunner(ErrorSink errorSink)
    : shared_(std::make_shared<Shared>(std::move(errorSink))) {}

OperationRunner::~OperationRunner() {
  std::unique_lock hold(shared_->reportMutex);
  shared_->runnerGone = true;
  shared_->control.abortRequested.store(true);
  // Waiting releases the mutex, which the worker needs to clear the flag.
  const bool ended = shared_->ended.wait_for(hold, kStopWait, [this] { return !running(); });
  hold.unlock();
  if (!thread_.joinable()) return;
  if (ended) thread_.join();
  else thread_.detach();
}

bool OperationRunner::start(Work work, DoneRoutine done, std::int32_t userValue) {
  if (running()) return false;
  // Assigning to a std::thread that is still joinable would terminate the process.
  if (thread_.joinable()) thread_.join();  // the previous one has ended: only its exit is left
  OperationControl& control = shared_->control;
  control.abortRequested.store(false);
  control.blocksWritten.store(0);
  control.imageBlocks.store(0);
  // Set before the thread exists: set afterwards, it could overwrite the worker's own clearing and
  // leave the runner busy for good.
  shared_->running.store(true, std::memory_order_release);
  try {
    thread_ = std::thread(&OperationRunner::run, shared_, std::move(work), done, userValue);
  } catch (const std::system_error&) {
    // No worker exists to clear the flag, so it is taken back here.
    shared_->running.store(false, std::memory_order_release);
    return false;
  }
  return true;
}

bool OperationRunner::running() const { return shared_->running.load(std::memory_order_acquire); }

bool OperationRunner::requestAbort() {
  if (!running()) return false;
  shared_->control.abortRequested.store(true);
  return true;
}

const OperationControl& OperationRunner::control() const { return shared_->control; }

void OperationRunner::run(const std::shared_ptr<Shared>& shared, Work work, DoneRoutine done,
                          std::int32_t userValue) {
  OperationControl& control = shared->control;
  std::int32_t error = kErrorDevice;
  try {
    error = work(control);
  } catch (...) {
    error = kErrorDevice;  // nothing may escape the worker; the caller still gets its one call
  }
  work = nullptr;  // the work's captures (images, drives) go before the caller hears of the end
  // An abort request turns only a success into kErrorAborted; a real failure keeps its own number.
  if (error == kErrorNone && control.abortRequested.load()) error = kErrorAborted;
  {
    const std::lock_guard hold(shared->reportMutex);
    if (!shared->runnerGone) {
      if (error != kErrorNone) shared->errorSink(error);
      if (done != nullptr) done(error == kErrorNone ? 0 : 1, userValue);
    }
    // Cleared under the mutex so the destructor cannot test the flag and then miss the
    // notification. Until here the runner counts as busy, so a start() from within the completion
    // routine returns false.
    shared->running.store(false, std::memory_order_release);
  }
  shared->ended.notify_all();
}

}  // namespace disclib::detail
