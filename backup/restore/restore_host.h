#pragma once
// What the restore uses of the restore window beyond the shared task host: its error list, a
// bold event line, the Stop button, and the two questions of a restore (is this the backup set
// to restore, and may an existing file be replaced). Windows answer with their dialogs, tests
// with a script.
// Every call is made on the user-interface thread; the questions block until answered.
#include <QString>
#include <cstdint>

#include "backup/tasks/backup_host.h"

namespace backup {

/// The figures of a backup set, as its log on the first disc gives them.
struct ReadyToRestoreFacts {
  QString projectName;
  QString backupTime;        // "yyyymmddhhmmss"
  std::int64_t discs = 0;
  std::int64_t files = 0;    // whole files and split files
  std::int64_t totalBytes = 0;
  std::int64_t splitFiles = 0;
};

/// A file of the backup whose target exists already.
struct ReplaceQuestion {
  QString target;            // the existing file
  QString source;            // the backed-up file (on the disc; the target for a split file)
  std::int64_t existingSize = 0;
  std::int64_t backedUpSize = 0;
  QString existingTime;      // "yyyymmddhhmmss"
  QString backedUpTime;
};

/// The five lines of the set's figures as the ready-to-restore question and the event list
/// show them ([Event_Message]): backup time, discs, files, total size, split files; each a
/// caption, two blanks and the value.
struct ReadyToRestoreLines {
  QString backupTime;
  QString discs;
  QString files;
  QString totalSize;
  QString splitFiles;
};
ReadyToRestoreLines LinesOf(const ReadyToRestoreFacts& facts);

/// A "yyyymmddhhmmss" stamp in the program's date and time form (the system's, unless the program
/// chose another), seconds included; the stamp as
/// "yyyy/mm/dd hh:mm:ss" when it is no valid time.
QString StampText(const QString& stamp);

enum class ReplaceAnswer { Keep = 0, Replace = 1, StopTask = 2 };

/// The two questions of a restore; the windows answer them with their dialogs.
class RestoreQuestions {
 public:
  virtual ~RestoreQuestions() = default;
  /// The ready-to-restore question: true when the user confirms the set (or lets it confirm
  /// itself), false on Cancel or close.
  virtual bool confirmBackupSet(const ReadyToRestoreFacts& facts) = 0;
  /// The file-exists question of the confirming restore mode.
  virtual ReplaceAnswer askReplace(const ReplaceQuestion& question) = 0;
};

/// The restoration error list is the engine windows' error list (BackupHost): each row names
/// the disc's position in the set, its volume label, the error and the folder or file that
/// was not restored.
class RestoreHost : public virtual BackupHost, public virtual RestoreQuestions {
 public:
  /// Enables the Stop button (once the set is confirmed).
  virtual void enableStop() = 0;
};

}  // namespace backup
