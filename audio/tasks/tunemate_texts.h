/*
 * Builds a table of text references, each made of a section name, a number within that section and
 * an English default, then arranges some of them by role in the sets for the pass runner. Later
 * definitions are built from earlier ones: section names go into the references, references into
 * kPass, and kPass into kBurnPass, so this order has to stay. As inline variables they exist once
 * in the program, however many source files include them.
 */
#pragma once
// The language texts that the audio application's engines write: sections "Event_Message",
// "Task_Result", "Device_Status_Message" and "Task_Type", with the English defaults, and the
// sets that the shared task routines take.
#include "framework/app_profile.h"
#include "framework/tasks/task_texts.h"

namespace audio::texts {

using framework::LangRef;

// The section names stand above the references because these variables are initialized in the
// order of their definition; a reference placed higher could read a string that is not yet
// constructed.
inline const QString kEvent = QStringLiteral("Event_Message");
inline const QString kResult = QStringLiteral("Task_Result");
inline const QString kDevice = QStringLiteral("Device_Status_Message");
inline const QString kTaskType = QStringLiteral("Task_Type");

// Task names.
inline const LangRef kBurnAudioCdTask{kTaskType, 1, QStringLiteral("Burn Audio CD")};
inline const LangRef kRipAudioCdTask{kTaskType, 2, QStringLiteral("Rip Audio CD")};
inline const LangRef kQuickEraseTask{kTaskType, 3, QStringLiteral("Quick Erase")};
inline const LangRef kFullEraseTask{kTaskType, 4, QStringLiteral("Full Erase")};

// Results and notes.
inline const LangRef kStop{kResult, 1, QStringLiteral("Stop")};
inline const LangRef kStopByUser{kResult, 3, QStringLiteral("Stop by user.")};
inline const LangRef kSuccess{kResult, 4, QStringLiteral("Success")};
inline const LangRef kFailed{kResult, 5, QStringLiteral("Failed")};
inline const LangRef kElapsed{kResult, 6, QStringLiteral("Time elapsed:")};
// The form without a colon stands alone, the next one leads into a detail. The event lines have a
// pair of their own, kErrorTitle and kEventErrorColon, with the same English words but other
// entries, and kPass uses kError beside that pair. A change to one pair leaves the other as it is.
inline const LangRef kError{kResult, 7, QStringLiteral("Error")};
inline const LangRef kErrorColon{kResult, 8, QStringLiteral("Error:")};
inline const LangRef kWriteError{kResult, 9, QStringLiteral("Write error:")};
inline const LangRef kFileReadError{kResult, 10, QStringLiteral("File read error.")};
inline const LangRef kNotCdRw{kResult, 12, QStringLiteral("Disc not CD-RW.")};
inline const LangRef kCannotRecord{kResult, 15, QStringLiteral("Unable to execute record function.")};
inline const LangRef kNotEmpty{kResult, 21, QStringLiteral("Disc not empty.")};
inline const LangRef kTrackOk{kResult, 23, QStringLiteral("OK")};
// The % marks where the count belongs: with 12 filled in, the default reads "Complete ripped: 12
// track(s)".
inline const LangRef kCompleteRipped{kResult, 24, QStringLiteral("Complete ripped: % track(s)")};
inline const LangRef kPartialRipped{kResult, 25, QStringLiteral("Partial ripped: % track(s)")};
inline const LangRef kNoneRipped{kResult, 26, QStringLiteral("None ripped")};
inline const LangRef kErrorTracks{kResult, 27, QStringLiteral("Error: % track(s)")};
inline const LangRef kCannotReadTrack{kResult, 28, QStringLiteral("Failed to read audio track.")};
inline const LangRef kCannotRip{kResult, 29, QStringLiteral("Unable to execute ripping function.")};
// Belongs to another section than its neighbours, so its 36 is counted there and not in
// Task_Result.
inline const LangRef kNotRipped{QStringLiteral("Rip_AudioCD"), 36, QStringLiteral("Not ripped")};
inline const LangRef kNotCdROrCdRw{kResult, 22, QStringLiteral("Disc not CD-R or CD-RW.")};
inline const LangRef kUnknownDiscType{kResult, 14, QStringLiteral("Unknown disc type.")};
inline const LangRef kSkip{kResult, 16, QStringLiteral("Skip")};
inline const LangRef kCannotErase{kResult, 17, QStringLiteral("Unable to execute erase function.")};
inline const LangRef kDiscEmpty{kResult, 20, QStringLiteral("Disc empty.")};
// The numbers 40 to 46 are taken from here to kEraseNotDone, so a new result text needs one
// outside them.
inline const LangRef kNoRoom{kResult, 40, QStringLiteral("The tracks do not fit on this disc.")};
inline const LangRef kNoBlankCd{kResult, 41, QStringLiteral("No blank recordable CD in the drive.")};
inline const LangRef kDriveUnusable{kResult, 42, QStringLiteral("The drive could not be used.")};
inline const LangRef kWriteFailed{kResult, 43,
                                  QStringLiteral("The drive failed while writing the disc.")};
inline const LangRef kTrackUnreadable{kResult, 44,
                                      QStringLiteral("An audio file could not be read.")};
inline const LangRef kWriteNotDone{kResult, 45, QStringLiteral("The write did not end.")};
inline const LangRef kEraseNotDone{kResult, 46,
                                   QStringLiteral("The burner did not finish the erase in time.")};

// Event lines.
inline const LangRef kBurnCdTitle{kEvent, 1, QStringLiteral("Burn CD Title:")};
inline const LangRef kReadData{kEvent, 2, QStringLiteral("Read data...")};
inline const LangRef kStartBurning{kEvent, 3, QStringLiteral("Start burning Audio CD...")};
// A number means something only together with its section: 14 is the write speed in "Default",
// kTankEmpty in "Event_Message", kUnknownDiscType in "Task_Result" and kNoDiscLoaded in
// "Device_Status_Message".
inline const LangRef kWriteSpeed{QStringLiteral("Default"), 14, QStringLiteral("Write speed:")};
inline const LangRef kBurnRemoveDisc{kEvent, 8, QStringLiteral("Remove disc #% ...")};
// kRemoveDisc names the same entry 8 as kBurnRemoveDisc above. The two differ only in their
// English defaults, by the space before the dots.
inline const LangRef kDiscEjected{kEvent, 10, QStringLiteral("Disc ejected.")};inline const LangRef kRemoveDisc{kEvent, 8, QStringLiteral("Remove disc #%...")};
inline const LangRef kEjectDisc{kEvent, 9, QStringLiteral("Eject disc.")};
// This text and the next three are the endings that kPass fills in under `.end`; its other endings
// stay empty.
inline const LangRef kTaskComplete{kEvent, 11, QStringLiteral("Task complete.")};
inline const LangRef kTaskStopByUser{kEvent, 12, QStringLiteral("Task stop by user.")};
inline const LangRef kTaskDeviceError{kEvent, 13, QStringLiteral("Task interrupted by device error.")};
inline const LangRef kTankEmpty{kEvent, 14, QStringLiteral("Disc input tank empty!")};
inline const LangRef kErrorTitle{kEvent, 15, QStringLiteral("Error")};
inline const LangRef kEventErrorColon{kEvent, 16, QStringLiteral("Error:")};
inline const LangRef kDiscsCompleted{kEvent, 17, QStringLiteral("% disc(s) completed.")};
inline const LangRef kDiscsFailed{kEvent, 18, QStringLiteral("% disc(s) failed.")};
inline const LangRef kDiscsTypeError{kEvent, 19, QStringLiteral("% disc(s) type error.")};
inline const LangRef kRipCdTitle{kEvent, 4, QStringLiteral("Rip CD Title:")};
inline const LangRef kReadDisc{kEvent, 5, QStringLiteral("Read disc...")};
inline const LangRef kStartRipping{kEvent, 6, QStringLiteral("Start ripping % track(s)...")};
inline const LangRef kRipping{kEvent, 7, QStringLiteral("Ripping:")};
inline const LangRef kEraseDisc{kEvent, 21, QStringLiteral("Erase disc...")};
inline const LangRef kDiscsErased{kEvent, 22, QStringLiteral("% disc(s) erased.")};
inline const LangRef kStopsAfterTrack{kEvent, 23,
                                      QStringLiteral("The task stops after the current track.")};
inline const LangRef kDriveGaveNoAnswer{
    kEvent, 24, QStringLiteral("The drive did not answer: the track was given up.")};
// The % stands in the middle of the sentence, so the file has to be put in its place and cannot
// simply be added at the end.
inline const LangRef kAudioFileUnreadable{QStringLiteral("Burn_AudioCD"), 47,
                                          QStringLiteral("The audio file: % could not be read.")};

// Detection.
inline const LangRef kLoadDiscNumber{kDevice, 11, QStringLiteral("Load disc #")};
inline const LangRef kDetectDisc{kDevice, 12, QStringLiteral("Detect disc...")};
inline const LangRef kDiscType{kDevice, 13, QStringLiteral("Disc type:")};
inline const LangRef kNoDiscLoaded{kDevice, 14, QStringLiteral("No disc loaded.")};

// The writer's progress.
inline const LangRef kStopWriting{kDevice, 1, QStringLiteral("Stop writing...")};
inline const LangRef kAnalysing{kDevice, 3, QStringLiteral("Analysing:")};
inline const LangRef kReading{kDevice, 4, QStringLiteral("Reading:")};
inline const LangRef kCaching{kDevice, 5, QStringLiteral("Caching files to the memory")};
inline const LangRef kWriting{kDevice, 6, QStringLiteral("Writing:")};
inline const LangRef kAudioSession{kDevice, 7, QStringLiteral("Audio session")};
inline const LangRef kClosingTrack{kDevice, 8, QStringLiteral("Closing Track:")};
inline const LangRef kClosingDisc{kDevice, 9, QStringLiteral("Closing the CD disc...")};
inline const LangRef kClosingSession{kDevice, 10, QStringLiteral("Closing the session...")};

// The set that the shared pass runner writes. The audio rows have no disc type cell, and no
// task of this application writes a test disc, so "untouched", "unknown" and the test prefix
// never show.
inline const framework::tasks::PassTexts kPass{
    .loadDiscNumber = kLoadDiscNumber,
    .detect = {.errorColon = kEventErrorColon,
               .detectDisc = kDetectDisc,
               .noDiscLoaded = kNoDiscLoaded,
               .discType = kDiscType},
    .stop = kStop,
    .untouched = {},
    .stopByUser = kStopByUser,
    .error = kError,
    .unknown = {},
    .unknownDiscType = kUnknownDiscType,
    .testPrefix = {},
    .ejectDisc = kEjectDisc,
    .eventErrorColon = kEventErrorColon,
    .errorTitle = kErrorTitle,
    .discsFailed = kDiscsFailed,
    .discsTypeError = kDiscsTypeError,
    .end = {.complete = kTaskComplete,
            .stoppedByUser = kTaskStopByUser,
            .deviceError = kTaskDeviceError,
            .tankEmpty = kTankEmpty,
            .noTargetDisc = {},
            .noTargetAfterReadError = {},
            .readError = {},
            .copyError = {},
            .failureLimit = {}}};

/// The Burn Audio CD task ejects with its own words.
inline const framework::tasks::PassTexts kBurnPass = [] {
  // Starts from a copy, because kPass is const and also holds the general wording. A text changed
  // in kPass therefore reaches this set as well, except for the eject line, which becomes "Disc
  // ejected." instead of "Eject disc."
  framework::tasks::PassTexts texts = kPass;
  texts.ejectDisc = kDiscEjected;
  return texts;
}();

}  // namespace audio::texts
