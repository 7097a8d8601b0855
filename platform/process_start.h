#pragma once
// Whether the process that wrote a file, known by its process id, may still run. The id alone
// cannot tell: the system gives the id of a process that ended to a later one, of any program.
// A process that started after the file was last written cannot be the one that wrote it.
// Stateless; thread: any; blocks only on reading /proc.
#include <sys/types.h>

#include <ctime>

namespace platform {

/// Whether the writer of a file last written at `written` (its modification time), which ran
/// as process `pid`, may still run: a process has that id now and started no later than
/// `written`. A process whose start cannot be read counts as the writer.
bool writerMayStillRun(pid_t pid, const timespec& written);

}  // namespace platform
