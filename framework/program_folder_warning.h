#pragma once
// The program folder holds everything a disc program keeps (settings, list files, records,
// projects). When this user cannot write it, every save fails; a program says so once, as it
// starts, rather than at the first failed save after a task.
#include "framework/prompt.h"

namespace framework {

/// When the program folder cannot be written by this user: says so in a warning box through
/// `prompt` (the profile's folderNotWritable text) and on stderr with the system's reason.
/// Nothing otherwise. Thread: UI; blocks while the box is open.
void WarnOfUnwritableProgramFolder(Prompt& prompt);

}  // namespace framework
