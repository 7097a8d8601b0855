#pragma once
// Copying the data of one accepted backup disc into the target folder: folders created, whole
// files copied, the pieces of split files joined (across discs too), the restore mode applied
// to targets that exist, every failure a row of the restoration error list, and the disc's
// progress bar driven chunk by chunk.
//
// Nothing already in the target folder is ever harmed by a failure: a name of the backup log
// that would lead outside the target folder is refused, and so is a symbolic link in the way
// (target_files.h); a file is copied to a temporary file beside its target and renamed over it
// only when complete; a split file is joined only when its line and its pieces' lines agree
// (at least one piece, of positive size, numbered from 1 with positions that follow one
// another up to the file's size), into a temporary file, each piece checked against the log's
// positions and the whole against the file's size, and replaces the target only when the join
// is complete. A join that cannot go on is an error row, under the disc where it stopped or
// whose piece did not come. The pieces of a split file count as files accessed once it reached
// its target, on the disc where its join ended.
//
// Files, replaced or new, and folders take the permissions that the disc records, none at all
// included, and when root restores, the owner and group it records (set-user-id and
// set-group-id only with them); from a disc that records none (no Rock Ridge) files take 0644
// and folders keep the permissions they were made with. Files and folders take their
// backed-up times; a folder takes its time after its contents, at the end of every disc, and
// its permissions and owner at the end of the task, once no later disc writes into it. A
// folder of the user's own that the restore opened on its way (target_files.h) gets back the
// permissions it had then, unless its disc records others.
//
// Errors beyond the first ten thousand are counted rather than listed, and summed up in one
// row at the end of the task.
//
// Thread: UI. Blocks on every copy; lets events run every few hundredths of a second, between
// chunks and log lines, so that Stop (gCancel) abandons the copy in hand.
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <vector>

#include "backup/engine/backup_log.h"
#include "backup/engine/file_utility.h"
#include "backup/engine/stowmate_state.h"
#include "backup/restore/restore_host.h"
#include "backup/restore/target_files.h"

namespace disclib {
class DiscReader;
struct DiscEntry;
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

  /// Restores `disc`: a split file continued from the previous disc first, then, unless the
  /// task is ending, every item line of this disc, also while the split file goes on beyond
  /// this disc (which a log that the backup writes lists nothing beside).
  void restoreDisc(const DiscInHand& disc, DiscTally& tally);
  /// A copy failed for want of space on the target drive (the task ends with code 7).
  bool driveFull() const { return driveFull_; }
  /// The position of the disc that a join waits for, the one after the disc where it stopped;
  /// 0 when none waits.
  int awaitedDisc() const;
  /// At the end of the task: a join still waiting for pieces is dropped, its target left as it
  /// was; unless the user stopped the task, an error row names it under `awaited`, the disc
  /// whose piece did not come.
  void abandonPendingJoin(const DiscInHand& awaited);
  /// At the end of the task: every restored folder takes its time again, then the
  /// permissions and owner its disc records, and every folder opened on the way that its disc
  /// gives none takes the permissions it had (an error row where that fails, one of the last
  /// disc `lastDisc` for a folder that no restored line names).
  void finishFolders(const DiscInHand& lastDisc);
  /// The progress of the disc in hand with `chunks` of the current file done: the bar rises,
  /// events run when they have not for a while.
  void progress(std::int64_t chunks);
  /// At the end of the task: the errors beyond those that the error list shows are counted in
  /// one row, given the last disc's position and label.
  void listUnlistedErrors(const DiscInHand& lastDisc);
  /// Whether the file or split file of log line `line` (its index in the log's items) is
  /// restored: written, or kept out by the restore mode's choice.
  bool restored(int line) const;
  /// The position of the disc where the join of the split file of log line `line` ended
  /// (finished, failed or cut short) or waits for its next piece; 0 when it never began.
  int joinEndedOn(int line) const;

 private:
  struct Join;

  void visitLine(int line);
  void restoreFolder(const BackupLogItem& item);
  void restoreFile(int line);
  void restoreSplitFile(int line);
  /// The join of the split-file line `line` from its pieces' lines, which no other split-file
  /// line may claim afterwards; nullopt when they do not agree.
  std::optional<Join> claimJoin(int line, const QString& target);
  /// True the first time this disc lists the target `relative`; after that false, the second
  /// time with an error row: a path that a log lists again is not written again.
  bool firstListing(const QString& relative, const QString& target);
  void runPieces(int firstPiece);
  void appendPiece(int piece, const QString& discPath, std::int64_t size);
  void finishJoin();
  /// Ends the join in hand unfinished on the disc in hand: an error row unless it writes
  /// nothing, is broken already or the user stopped the task.
  void abandonJoin();
  /// The join in hand ends on the disc in hand, its temporary file going unless placed.
  void endJoin();
  /// The folders of the log met so far take their backed-up times.
  void stampFolders();

  /// The place of a target and what is there now; nullopt after its error row.
  struct Existing {
    TargetPlace place;
    std::optional<struct stat> status;  // nothing there when empty
  };
  std::optional<Existing> existingAt(const QString& relative, const QString& target);
  /// The existing-target decision: whether the backed-up file is to be written.
  bool shouldWrite(const QString& target, const struct stat& existing, const QString& source,
                   std::int64_t backedUpSize, const QString& backedUpTime);
  const FilesOpenElsewhere& filesOpenElsewhere();
  /// Copies a disc file over its target through a temporary file. False after its error row.
  bool copyOver(const disclib::DiscEntry& source, const Existing& target,
                const QString& targetPath, const QString& stamp);
  void copyFailed(const QString& target, int errorNumber);
  /// A row of the error list, while the list is not full; else only counted.
  void addError(const QString& errorText, const QString& target);
  void letEventsRun();
  /// The relative target of a log item (its name before any shortening), checked; nullopt
  /// after the error row.
  std::optional<QString> relativeTargetOf(const BackupLogItem& item);
  bool ending() const;

  RestoreHost& host_;
  StowmateState& state_;
  const CopyChoices choices_;
  const BackupLog& log_;
  TargetFolder folder_;
  const bool byRoot_;  // the restore gives files the owners their disc records
  const DiscInHand* disc_ = nullptr;
  DiscTally* tally_ = nullptr;
  std::unique_ptr<Join> join_;  // the split file in hand
  std::optional<FilesOpenElsewhere> openElsewhere_;  // gathered once per disc, when needed
  /// A folder restored from its line: its place, backed-up time, the look its disc records
  /// (none when the disc lacks the folder) and the disc that held the line.
  struct RestoredFolder {
    QString relative;
    QString stamp;
    std::optional<PendingFile::Look> look;
    DiscInHand disc;  // where its line was, without the disc's reader, gone by the task's end
  };
  std::vector<RestoredFolder> folders_;
  // The lines of every piece by its name, in log order, and how many of them split-file lines
  // have claimed: a split-file line finds its pieces without reading the lines after it, and
  // each piece line is read for one split-file line only, whatever the log holds.
  struct PieceLines {
    std::vector<int> lines;
    std::size_t claimed = 0;
  };
  QHash<QString, PieceLines> pieceLines_;
  // The targets of the files and split files that this disc's lines listed so far, each with
  // whether a line listed it again.
  QHash<QString, bool> listedOnDisc_;
  std::vector<bool> restoredLines_;  // by log line
  QHash<int, int> joinEnds_;         // the disc of each split-file line's join, by log line
  std::int64_t listedErrors_ = 0;
  std::int64_t unlistedErrors_ = 0;
  QElapsedTimer sinceEvents_;
  bool driveFull_ = false;
};

}  // namespace backup
