#pragma once
// Bringing a main window up in a window test the way the desktop does: shown, made the active
// window, and given time to run what it does on its first activation. Thread: UI; blocks while
// it lets events run (10 ms a round). The window stays the caller's.
#include <QApplication>
#include <QTest>

namespace framework::testing {

/// Shows `window`, activates it and lets events run for at most `rounds` rounds until
/// `window.windowActivated()` is true; returns whether it became so.
template <typename Window>
bool ActivateAndWait(Window& window, int rounds = 200) {
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  for (int i = 0; i < rounds && !window.windowActivated(); ++i) QTest::qWait(10);
  return window.windowActivated();
}

}  // namespace framework::testing
