/*
 * Keeps the bound state in one atomic pointer: bindAppState publishes it with release and G()
 * loads it with acquire, so a worker thread that gets the state through G() also sees what was
 * written to it before the binding.
 */
#include "framework/app_state.h"

#include <QtGlobal>

namespace framework {
namespace {

std::atomic<AppState*> bound{nullptr};

}  // namespace

AppState& G() {
  AppState* state = bound.load(std::memory_order_acquire);
  if (!state) qFatal("No application state is bound: the program must bind its state first.");
  return *state;
}

void bindAppState(AppState& state) { bound.store(&state, std::memory_order_release); }

void unbindAppState() { bound.store(nullptr, std::memory_order_release); }

void FailOnStateType(const char* wanted) {
  qFatal("The application state is not of the type %s that the caller needs.", wanted);
}

}  // namespace framework
