/*
 * Gives callers the framework's global state by reference, typed as StowmateState.
 */
#include "backup/engine/stowmate_state.h"

namespace backup {

StowmateState& StowmateG() { return framework::StateAs<StowmateState>(framework::G()); }

}  // namespace backup
