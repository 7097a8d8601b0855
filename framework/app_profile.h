#pragma once
// What differs between the disc applications that carry the framework: titles, file names,
// language sections and text numbers, speed-list and timer values. One value per application;
// the shared routines read it from the application state and never name an application.
#include <QString>

namespace framework {

/// One text of the language files: section, text number and the English text shown when the
/// language file has no such text.
struct LangRef {
  QString section;
  int number = 0;
  QString english;
};

struct AppProfile {
  QString title;             // gAppTitle: the main window's caption and single-instance key
  QString settingsFileName;  // in the program folder
  QString languageSuffix;    // "Lang_English" + suffix + ".ini"
  LangRef commandError;      // GetCommandErrorText
  LangRef saveTextTitle;     // the save dialog of a list export
  LangRef saveTextFilter;    // the description of the "*.txt" filter
  LangRef saveTextFailed;    // shown when an export could not be written
  LangRef folderNotWritable;  // shown at start when the program folder cannot be written
  LangRef writeSpeedLabel;   // SetSpeedAndDescribe
  LangRef readSpeedLabel;
  int cdSpeedFactorBase = 50;  // CD speed-list index i stands for (base - 2i)x
  bool printDateAfterTitle = false;  // printed title "<title> - <date>" instead of the reverse
  int settleDelayMs = 1500;  // wait after a disc change before the disc type is read
  bool fileExistsForFolders = false;  // FileExists is true for an existing folder too
  bool exportTabAfterEachCell = false;  // a list export ends every cell with a TAB
  bool driveListByDeviceName = false;  // drive list entries "E: VENDOR MODEL REV", not "E:"
};

AppProfile pressmateProfile();
AppProfile stowmateProfile();
AppProfile tunemateProfile();
/// The loader controller reads the burning application's settings and language files.
AppProfile controllerProfile();

}  // namespace framework
