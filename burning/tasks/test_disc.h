#pragma once
// The Test Disc task: discs fed by the loader one after another, each identified (medium,
// capacity class, volume label) and, as the page's boxes ask, measured: its capacity, the read
// speeds and, on a writable medium, the write speeds the burner accepts with it. Nothing is
// written. Every loaded disc gives one result row; only a disc of unknown type counts as bad.
// Ends after the number of discs (0: until the tank is empty), on Stop or on a loader error.
// Thread: UI; returns when the task has ended; pumps events throughout and blocks on every
// loader command and speed query.
#include "burning/tasks/task_host.h"

namespace burning {

void doTestDisc(PressmateHost& host);

}  // namespace burning
