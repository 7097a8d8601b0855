#pragma once
// The Burn Image task: every image file of the Burn Disc Image list, once per copy, burned
// unchanged onto discs that the loader feeds, each disc checked first and sorted afterwards;
// an image whose disc did not succeed goes onto the next disc. An image starts at the first
// block of its disc, so it is burned only onto a blank disc: a disc holding data is refused
// ("Disc not empty.") unless the automatic erase has made it blank. A missing image file is
// found before anything is done to the disc.
// Thread: UI; returns when the task has ended (its end shows only as event lines); pumps
// events throughout and blocks on every loader command.
#include "burning/tasks/task_host.h"

namespace burning {

void doBurnImage(PressmateHost& host);

}  // namespace burning
