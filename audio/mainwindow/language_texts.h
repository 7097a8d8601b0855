#pragma once
// The texts of the audio main window that the language file replaces: one row per lookup,
// each naming its section, its text number and the place of the window that shows it, in the
// order in which they are applied. Thread: UI.
#include <QList>

#include "framework/shell/language_table.h"

namespace tunemate {

/// Every lookup of doSetLanguage, in its order (the per-page blocks for page 1, 2, then 3).
const QList<mainwindow::TextEntry>& LanguageTable();

}  // namespace tunemate
