#pragma once
// The screen's pointer as the framework's wait pointer: an override cursor of the GUI
// application. Thread: UI.

namespace framework::windows {

/// Makes every framework::WaitPointer show the wait cursor over the whole application. Does
/// nothing without a GUI application. Called when a program with windows starts.
void UseScreenPointer();

}  // namespace framework::windows
