#pragma once
// The Burn Backup task as the project window runs it from its third page: the project must have
// contents; the sources are analysed (or, after a completed analysis, the user may keep it);
// the totals are shown and the ready-to-burn question asks for the range of backup discs; a
// loader must answer (one rescan); then the discs are burned (backup_burn.h), the task's rows go
// into the output record, the project's row gets the run's summary and the chime plays when
// the run asks for it. Every way the task ends is an event line; the empty project, the empty
// analysis and the missing loader also a message box.
// Thread: UI; returns when the task has ended; pumps events throughout.
#include <QString>
#include <cstdint>
#include <optional>

#include "backup/engine/backup_analysis.h"
#include "backup/tasks/backup_burn.h"
#include "backup/tasks/backup_host.h"
#include "backup/tasks/ready_to_burn.h"

namespace backup {

/// What the task needs of the project window beyond the engines' host.
class BackupTaskHost : public virtual BackupHost {
 public:
  /// Analyses the project's sources (the add-files window's analysis); none when the user
  /// cancelled it.
  virtual std::optional<BackupAnalysis> analyse() = 0;
  /// The ready-to-burn question; none when the user cancelled or closed it.
  virtual std::optional<DiscRange> askRange(const ReadyToBurnFacts& facts) = 0;
  /// Finds the loaders again (the loader menu's Reset).
  virtual void rescanLoaders() = 0;
  /// Puts the task's result rows on top of the output record and saves it.
  virtual void moveResultsToRecord() = 0;
  virtual void playChime() = 0;
  /// Writes the run's summary into the project's row of the project list (a saved project).
  virtual void saveProjectSummary(const ProjectRowSummary& summary) = 0;
};

/// The project as the window holds it when the task starts.
struct BackupTaskProject {
  bool hasContents = false;
  QString name;            // the name box's text
  QString discTypeText;    // the disc-type choice's text
  std::int64_t discCapacity = 0;
  bool finalize = false;
  bool autoErase = false;
  bool separateBadDisc = false;
  bool playChime = false;
  int stopLimit = 1;
  std::int16_t dvdSpeedIndex = 0;
  std::int16_t cdSpeedIndex = 0;
  QString workFolder;
};

/// Runs the task. `analysis` is the window's last completed analysis (kept across runs until
/// the user goes back to the first two pages); the task replaces it when it analyses anew.
void doBackupTask(BackupTaskHost& host, const BackupTaskProject& project,
                  std::optional<BackupAnalysis>& analysis);

}  // namespace backup
