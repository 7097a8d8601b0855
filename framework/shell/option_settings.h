#pragma once
// The options that the burning and backup applications keep under the same keys of their
// settings file ("Options.mbf"): the four task flags, the folder for temporary files and the
// language number. Thread: UI. Reading never fails (missing values give the defaults);
// writing ignores failures (the file then keeps its old values).
#include <QString>

#include "framework/app_state.h"

namespace mainwindow {

/// A flag is on when its stored value begins with the digit 1 ("1", "10"); any other value is
/// off; an empty or missing value takes `fallbackOn`.
bool ReadFlag(const QString& section, const QString& key, bool fallbackOn, const QString& file);
/// Writes "1" or "0".
void WriteFlag(const QString& section, const QString& key, bool on, const QString& file);

/// gPlaySound and gSeparateBadDisc from [Task] PlaySound (on) and BadDisc (on) of gOptionsFile;
/// in a state that keeps the burn flags also gFinalize and gAutoErase from [Burn] Finalize (off)
/// and AutoErase (on).
void LoadOptionFlags(framework::AppState& state);

/// The stored [Folder] TEMP when that folder exists, else the system's temporary folder,
/// made sure to exist by MakeTempFolder, ending in '/'.
QString LoadTempFolder(const QString& optionsFile, const QString& programFolder);

/// The language number as stored: the digit the value of [Language] Default begins with,
/// so 0 to 9; 0 when missing or empty.
int LoadLanguageIndex(const QString& optionsFile);

/// Writes the flags the state keeps (LoadOptionFlags' keys).
void SaveOptionFlags(const framework::AppState& state);
/// Writes gLangIndex to [Language] Default.
void SaveLanguageIndex(const framework::AppState& state);

/// Writes the flags the state keeps, [Folder] TEMP (gTempFolder unchanged) and [Language]
/// Default.
void SaveOptions(const framework::AppState& state);

}  // namespace mainwindow
