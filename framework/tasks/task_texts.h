#pragma once
// The language texts that the shared task routines write, in one application's sections and
// numbers: the applications number the same lines differently, so each hands its own set in.
#include "framework/app_profile.h"

namespace framework::tasks {

/// The lines of the disc detection after a disc change.
struct DetectTexts {
  LangRef errorColon;    // "Error:", before the loader command error text
  LangRef detectDisc;    // "Detect disc..."
  LangRef noDiscLoaded;  // "No disc loaded."
  LangRef discType;      // "Disc type:", before the medium's name
};

/// The closing line of each end code.
struct EndTexts {
  LangRef complete;
  LangRef stoppedByUser;
  LangRef deviceError;
  LangRef tankEmpty;
  LangRef noTargetDisc;            // no target disc after the first source (Copy Disc)
  LangRef noTargetAfterReadError;  // no target disc after a later source (Copy Disc)
  LangRef readError;
  LangRef copyError;
  LangRef failureLimit;
};

/// What the pass runner writes into the event list and the result rows.
struct PassTexts {
  LangRef loadDiscNumber;   // "Load disc #", followed by the load number
  DetectTexts detect;
  LangRef stop;             // result of a disc that Stop left untouched
  LangRef untouched;        // its disc type
  LangRef stopByUser;       // its note
  LangRef error;            // result of a disc of unknown type
  LangRef unknown;          // its disc type
  LangRef unknownDiscType;  // its note
  LangRef testPrefix;       // "(Test)" before every note of a test write
  LangRef ejectDisc;
  LangRef eventErrorColon;  // "Error:" before the end text of an empty tank
  LangRef errorTitle;       // the title of the empty tank's message box
  LangRef discsFailed;      // "% disc(s) failed."
  LangRef discsTypeError;   // "% disc(s) type error."
  EndTexts end;
};

/// What the checks before a disc write put into the result row.
struct WriteCheckTexts {
  LangRef error;               // the result of a refused disc
  LangRef notWritable;
  LangRef discTypeMismatch;    // before the disc's capacity
  LangRef importSizeLimit;
  LangRef importNumberLimit;
  LangRef freeSpaceShort;      // before the disc's free space
  LangRef quickEraseNonEmpty;  // the event line before the automatic quick erase
};

}  // namespace framework::tasks
