#pragma once
// The Restore Backup task: the discs of one backup set, loaded one after another by the
// loader, restored into a target folder. The first disc's backup log is read and the user
// confirms the set (the question confirms itself when nobody answers); every disc is then
// checked by its position in the set (it must bear disc 1's set identity, the volume set that
// the backup burn writes on every disc of a set, so that a disc of another backup of the
// project is an incorrect disc; the files of that position must be on it; a disc without any is
// told apart by its label as an incorrect disc or one without data) and its data copied back
// (disc_copier.h). Each disc gets one result row and is ejected, rejected or left for the next
// disc change; the task ends with an end code, its text and the totals, and names every disc
// of the set that was not restored to its end, with the files of it that were not restored and
// their bytes.
//
// End codes: 0 complete (also when the tank runs empty after the first disc), 1 stopped by the
// user, 2 device error, 3 input tank empty at the first disc, 7 target drive full, 8 wrong,
// blank or unknown disc, 9 backup log missing or invalid on the first disc.
//
// A disc on which copies failed counts as an error, not as restored. A target that is not an
// existing folder, or one that this process cannot write into, is refused before any disc is
// loaded.
// Thread: UI; returns when the task has ended. Pumps events throughout and blocks on every
// loader command and copy.
#include <QString>
#include <cstdint>

#include "backup/restore/disc_copier.h"
#include "backup/restore/restore_host.h"
#include "framework/tasks/task_host.h"

namespace backup {

/// The restore's end codes beyond the shared ones.
enum RestoreEndCode : std::int16_t {
  kRestoreDriveFull = 7,
  kRestoreIncorrectDisc = 8,
  kRestoreNoBackupLog = 9,
};

/// The task page of the restore window (an engine window has one) whose lists the task fills.
inline constexpr std::int16_t kRestorePage = 1;

struct RestoreRequest {
  CopyChoices copy;
  bool separateBadDisc = false;
  bool playChime = false;  // asked for at the end unless the run was stopped or never began
};

struct RestoreOutcome {
  bool started = false;  // false: the target was refused and no disc was loaded
  std::int16_t endCode = 0;
  int discsRestored = 0;
  int discsFailed = 0;
  int discsError = 0;
};

/// Whether `path` names an existing folder (not a file) that can be restored into.
bool IsRestoreTarget(const QString& path);

/// Whether this process can make a file in the folder `path`: its permissions, its file
/// system and its flags allow it. Blocks on the file system; leaves nothing behind.
bool CanWriteInto(const QString& path);

/// Runs the task on the loader and burner that the host's drive list names.
RestoreOutcome doRestoreBackup(RestoreHost& host, const RestoreRequest& request);

}  // namespace backup
