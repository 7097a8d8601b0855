#pragma once
// The moment a main window does its first start's work (the loader scan, the language
// question): once the window has been shown and the event loop runs, whether or not the
// desktop ever makes it the active window. A virtual X server without a window manager, or a
// desktop that opens new windows unfocused, never activates it.
#include <QWidget>
#include <functional>

namespace framework::windows {

/// Runs `work` once, from the event loop, after `window` was first shown; when the window has
/// been hidden again by then, after it is next shown. Nothing runs once the window is gone.
/// Thread: UI; call once per window, typically from its constructor.
void RunWhenFirstShown(QWidget& window, std::function<void()> work);

}  // namespace framework::windows
