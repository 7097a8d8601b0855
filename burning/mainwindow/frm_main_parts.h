#pragma once
// What the source files of frmMain share among themselves; not for use outside the window.
#include <QList>
#include <QString>

#include "framework/shell/grid.h"
#include "framework/tasks/result_row.h"

namespace mainwindow {

/// The columns of a task result list; the record's Note is a little narrower.
QList<GridColumn> ResultGridColumns(bool recordLayout);
/// The row field each result column shows.
const framework::tasks::ResultLayout& ResultColumnFields();

/// The path of the resource `relative` (e.g. "Bin/Device2.png") when it exists, else empty.
QString ExistingResource(const QString& relative);

/// The program folder (platform::programFolder) as text.
QString ProgramFolderPath();

/// Number of steps of each task page's step tab (index 1..8).
inline constexpr int kStepsOfPage[] = {0, 3, 2, 2, 2, 2, 3, 2, 2};

}  // namespace mainwindow
