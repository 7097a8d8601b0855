/*
 * Builds each text as a LangRef from a section, a number and the English wording. Section and
 * number identify a text only together: 25 occurs in three sections. The three helpers fill in the
 * section for most constants, and the two constants outside those sections spell it out. Single
 * texts come first, then kPass and kWriteChecks are put together from some of them and from
 * further texts. That order matters, because the constants are initialised at run time in the
 * order they stand here.
 */
#pragma once
// The language texts of the backup application's tasks, in its own sections and numbers, and
// the sets of them that the shared task routines take.
#include "framework/app_profile.h"
#include "framework/tasks/task_texts.h"

namespace backup::texts {

// The section is a fixed literal, as QStringLiteral needs one. The English text arrives as a
// pointer, and fromUtf8 makes its own copy of it.
inline framework::LangRef deviceStatus(int number, const char* english) {
  return {QStringLiteral("Device_Status_Message"), number, QString::fromUtf8(english)};
}
// For example, taskResult(7, "Error") gives section Task_Result, number 7 and the text "Error".
inline framework::LangRef taskResult(int number, const char* english) {
  return {QStringLiteral("Task_Result"), number, QString::fromUtf8(english)};
}
// Numbers 5 and 26 here repeat the wording of Task_Result 7 and 8 but are entries of their own, so
// changing one pair leaves the other as it was.
inline framework::LangRef eventMessage(int number, const char* english) {
  return {QStringLiteral("Event_Message"), number, QString::fromUtf8(english)};
}

inline const framework::LangRef kBackupTask{QStringLiteral("Task_Type"), 3,
                                            QStringLiteral("Backup")};
inline const framework::LangRef kNewProject{QStringLiteral("Burn_Backup"), 25,
                                            QStringLiteral("New Project")};

inline const framework::LangRef kRemoveDisc = deviceStatus(11, "Remove disc #% ...");

inline const framework::LangRef kStop = taskResult(1, "Stop");
inline const framework::LangRef kUntouched = taskResult(2, "Untouched");
inline const framework::LangRef kStopByUser = taskResult(3, "Stopped by user.");
inline const framework::LangRef kSuccess = taskResult(4, "Success");
// A disc whose source changed during the write gets this result; a pressed disc, refused for the
// burn, gets kError.
inline const framework::LangRef kFailed = taskResult(5, "Failed");
inline const framework::LangRef kElapsed = taskResult(6, "Elapsed:");
inline const framework::LangRef kError = taskResult(7, "Error");
inline const framework::LangRef kErrorColon = taskResult(8, "Error:");
inline const framework::LangRef kCannotRecord = taskResult(9, "Unable to execute record function.");
inline const framework::LangRef kDataAccessError = taskResult(10, "Data access error.");
inline const framework::LangRef kFreeSpaceShort = taskResult(11, "Free space insufficient:");
inline const framework::LangRef kAutoEraseFailed = taskResult(12, "Auto erasing failed.");
inline const framework::LangRef kDiscTypeMismatch = taskResult(13, "Disc type mismatch.");
inline const framework::LangRef kNotWritable = taskResult(14, "Disc not writable.");
inline const framework::LangRef kNotEmpty = taskResult(25, "Disc not empty.");
inline const framework::LangRef kSkippedFiles = taskResult(38, "Skipped error file(s):");
inline const framework::LangRef kAbort = taskResult(39, "Abort");
// The % marks the place of the count: one bad disc gives "1 disc(s) error". A new wording has to
// keep it.
inline const framework::LangRef kDiscsError = taskResult(40, "% disc(s) error");
inline const framework::LangRef kFilesError = taskResult(41, "% file(s) error");
inline const framework::LangRef kDiscErased = taskResult(90, "Disc erased.");

inline const framework::LangRef kQuickErase = eventMessage(17, "Quick erasing non-empty disc...");
inline const framework::LangRef kBurnBackup = eventMessage(18, "Burn Backup");
inline const framework::LangRef kCollecting =
    eventMessage(19, "Collecting file/folder to be burned on disc...");
inline const framework::LangRef kSettingTracks = eventMessage(20, "Setting disc track information...");
inline const framework::LangRef kDiscsBurned = eventMessage(27, "% disc(s) burned.");

// Designated initialisers must follow the order in which PassTexts declares its members. The {}
// entries have no backup text. The failureLimit text keeps its full stop because the summary puts
// the count behind it.
inline const framework::tasks::PassTexts kPass{
    .loadDiscNumber = deviceStatus(6, "Load Disc #"),
    .detect = {.errorColon = deviceStatus(10, "Error:"),
               .detectDisc = deviceStatus(7, "Detecting disc..."),
               .noDiscLoaded = deviceStatus(9, "No disc loaded."),
               .discType = deviceStatus(8, "Disc type:")},
    .stop = kStop,
    .untouched = kUntouched,
    .stopByUser = kStopByUser,
    .error = kError,
    .unknown = taskResult(15, "Unknown"),
    .unknownDiscType = taskResult(16, "Unknown disc type."),
    .testPrefix = {},
    .ejectDisc = deviceStatus(12, "Eject disc."),
    .eventErrorColon = eventMessage(26, "Error:"),
    .errorTitle = eventMessage(5, "Error"),
    .discsFailed = eventMessage(28, "% disc(s) failed."),
    .discsTypeError = eventMessage(29, "% disc(s) type error."),
    .end = {.complete = eventMessage(22, "Task complete."),
            .stoppedByUser = eventMessage(23, "Task stopped by user."),
            .deviceError = eventMessage(24, "Task interrupted by device error."),
            .tankEmpty = eventMessage(25, "Disc input tank empty!"),
            .noTargetDisc = {},
            .noTargetAfterReadError = {},
            .readError = {},
            .copyError = {},
            .failureLimit = eventMessage(21, "Task stopped by disc burning error.")}};

// The erase notice comes from Event_Message, while the other texts set here come from Task_Result.
inline const framework::tasks::WriteCheckTexts kWriteChecks{
    .error = kError,
    .notWritable = kNotWritable,
    .discTypeMismatch = kDiscTypeMismatch,
    .importSizeLimit = {},
    .importNumberLimit = {},
    .freeSpaceShort = kFreeSpaceShort,
    .quickEraseNonEmpty = kQuickErase};

}  // namespace backup::texts
