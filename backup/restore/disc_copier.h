#pragma once
// Copying the data of one accepted backup disc into the target folder: folders created, whole
// files copied, the pieces of split files joined (across discs too), the restore mode applied
// to targets that exist, every failure a row of the restoration error list, and the disc's
// progress bar driven chunk by chunk.
//
// Nothing already in the target folder is ever harmed by a failure: a name of the backup log
// that would lead outside the target folder is refused; a file is copied to a temporary file
// beside its target and renamed over it only when complete; a split file is joined into a
// temporary file, each piece checked against the log's positions and the whole against the
// file's size, and replaces the target only when the join is complete.
//
// Thread: UI. Blocks on every copy; lets events run after each chunk and each log line, so
// that Stop (gCancel) abandons the copy in hand.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "backup/engine/backup_log.h"
#include "backup/engine/stowmate_state.h"
#include "backup/restore/restore_host.h"

namespace disclib {
class DiscReader;
}

namespace backup {

/// What the user chose for a restore's files.
struct CopyChoices {
  QString targetFolder;  // an existing folder; ends in '/'
  RestoreMode mode = kReplaceAll;
  bool skipOpen = true;
  bool skipSystem = true;
};

/// The disc in the drive, as the disc loop accepted it.
struct DiscInHand {
  const disclib::DiscReader* reader = nullptr;
  int position = 0;  // in the set, 1-based
  QString label;     // volume label
};

/// The counters of one disc: files and pieces copied and not copied by choice, and the bytes
/// to restore, finished and finished once the file in hand is done.
struct DiscTally {
  std::int64_t filesAccessed = 0;
  std::int64_t filesSkipped = 0;
  std::int64_t total = 0;
  std::int64_t done = 0;
  std::int64_t next = 0;
  int bar = 0;  // the progress bar's value: it never moves back within a disc
};

class DiscCopier {
 public:
  /// `log` must outlive the copier.
  DiscCopier(RestoreHost& host, const CopyChoices& choices, const BackupLog& log);
  /// Drops a join still waiting for its next disc (its temporary file goes).
  ~DiscCopier();
  DiscCopier(const DiscCopier&) = delete;
  DiscCopier& operator=(const DiscCopier&) = delete;

  /// Restores `disc`: a split file continued from the previous disc first, then, unless it
  /// goes on beyond this disc or the task is ending, every item line of this disc.
  void restoreDisc(const DiscInHand& disc, DiscTally& tally);
  /// A copy failed for want of space on the target drive (the task ends with code 7).
  bool driveFull() const { return driveFull_; }
  /// At the end of the task: a join still waiting for pieces is dropped, its target left as it
  /// was; unless the user stopped the task, an error row names it.
  void abandonPendingJoin(const DiscInHand& lastDisc);
  /// The progress of the disc in hand with `chunks` of the current file done: the bar rises,
  /// events run once.
  void progress(std::int64_t chunks);

 private:
  struct Join;

  void visitLine(int line);
  void restoreFolder(const QStringList& item);
  void restoreFile(const QStringList& item);
  void restoreSplitFile(int line);
  void runPieces(int firstPiece);
  void appendPiece(int piece, const QString& discPath, std::int64_t size);
  void finishJoin();
  void dropJoin();

  /// The existing-target decision: whether the backed-up file is to be written.
  bool shouldWrite(const QString& target, const QString& source, std::int64_t backedUpSize,
                   const QString& backedUpTime);
  /// Copies a disc file over `target` through a temporary file. False after its error row.
  bool copyOver(const QString& source, const QString& target, const QString& stamp);
  void copyFailed(const QString& target, int errorNumber);
  void addError(const QString& errorText, const QString& target);
  /// The target of a log name joined to the target folder; nullopt after the error row.
  std::optional<QString> targetOf(const QString& name);
  bool ending() const;

  RestoreHost& host_;
  StowmateState& state_;
  const CopyChoices choices_;
  const BackupLog& log_;
  const DiscInHand* disc_ = nullptr;
  DiscTally* tally_ = nullptr;
  std::unique_ptr<Join> join_;  // the split file in hand
  bool driveFull_ = false;
};

}  // namespace backup
