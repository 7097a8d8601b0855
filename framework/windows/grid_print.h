#pragma once
// Printing a grid with a dated title through the printer dialog. Thread: UI; the dialog goes
// through the prompt and is modal.
#include <QString>

#include "framework/grid_export.h"
#include "framework/grid_source.h"

namespace framework {

class Prompt;

/// Shows the printer dialog and prints the whole grid (visible rows and columns) under
/// DatedPrintTitle(title), with margins of 700 twips left and right and 600 twips top and
/// bottom. A cancelled dialog or a printing error prints nothing and says nothing. Returns the
/// dated title.
QString PrintGridWithDate(Prompt& prompt, const GridSource& grid, const QString& title,
                          PrintOrientation orientation);

}  // namespace framework
