#pragma once
// The Burn Data task: every data disc of the list, once per copy, burned onto discs that the
// loader feeds, each disc checked first and sorted afterwards; a disc that does not succeed
// hands its data on to the next disc. Thread: UI; returns when the task has ended (its end
// shows only as event lines); pumps events throughout and blocks on every loader command.
#include "burning/tasks/task_host.h"

namespace burning {

void doBurnData(PressmateHost& host);

}  // namespace burning
