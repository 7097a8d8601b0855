#pragma once
// The texts of frmMain that the language file replaces, as a table of the shared kind
// (framework/shell/language_table.h). Thread: UI.
#include <QList>

#include "framework/shell/language_table.h"

namespace mainwindow {

/// Every entry, in the order in which they are applied.
const QList<TextEntry>& LanguageTable();

}  // namespace mainwindow
