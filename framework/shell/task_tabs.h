#pragma once
// The outer tab of a main window: tab 0 is the start page, the others are task pages that are
// shown only while the user works on them. Thread: UI.
class QTabWidget;

namespace mainwindow {

/// When `page` is not the page shown, or is the start page: with `hideOthers` every task tab
/// is hidden first (the start page never is); then tab `page` is made visible and current.
/// The caller refreshes its menu states afterwards in every case.
void ShowTaskPage(QTabWidget& tabs, int page, bool hideOthers);

}  // namespace mainwindow
