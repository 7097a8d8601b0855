#pragma once
// The loader controller's state: the framework's variables where the role is the same
// (gOptionsFile, gLangFile, gLangIndex, gLoaderCount, gCommandBusy) and the controller's own.
// One object for the life of the process, bound in main (framework::bindAppState) and in every
// test fixture. Thread: UI only.
#include <QString>
#include <cstdint>

#include "framework/app_state.h"

namespace controller {

struct ControllerState : framework::AppState {
  QString gControllerTitle;        // ControllerWindowTitle
  std::int32_t gStartCommand = 0;  // the command of the command line; 0 for none
  bool gLoaderFound = false;       // the last scan counted a loader; false before the first
};

/// The bound state as the controller's own; stops the program when another kind is bound.
ControllerState& CS();

}  // namespace controller
