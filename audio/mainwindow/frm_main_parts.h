#pragma once
// What the source files of frmMain share among themselves; not for use outside the window.
#include <QList>

#include "audio/mainwindow/encoder_tabs.h"
#include "framework/shell/grid.h"
#include "framework/tasks/result_row.h"

namespace tunemate {

/// The six columns of a task result list and of the output record.
QList<mainwindow::GridColumn> ResultGridColumns();
/// The row field each result column shows.
const framework::tasks::ResultLayout& ResultColumnFields();

/// The names of the rip page's labels on the WMA and WAV tabs.
EncoderTabs::LabelNames RipEncoderLabels();

/// Number of steps of each task page's step tab (index 1..3).
inline constexpr int kStepsOfPage[] = {0, 3, 3, 2};

}  // namespace tunemate
