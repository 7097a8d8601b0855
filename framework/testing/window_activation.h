#pragma once
// Bringing a main window up in a window test the way the desktop does: shown, made the active
// window, and given time to run what it does on its first start; or shown on a desktop that
// never makes it the active window. Thread: UI; blocks while it lets events run (10 ms a
// round). The window stays the caller's.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTest>

namespace framework::testing {

/// Lets events run for at most `rounds` rounds until `window.windowActivated()` (its first
/// start has run) is true; returns whether it became so.
template <typename Window>
bool WaitForFirstStart(Window& window, int rounds = 200) {
  for (int i = 0; i < rounds && !window.windowActivated(); ++i) QTest::qWait(10);
  return window.windowActivated();
}

/// Shows `window`, activates it and waits for its first start (see WaitForFirstStart).
template <typename Window>
bool ActivateAndWait(Window& window, int rounds = 200) {
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  return WaitForFirstStart(window, rounds);
}

/// While it lives, no window of the program is told that it became the active window, as on a
/// virtual X server without a window manager or a desktop that opens new windows unfocused
/// (Qt's offscreen platform activates every window it shows).
class DesktopWithoutFocus final : public QObject {
 public:
  DesktopWithoutFocus() { QCoreApplication::instance()->installEventFilter(this); }
  ~DesktopWithoutFocus() override { QCoreApplication::instance()->removeEventFilter(this); }

  /// How many activations were kept from a window.
  int activationsKept() const { return kept_; }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::WindowActivate) return false;
    ++kept_;
    return true;
  }

 private:
  int kept_ = 0;
};

}  // namespace framework::testing
