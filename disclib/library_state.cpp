/*
 * Keeps the process-wide state in one place and guards the way to it: a check that refuses a call
 * stores the error number and returns null, empty or 0, which the caller can pass straight on.
 */
#include "disclib/library_state.h"

#include <algorithm>
#include <climits>

namespace disclib::detail {

LibraryState& state() {
  static LibraryState s;
  return s;
}

std::int32_t fail(std::int32_t error) {
  state().lastError.store(error);
  return 0;
}

const DriveAddress* idleDrive() {
  auto& s = state();
  if (s.runner.running()) {
    s.lastError.store(kErrorBusy);
    return nullptr;
  }
  if (!s.selected) {
    s.lastError.store(kErrorNoDevice);
    return nullptr;
  }
  // Points into the shared state, so a job that runs on after the call copies the address.
  return &*s.selected;
}

std::optional<MediumFacts> selectedMedium() {
  const DriveAddress* drive = idleDrive();
  if (drive == nullptr) return std::nullopt;
  auto facts = readMediumFacts(*drive);
  if (!facts) state().lastError.store(kErrorNotReady);
  return facts;
}

std::int32_t clampBlocks(std::int64_t blocks) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(blocks, INT32_MAX));
}

}  // namespace disclib::detail
