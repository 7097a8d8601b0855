#pragma once
// Saving a grid as a text file, and the dated title of a printed grid (windows/grid_print.h
// prints it). Thread: UI; the dialogs go through the prompt and are modal; the wait pointer
// shows while the file is written.
#include <QDateTime>
#include <QLocale>
#include <QString>

#include "framework/grid_source.h"

namespace framework {

class Prompt;

/// The path the user chose in the save dialog (the application's title and "Text File" filter
/// texts, overwrite confirmed by the dialog), or an empty text on cancel.
QString AskTextFileName(Prompt& prompt);

/// The export file's text: the header's lines (split at LF; none for an empty header), one line
/// per visible row from `firstRow` with the row's non-empty cells of visible columns joined by
/// TAB (each followed by a TAB in an application whose profile asks for it), then the footer
/// when not empty; every line ends in CR LF.
QByteArray GridText(const GridSource& grid, const QString& header, const QString& footer,
                    int firstRow);

/// Asks for the path and writes GridText there as UTF-8. Nothing is written when the dialog is
/// cancelled or the grid has no rows. The old file is replaced only by a complete new one; when
/// that fails the user is told and the old file stays. True when the file was written.
bool SaveGridToTextFile(Prompt& prompt, const GridSource& grid, const QString& header,
                        const QString& footer, int firstRow);

enum class PrintOrientation { Portrait = 1, Landscape = 2 };

/// `moment` in the locale's general date format: its short date with a four-digit year, a
/// blank, its time with seconds.
QString GeneralDateText(const QDateTime& moment, const QLocale& locale);
/// The printed title: now as GeneralDateText gives it, " - ", `title` (the reverse order in an
/// application whose profile asks for it).
QString DatedPrintTitle(const QString& title);

}  // namespace framework
