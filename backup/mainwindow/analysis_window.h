#pragma once
// The analysis of a backup run inside the add-files window in its analysis mode: the window
// shows which project item is being listed and then that the rows are sorted, its Abort button
// is the analysis' cancel request, and a name that a disc cannot hold is asked about there.
// Thread: UI; blocks in the window's modal loop until the analysis has ended or was aborted.
#include <optional>

#include "backup/engine/backup_analysis.h"

namespace framework {
class Prompt;
}

namespace backup {

/// Runs the analysis of `request`; none when the user aborted it. The window is the
/// application's add-files window (gAddFilesForm while it is open); `prompt` asks its questions.
std::optional<BackupAnalysis> AnalyseInAddFilesWindow(const AnalysisRequest& request,
                                                      framework::Prompt& prompt);

}  // namespace backup
