#pragma once
// The audio application's settings file ("OptionsA.mbf" in the program folder, gOptionsFile):
// every option global of audio::TunemateState under its section and key, stored as decimal
// text. Reading evaluates only the leading characters of each stored text (one for the flags
// and the one-digit codes, two for positions that reach two digits), so "12" reads 1 where
// one character counts and "130" reads 13 where two do; a flag is on when that number is 1.
// A missing file, key or empty value gives the default of the table.
// Thread: UI. Reading never fails; writing ignores failures (the file keeps its old values).
#include "audio/tasks/tunemate_state.h"

namespace tunemate {

/// Reads every option global, in the table's order, and the rip folder ([Folder] TEMP), which
/// is forgotten (emptied) when that folder no longer exists. gLangIndex is not read here.
void LoadAudioSettings(audio::TunemateState& state);

/// Writes every option global, the rip folder (gTempFolder as it is) and [Language] Default.
void SaveAudioSettings(const audio::TunemateState& state);

}  // namespace tunemate
