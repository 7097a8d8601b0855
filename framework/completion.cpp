/*
 * Narrows a 32-bit result to the 16-bit code that waiting readers pick up once gDone is set.
 */
#include "framework/completion.h"

#include "framework/app_state.h"

namespace framework {

std::int16_t DoneCodeOf(std::int32_t code) {
  const auto low = static_cast<std::int16_t>(static_cast<std::uint32_t>(code) & 0xFFFFu);
  // 0x10000 has a low half of 0 and would read as success, so it becomes 1; 0x10005 becomes 5.
  return (code != 0 && low == 0) ? std::int16_t{1} : low;
}

void DoneCallback(std::int32_t code, std::int32_t) {
  AppState& state = G();
  // Relaxed is enough here: the release store of gDone that follows makes the code visible to
  // whoever loads gDone with acquire.
  state.gDoneCode.store(DoneCodeOf(code), std::memory_order_relaxed);
  state.gDone.store(true, std::memory_order_release);
}

void IgnoreFileErrorCallback(std::int32_t, std::int32_t) {}

}  // namespace framework
