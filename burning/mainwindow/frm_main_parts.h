#pragma once
// What the source files of frmMain share among themselves; not for use outside the window.
#include <QList>
#include <QString>
#include <QWidget>

#include "framework/shell/grid.h"
#include "framework/shell/page_builder.h"

namespace mainwindow {

/// The columns of a task result list (TaskResultRow); the record's Note is a little narrower.
QList<GridColumn> ResultGridColumns(bool recordLayout);

/// The path of the resource `relative` (e.g. "Bin/Device2.png") when it exists, else empty.
QString ExistingResource(const QString& relative);

/// The program folder (platform::programFolder) as text.
QString ProgramFolderPath();

/// doSimpleCommand's id of a loader scan with arm reset.
inline constexpr int kRescanLoaders = 9;

/// The control name(index) of the window ("DiscNum(1)"); nullptr when it has none of type T.
template <typename T>
T* PageControl(const QWidget& window, const char* name, int index) {
  return window.findChild<T*>(Indexed(QString::fromLatin1(name), index));
}
/// The text a list or text box name(index) shows; empty when the window has neither.
QString ControlText(const QWidget& window, const char* name, int index);
/// The number ControlText begins with; 0 when it begins with none.
int LeadingNumberOf(const QWidget& window, const char* name, int index);
/// Whether check box name(index) exists and is ticked.
bool Ticked(const QWidget& window, const char* name, int index);

/// Number of steps of each task page's step tab (index 1..8).
inline constexpr int kStepsOfPage[] = {0, 3, 2, 2, 2, 2, 3, 2, 2};

}  // namespace mainwindow
