/*
 * Defines the texts that the task code hands to GetLangText, as constants grouped by language file
 * section, followed by two sets that bundle some of them for the shared routines. A % in a text
 * marks where GetLangText puts the value passed along with it, while texts without one get their
 * number or detail appended by the caller. The sets are built from the constants above them, so
 * they have to stay at the end. Being inline, each constant is one object for all sources that
 * include the header.
 */
#pragma once
// The language texts of the task engines: section, number and English default of each.
// One number may carry two English defaults in two engines; a language file gives both one text.
#include "framework/app_profile.h"
#include "framework/tasks/task_texts.h"

namespace burning::texts {

using framework::LangRef;

// Section names, the first part of each entry below. They stand first because variables at
// namespace scope are initialised in the order of their definitions, and the entries are built
// from them.
inline const QString kTaskType = QStringLiteral("Task_Type");
inline const QString kTaskResult = QStringLiteral("Task_Result");
inline const QString kEvent = QStringLiteral("Event_Message");
inline const QString kDevice = QStringLiteral("Device_Status_Message");

// Task names.
inline const LangRef kBurnDataTask{kTaskType, 1, QStringLiteral("Burn Data")};
inline const LangRef kBuildIsoTask{kTaskType, 2, QStringLiteral("Build ISO")};
// The number, not the position, ties a text to its line in a language file. Gaps such as 3 and 4
// here must therefore stay, and a new entry must not shift the numbers of others.
inline const LangRef kReadSourceTask{kTaskType, 5, QStringLiteral("Read Source")};
inline const LangRef kCopyDiscTask{kTaskType, 6, QStringLiteral("Copy Disc")};
inline const LangRef kGrabImageTask{kTaskType, 7, QStringLiteral("Grab Image")};
inline const LangRef kBurnImageTask{kTaskType, 8, QStringLiteral("Burn Image")};
inline const LangRef kQuickEraseTask{kTaskType, 9, QStringLiteral("Quick Erase")};
inline const LangRef kFullEraseTask{kTaskType, 10, QStringLiteral("Full Erase")};
inline const LangRef kTestDiscTask{kTaskType, 11, QStringLiteral("Test Disc")};

// Result cells and notes.
inline const LangRef kStop{kTaskResult, 1, QStringLiteral("Stop")};
// Goes into the disc type cell when a stop is noticed before the medium has been examined.
inline const LangRef kUntouched{kTaskResult, 2, QStringLiteral("Untouched")};
inline const LangRef kStopByUser{kTaskResult, 3, QStringLiteral("Stop by user.")};
inline const LangRef kSuccess{kTaskResult, 4, QStringLiteral("Success")};
inline const LangRef kFailed{kTaskResult, 5, QStringLiteral("Failed")};
inline const LangRef kElapsed{kTaskResult, 6, QStringLiteral("Elapsed:")};
inline const LangRef kError{kTaskResult, 7, QStringLiteral("Error")};
// Same English as kEventErrorColon but from another section, so a language file can word the two
// differently.
inline const LangRef kErrorColon{kTaskResult, 8, QStringLiteral("Error:")};
inline const LangRef kCannotRecord{kTaskResult, 9, QStringLiteral("Unable to execute record function.")};
inline const LangRef kDataAccessError{kTaskResult, 10, QStringLiteral("Data access error.")};
inline const LangRef kFreeSpaceShort{kTaskResult, 11, QStringLiteral("Free space insufficient:")};
inline const LangRef kAutoEraseFailed{kTaskResult, 12, QStringLiteral("Auto erase failed.")};
inline const LangRef kDiscTypeMismatch{kTaskResult, 13, QStringLiteral("Disc type mismatch:")};
inline const LangRef kNotWritable{kTaskResult, 14, QStringLiteral("Disc not writable.")};
// One of three defaults under number 14, with kNotWritable and kNotRewritable. They differ only
// without a language file, so a caller can't rely on the wording to tell the cases apart.
inline const LangRef kNotWritableCopyDisc{kTaskResult, 14, QStringLiteral("Disc not writable")};
// examineDisc uses this for the disc type cell and kUnknownDiscType for the note of the same row.
inline const LangRef kUnknown{kTaskResult, 15, QStringLiteral("Unknown")};
inline const LangRef kUnknownDiscType{kTaskResult, 16, QStringLiteral("Unknown disc type.")};
// writeRow puts it and one space before the note, so a note "Disc erased." would become "(Test)
// Disc erased."
inline const LangRef kTestPrefix{kTaskResult, 17, QStringLiteral("(Test)")};
inline const LangRef kFileIoError{kTaskResult, 18, QStringLiteral("File I/O error.")};
inline const LangRef kCannotBuildIso{kTaskResult, 19, QStringLiteral("Unable to build ISO file.")};
inline const LangRef kDiskSpaceShort{kTaskResult, 20, QStringLiteral("H/D free space insufficient.")};
inline const LangRef kImageSize{kTaskResult, 21, QStringLiteral("Image size:")};
inline const LangRef kCannotSaveTempFile{kTaskResult, 22, QStringLiteral("Unable to save temporary file.")};
inline const LangRef kCannotReadSource{kTaskResult, 23, QStringLiteral("Unable to execute read function.")};
inline const LangRef kSourceDiscEmpty{kTaskResult, 24, QStringLiteral("Source disc empty.")};
inline const LangRef kDiscNotEmpty{kTaskResult, 25, QStringLiteral("Disc not empty.")};
// Shares number 26 with kCannotGetImage, which has quite another meaning, so a language file has
// to serve both with one line. The Build ISO test sets its stop when it sees exactly this English
// line; rewording it here means changing it there.
inline const LangRef kWriteIsoFile{kTaskResult, 26, QStringLiteral("Write data to ISO file...")};
inline const LangRef kCannotGetImage{kTaskResult, 26, QStringLiteral("Unable to get disc image.")};
inline const LangRef kCannotReadDisc{kTaskResult, 27, QStringLiteral("Unable to execute read disc function.")};
inline const LangRef kNotRewritable{kTaskResult, 14, QStringLiteral("Disc not rewritable.")};
inline const LangRef kIsoFileNotFound{kTaskResult, 28, QStringLiteral("ISO file not found.")};
inline const LangRef kSkip{kTaskResult, 29, QStringLiteral("Skip")};
inline const LangRef kCannotErase{kTaskResult, 30, QStringLiteral("Unable to execute erase function.")};
// The disc test appends a space and the list of speeds, so the colon belongs to the text.
// kWriteSpeeds, kFreeSpace and kTotalSpace are used the same way.
inline const LangRef kReadSpeeds{kTaskResult, 31, QStringLiteral("Read:")};
inline const LangRef kWriteSpeeds{kTaskResult, 32, QStringLiteral("Write:")};
inline const LangRef kDiscEmpty{kTaskResult, 33, QStringLiteral("Disc empty.")};
// Has a number of its own and no full stop, because the disc test may go on after it with ", " and
// the free space. kDiscEmpty is the full sentence.
inline const LangRef kDiscEmptyTested{kTaskResult, 90, QStringLiteral("Disc empty")};
inline const LangRef kFreeSpace{kTaskResult, 34, QStringLiteral("Free:")};
inline const LangRef kTotalSpace{kTaskResult, 35, QStringLiteral("Total:")};
inline const LangRef kDiscErased{kTaskResult, 91, QStringLiteral("Disc erased.")};

// Event lines.
inline const LangRef kQuickEraseNonEmpty{kEvent, 1, QStringLiteral("Quick erase non-empty disc...")};
inline const LangRef kBurnDiscTitle{kEvent, 2, QStringLiteral("Burn disc title:")};
inline const LangRef kImportSessions{kEvent, 3, QStringLiteral("Import previous sessions...")};
inline const LangRef kImportSizeLimit{kEvent, 4, QStringLiteral("Exceed import session size limit.")};
inline const LangRef kImportNumberLimit{kEvent, 5, QStringLiteral("Exceed import session number limit.")};
inline const LangRef kImportFailed{kEvent, 6, QStringLiteral("Import session failed.")};
// Same English as kBuildReadData under a different number, so merging the two would take away one
// of the translations.
inline const LangRef kReadData{kEvent, 7, QStringLiteral("Read data...")};
inline const LangRef kPreparationStarted{kEvent, 9, QStringLiteral("Preparation started...")};
inline const LangRef kGetConfiguration{kEvent, 10, QStringLiteral("Get configuration...")};
// Differs from kRemoveDisc by the space before the dots: disc 4 reads "Remove disc #4 ..." here
// and "Remove disc #4..." there. With a language file both come out alike.
inline const LangRef kRemoveDiscBurnData{kEvent, 11, QStringLiteral("Remove disc #% ...")};
inline const LangRef kRemoveDisc{kEvent, 11, QStringLiteral("Remove disc #%...")};
inline const LangRef kEjectDisc{kEvent, 12, QStringLiteral("Eject disc.")};
// The end texts share most of their names with the end codes in namespace burning, kTaskComplete
// and kTaskDeviceError among them. Code there must write texts:: to get the text and not the code.
inline const LangRef kTaskComplete{kEvent, 13, QStringLiteral("Task complete.")};
inline const LangRef kTaskStopByUser{kEvent, 14, QStringLiteral("Task stop by user.")};
inline const LangRef kTaskDeviceError{kEvent, 15, QStringLiteral("Task interrupted by device error.")};
// finish puts kEventErrorColon before this text in the event line and shows the bare text in the
// message box. The read and copy error texts below carry "Error:" themselves and are logged as
// they are.
inline const LangRef kTankEmpty{kEvent, 16, QStringLiteral("Disc input tank empty!")};
inline const LangRef kErrorTitle{kEvent, 17, QStringLiteral("Error")};
inline const LangRef kEventErrorColon{kEvent, 18, QStringLiteral("Error:")};
inline const LangRef kDiscsBurnt{kEvent, 19, QStringLiteral("% disc(s) burnt.")};
// finish writes a total line only when its count is above 0, so this text needs no wording for
// none.
inline const LangRef kDiscsFailed{kEvent, 20, QStringLiteral("% disc(s) failed.")};
inline const LangRef kDiscsTypeError{kEvent, 21, QStringLiteral("% disc(s) type error.")};
inline const LangRef kBuildIsoFileNumber{kEvent, 23, QStringLiteral("Build ISO file #")};
// Shares number 24 with kImagesGrabbed. Both have one %, so the number lands in either, but a
// translation can fit just one of the two meanings.
inline const LangRef kBuildFileNumber{kEvent, 24, QStringLiteral("Build file #%:")};
inline const LangRef kImagesGrabbed{kEvent, 24, QStringLiteral("% disc(s) image grabbed.")};
inline const LangRef kBuildReadData{kEvent, 25, QStringLiteral("Read data...")};
inline const LangRef kSavedTo{kEvent, 27, QStringLiteral("Saved to:")};
// The Build ISO test expects this as the last event line when the space check fails.
inline const LangRef kTaskDiskSpace{kEvent, 28, QStringLiteral("Task stop by H/D insufficient space error.")};
inline const LangRef kFilesBuilt{kEvent, 29, QStringLiteral("% file(s) built.")};
inline const LangRef kFilesFailed{kEvent, 30, QStringLiteral("% file(s) failed.")};
inline const LangRef kFilesDataAccess{kEvent, 31, QStringLiteral("% file(s) data access error.")};
inline const LangRef kReadSourceDisc{kEvent, 32, QStringLiteral("Read source disc...")};
inline const LangRef kDiscVolumeId{kEvent, 33, QStringLiteral("Disc Volume ID:")};
inline const LangRef kReadToTempFile{kEvent, 34, QStringLiteral("Read and save to temporary file...")};
inline const LangRef kCopyToTargetDisc{kEvent, 35, QStringLiteral("Copy to target disc...")};
inline const LangRef kNoTargetDisc{kEvent, 36, QStringLiteral("Error: No target disc loaded.")};
// Reads like kTaskReadError in English but has its own number. endTextOf picks it for a missing
// target disc when the disc number isn't 1.
inline const LangRef kNoTargetAfterReadError{kEvent, 37, QStringLiteral("Error: Task interrupted by read error.")};
inline const LangRef kTaskReadError{kEvent, 38, QStringLiteral("Error: Task interrupted by read error.")};
inline const LangRef kTaskCopyError{kEvent, 39, QStringLiteral("Error: Task interrupted by copy error.")};
inline const LangRef kDiscsCopied{kEvent, 40, QStringLiteral("% disc(s) copied.")};
inline const LangRef kGrabDiscImage{kEvent, 41, QStringLiteral("Grab disc image...")};
inline const LangRef kBurnImage{kEvent, 43, QStringLiteral("Burn image:")};
inline const LangRef kEraseDisc{kEvent, 44, QStringLiteral("Erase disc...")};
inline const LangRef kDiscsErased{kEvent, 45, QStringLiteral("% disc(s) erased.")};
inline const LangRef kDiscsTested{kEvent, 46, QStringLiteral("% disc(s) tested.")};
inline const LangRef kTaskFailureLimit{kEvent, 47, QStringLiteral("Task stop by disc burning error.")};

// Detection.
inline const LangRef kLoadDiscNumber{kDevice, 6, QStringLiteral("Load disc #")};
inline const LangRef kDetectDisc{kDevice, 7, QStringLiteral("Detect disc...")};
inline const LangRef kDiscType{kDevice, 8, QStringLiteral("Disc type:")};
inline const LangRef kNoDiscLoaded{kDevice, 9, QStringLiteral("No disc loaded.")};

// The sets that the shared task routines write.
inline const framework::tasks::PassTexts kPass{
    .loadDiscNumber = kLoadDiscNumber,
    .detect = {.errorColon = kErrorColon,
               .detectDisc = kDetectDisc,
               .noDiscLoaded = kNoDiscLoaded,
               .discType = kDiscType},
    .stop = kStop,
    .untouched = kUntouched,
    .stopByUser = kStopByUser,
    .error = kError,
    .unknown = kUnknown,
    .unknownDiscType = kUnknownDiscType,
    .testPrefix = kTestPrefix,
    .ejectDisc = kEjectDisc,
    .eventErrorColon = kEventErrorColon,
    .errorTitle = kErrorTitle,
    .discsFailed = kDiscsFailed,
    .discsTypeError = kDiscsTypeError,
    .end = {.complete = kTaskComplete,
            .stoppedByUser = kTaskStopByUser,
            .deviceError = kTaskDeviceError,
            .tankEmpty = kTankEmpty,
            .noTargetDisc = kNoTargetDisc,
            .noTargetAfterReadError = kNoTargetAfterReadError,
            .readError = kTaskReadError,
            .copyError = kTaskCopyError,
            .failureLimit = kTaskFailureLimit}};

// Of the texts under number 14 this set takes kNotWritable, the one with the full stop. Designated
// initialisers must follow the order in which the struct declares its members, so a new field goes
// in at its declared place.
inline const framework::tasks::WriteCheckTexts kWriteChecks{
    .error = kError,
    .notWritable = kNotWritable,
    .discTypeMismatch = kDiscTypeMismatch,
    .importSizeLimit = kImportSizeLimit,
    .importNumberLimit = kImportNumberLimit,
    .freeSpaceShort = kFreeSpaceShort,
    .quickEraseNonEmpty = kQuickEraseNonEmpty};

}  // namespace burning::texts
