#pragma once
// A tab control whose user never changes the tab directly. Every gesture that would select
// another tab (a click or double click on a tab title, the arrow keys on the tab bar,
// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageUp and Ctrl+PageDown inside the control, the wheel over
// the tab bar, a tab title's mnemonic) is taken from the control and handed to `request` with
// the tab it would have selected; only what `request` then does (setCurrentIndex) changes the
// tab. So a window can refuse a change before anything of it has happened. Changes made by
// the program are not watched.
//
// Thread: UI. The guard belongs to the tab control and goes with it.
#include <functional>

class QTabWidget;

namespace mainwindow {

void GuardTabChanges(QTabWidget& tabs, std::function<void(int tab)> request);

}  // namespace mainwindow
