/*
 * Names every text of the restore as a section, a key number and its English wording, so that the
 * task code refers to constants instead of bare keys. The same number recurs between helpers, as
 * 44 does in taskResult and eventMessage, so a number identifies a text only together with its
 * section. The constants are inline, which gives the program one object for each text however many
 * files include them.
 */
#pragma once
// The language texts of the restore, in the backup application's sections and numbers. The
// disc change and detection lines are those of the backup burn (backup/tasks/task_texts.h).
#include "backup/tasks/task_texts.h"

namespace backup::restore_texts {

using texts::deviceStatus;
using texts::eventMessage;
using texts::taskResult;

// The wording arrives as a plain pointer at run time, which QStringLiteral cannot take, hence
// fromUtf8.
inline framework::LangRef errorList(int number, const char* english) {
  return {QStringLiteral("Error_List"), number, QString::fromUtf8(english)};
}

inline const framework::LangRef kRestoreTask{QStringLiteral("Task_Type"), 4,
                                             QStringLiteral("Restore")};

// Result rows.
inline const framework::LangRef kStoppedByUserShort = taskResult(3, "Stopped by user");
inline const framework::LangRef kDiscEmpty = taskResult(33, "Disc empty.");
// A log that is there but malformed and a log that is absent get separate result rows, although
// both lead to end code 9.
inline const framework::LangRef kLogFormatError = taskResult(42, "Backup Log file format error.");
inline const framework::LangRef kLogNotFound = taskResult(43, "Backup Log not found.");
inline const framework::LangRef kIncorrectDisc = taskResult(44, "Incorrect backup disc");
inline const framework::LangRef kNoBackupData = taskResult(45, "No backup data");
inline const framework::LangRef kFilesAccessed = taskResult(46, "% file(s) accessed");
inline const framework::LangRef kFilesSkipped = taskResult(47, "% file(s) skipped");
inline const framework::LangRef kNoneRestored = taskResult(48, "None restored");

// Event lines.
inline const framework::LangRef kTotalFiles = eventMessage(6, "Total File(s):");
// LinesOf puts two blanks between caption and value, so a caption ends at its colon without a
// blank of its own.
inline const framework::LangRef kTotalSize = eventMessage(8, "Total File Size:");
inline const framework::LangRef kReadingLog = eventMessage(32, "Reading Backup Log file...");
inline const framework::LangRef kBackupTime = eventMessage(33, "Backup Date/Time:");
inline const framework::LangRef kDiscCount = eventMessage(34, "Number of Disc(s):");
inline const framework::LangRef kSplitFiles = eventMessage(35, "Split File(s):");
// Not among the five lines of LinesOf, although ReadyToRestoreFacts carries the project name too.
inline const framework::LangRef kBackupProject = eventMessage(36, "Backup Project:");
inline const framework::LangRef kCheckingDisc = eventMessage(37, "Checking backup disc...");
inline const framework::LangRef kAppending = eventMessage(39, "Appending");
inline const framework::LangRef kCopying = eventMessage(40, "Copying");
// This line and the next two word the end codes 7, 8 and 9 of RestoreEndCode.
inline const framework::LangRef kEndDriveFull =
    eventMessage(41, "Task stopped by insufficient drive space.");
inline const framework::LangRef kEndIncorrectDisc =
    eventMessage(42, "Task stopped by incorrect backup disc.");
inline const framework::LangRef kEndNoLog =
    eventMessage(43, "Unable to read Backup Log on first disc.");
inline const framework::LangRef kDiscsRestored = eventMessage(44, "% disc(s) restored.");
inline const framework::LangRef kDiscsError = eventMessage(45, "% disc(s) error.");
// Key 44 also names "% disc(s) restored."; a language file holds one text for a key, so the
// start line has a key of its own.
inline const framework::LangRef kStartRestoring = eventMessage(46, "Start restoring backup data...");
// Words the refusal of a path that fails IsRestoreTarget; kTargetNotWritable is the counterpart
// for CanWriteInto.
inline const framework::LangRef kTargetNotFolder =
    eventMessage(47, "The target '%' is not a folder.");
inline const framework::LangRef kSetNotWhole =
    eventMessage(48, "The backup set is not restored whole: % disc(s) not restored.");
inline const framework::LangRef kDiscNotRestored = eventMessage(49, "% not restored:");
inline const framework::LangRef kFileCount = eventMessage(50, "% file(s)");
inline const framework::LangRef kTargetNotWritable =
    eventMessage(51, "The target '%' cannot be written.");

// Error list.
inline const framework::LangRef kWriteInterrupted = errorList(15, "Write interrupted");
inline const framework::LangRef kSourceNotFound = errorList(16, "Source file not found");
// SafeRelativePath gives nullopt for such names. It refuses every ".." part, so "a/../b" is turned
// down although it would end up inside the folder.
inline const framework::LangRef kUnsafeName =
    errorList(17, "Name refused: it leads outside the target folder");
inline const framework::LangRef kPieceSize =
    errorList(18, "Piece size differs from the Backup Log");
// The existing file can be kept because the new data go into a PendingFile, which leaves the
// target's name alone until it is placed. The wording is right only where a file stood there
// before; key 31 serves the other case, as key 32 does for key 22.
inline const framework::LangRef kJoinIncomplete =
    errorList(19, "Split file incomplete: the existing file is kept");
inline const framework::LangRef kLinkInTheWay =
    errorList(20, "A symbolic link is in the way: nothing is written through it");
inline const framework::LangRef kSplitLineDamaged =
    errorList(21, "Split file lines of the Backup Log disagree: not restored");
inline const framework::LangRef kFileSize =
    errorList(22, "File size differs from the Backup Log: the existing file is kept");
inline const framework::LangRef kListedAgain =
    errorList(29, "Listed again on this disc in the Backup Log: not restored again");
inline const framework::LangRef kErrorsNotListed = errorList(30, "% more error(s), not listed");
// The same two, where no file of the name is in the target folder.
inline const framework::LangRef kJoinIncompleteNotRestored =
    errorList(31, "Split file incomplete: not restored");
inline const framework::LangRef kFileSizeNotRestored =
    errorList(32, "File size differs from the Backup Log: not restored");

}  // namespace backup::restore_texts
