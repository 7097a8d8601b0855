/*
 * Gives the framework's bound application state as the controller's own.
 */
#include "controller/controller_state.h"

namespace controller {

ControllerState& CS() { return framework::StateAs<ControllerState>(framework::G()); }

}  // namespace controller
