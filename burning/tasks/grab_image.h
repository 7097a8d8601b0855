#pragma once
// The Grab Image task: the n-th disc the loader feeds is read at file level (its whole tree,
// volume label kept) into the image file of row n of the target list, once per row; the task
// ends after the last row's disc or when the input tank runs empty. Only a disc of unknown type
// is separated; every other failure goes to the output tub. An image is built under a private
// name in the output folder and takes its row's name only when it is complete, so a disc that
// fails never deletes or replaces a file that was there before.
// Thread: UI; returns when the task has ended (its end shows only as event lines); pumps
// events throughout and blocks on every loader command.
#include "burning/tasks/task_host.h"

namespace burning {

void doGrabImage(PressmateHost& host);

}  // namespace burning
