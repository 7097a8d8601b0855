#include "disclib/operation_runner.h"

#include <system_error>

namespace disclib::detail {

OperationRunner::~OperationRunner() {
  requestAbort();
  if (thread_.joinable()) thread_.join();
}

bool OperationRunner::start(Work work, DoneRoutine done, std::int32_t userValue) {
  if (running()) return false;
  if (thread_.joinable()) thread_.join();  // the previous one has ended: only its exit is left
  control_.abortRequested.store(false);
  control_.blocksWritten.store(0);
  control_.imageBlocks.store(0);
  running_.store(true, std::memory_order_release);
  try {
    thread_ = std::thread(&OperationRunner::run, this, std::move(work), done, userValue);
  } catch (const std::system_error&) {
    running_.store(false, std::memory_order_release);
    return false;
  }
  return true;
}

bool OperationRunner::requestAbort() {
  if (!running()) return false;
  control_.abortRequested.store(true);
  return true;
}

void OperationRunner::run(Work work, DoneRoutine done, std::int32_t userValue) {
  std::int32_t error = kErrorDevice;
  try {
    error = work(control_);
  } catch (...) {
    error = kErrorDevice;  // nothing may escape the worker; the caller still gets its one call
  }
  work = nullptr;  // the work's captures (images, drives) go before the caller hears of the end
  if (error == kErrorNone && control_.abortRequested.load()) error = kErrorAborted;
  if (error != kErrorNone) errorSink_(error);
  if (done != nullptr) done(error == kErrorNone ? 0 : 1, userValue);
  running_.store(false, std::memory_order_release);
}

}  // namespace disclib::detail
