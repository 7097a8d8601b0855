#pragma once
// The Erase Rewritable Disc task: discs fed by the loader one after another, each rewritable
// one erased quickly or fully as the page says (the choice and its task name are read at every
// pass), empty ones skipped on request, those that cannot be erased recorded as type errors
// and put aside when bad discs are separated. Every loaded disc gives one result row; no disc
// is tried twice. Ends after the number of discs (0: until the tank is empty), on Stop (an
// erase once started runs to its end) or on a loader error.
// Thread: UI; returns when the task has ended; pumps events throughout and blocks on every
// loader command.
#include "burning/tasks/task_host.h"

namespace burning {

void doEraseRewritable(PressmateHost& host);

}  // namespace burning
