#pragma once
// The Burn Backup task: the backup discs first..last of an analysed set burned one by one onto
// discs that the loader feeds. Each disc is checked (writable, of the project's capacity,
// empty or erased, with the free space), laid out from its rows of the set (the backup log at
// the root of disc 1, pieces of split files in their folders, folders with the permissions,
// owner and times of their source folders), labelled "Backup n/N", marked with the set's
// identity (a digest of its backup log, as the volume set: the restore tells a disc of another
// backup by it) and burned; files that did not reach it (gone, or no longer the file the
// analysis logged) go to the backup error list and its note. A disc whose layout refuses an
// item is not burned at all (the item is listed and the disc counts as failed), so no disc
// reports "Success" without all of its rows. A disc that fails is tried again on the next disc
// from the input tank; the run stops on Stop, a device error, an empty tank or after the set
// number of failed discs.
//
// Stop pressed while a disc is checked, erased or laid out ends the run before anything is
// written to that disc: it is left untouched, not spoilt by a burn that would be aborted at
// once.
// Thread: UI; returns when the task has ended. Pumps events throughout and blocks on every
// loader command.
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "backup/engine/layout_row.h"
#include "backup/tasks/backup_host.h"

namespace backup {

struct BackupBurnRequest {
  const Layout* layout = nullptr;   // the analysed set; must outlive the run
  std::int64_t discCount = 0;       // N, the discs of the whole set
  int firstDisc = 1;                // the range to burn, 1-based
  int lastDisc = 1;
  QString projectName;              // blanks trimmed; empty: "New Project"
  QString discTypeText;             // the project's disc-type choice, for the run summary
  std::int64_t discCapacity = 0;    // what a disc must offer, total and free
  bool finalize = false;
  bool autoErase = false;
  bool separateBadDisc = false;
  bool playChime = false;
  int stopLimit = 1;                // failed discs that stop the run
  std::int16_t dvdSpeedIndex = 0;
  std::int16_t cdSpeedIndex = 0;
  QString workFolder;               // private; ends in '/'; the burn error logs go there
  QDateTime startTime;              // when the task started (analysis included)
};

/// The eight texts of a run's summary in the project list: last backup time, files, size,
/// discs burned of N, disc type, duration, result and note.
using ProjectRowSummary = std::array<QString, 8>;

struct BackupRunOutcome {
  std::int16_t endCode = 0;              // framework::tasks::TaskEndCode
  std::optional<ProjectRowSummary> summary;  // none when the tank was empty at the first disc
  std::int64_t files = 0;                // on the discs burned
  std::int64_t bytes = 0;
  int discsBurned = 0;
};

BackupRunOutcome doBurnBackup(BackupHost& host, const BackupBurnRequest& request);

}  // namespace backup
