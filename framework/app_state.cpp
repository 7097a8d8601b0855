#include "framework/app_state.h"

namespace framework {
namespace {

AppState& defaultState() {
  static AppState state;
  return state;
}

std::atomic<AppState*> bound{nullptr};

}  // namespace

AppState& G() {
  AppState* state = bound.load(std::memory_order_acquire);
  return state ? *state : defaultState();
}

void bindAppState(AppState& state) { bound.store(&state, std::memory_order_release); }

}  // namespace framework
