/*
 * Turns gestures on a tab control into calls of a callback instead of tab changes. One event
 * filter sits on both the control and its tab bar: mouse, wheel and mnemonic events count only on
 * the bar, while the Ctrl combinations also count when a key press reaches the control from a
 * page. The handlers work out a target tab, and ask() passes it on unless it is already current.
 * Returning true from the filter keeps the event from Qt's own handling, which would select the
 * tab at once.
 */
#include "framework/shell/guarded_tabs.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <utility>

namespace mainwindow {
namespace {

enum class Ends { Stop, Wrap };

class TabChangeGuard final : public QObject {
 public:
  TabChangeGuard(QTabWidget& tabs, std::function<void(int)> request)
      : QObject(&tabs), tabs_(tabs), bar_(*tabs.tabBar()), request_(std::move(request)) {
    tabs_.installEventFilter(this);
    bar_.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return watched == &bar_ && onMouse(*static_cast<QMouseEvent*>(event));
      case QEvent::Wheel:
        return watched == &bar_ && onWheel(*static_cast<QWheelEvent*>(event));
      case QEvent::KeyPress:
        return onKey(watched, *static_cast<QKeyEvent*>(event));
      case QEvent::Shortcut:
        return watched == &bar_ && onMnemonic(*static_cast<QShortcutEvent*>(event));
      default:
        return false;
    }
  }

 private:
  bool selectable(int tab) const { return bar_.isTabVisible(tab) && bar_.isTabEnabled(tab); }

  /// The next selectable tab from the current one in `step` direction; -1 when none.
  int nextTab(int step, Ends ends) const {
    const int count = bar_.count();
    int tab = bar_.currentIndex();
    // At most one full round: with four tabs, Wrap goes from 3 to (3 + 1 + 4) % 4 = 0. If no other
    // tab can be selected, the last pass comes back to the current one, which ask() ignores. With
    // no tabs the loop body, and so the division by count, is not reached.
    for (int pass = 0; pass < count; ++pass) {
      tab += step;
      if (ends == Ends::Wrap) {
        tab = (tab + count) % count;
      } else if (tab < 0 || tab >= count) {
        return -1;
      }
      if (selectable(tab)) return tab;
    }
    return -1;
  }

  /// Hands a change to another tab to the owner; the gesture is taken in every case.
  bool ask(int tab) {
    if (tab >= 0 && tab != bar_.currentIndex()) request_(tab);
    return true;
  }

  bool onMouse(const QMouseEvent& mouse) {
    if (mouse.button() != Qt::LeftButton) return false;
    const int tab = bar_.tabAt(mouse.position().toPoint());
    // A click beside the titles or on the current tab would change nothing, so the bar still gets
    // it.
    if (tab < 0 || tab == bar_.currentIndex()) return false;
    return ask(tab);
  }

  bool onWheel(const QWheelEvent& wheel) {
    const QPoint delta = wheel.angleDelta();
    // The axis with the larger turn decides, the horizontal one on a tie; a positive angle leads
    // to the previous tab.
    const int along = qAbs(delta.y()) > qAbs(delta.x()) ? delta.y() : delta.x();
    if (along == 0) return true;
    return ask(nextTab(along > 0 ? -1 : 1, Ends::Stop));
  }

  bool onKey(QObject* watched, const QKeyEvent& key) {
    const bool control = key.modifiers() & Qt::ControlModifier;
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    // Handled before the test for the bar, so that these keys work from inside a page too.
    // Shift+Tab can arrive as Key_Backtab, hence the two cases for going back.
    if (control) {
      switch (key.key()) {
        case Qt::Key_Tab: return ask(nextTab(shift ? -1 : 1, Ends::Wrap));
        case Qt::Key_Backtab: return ask(nextTab(-1, Ends::Wrap));
        case Qt::Key_PageUp: return ask(nextTab(-1, Ends::Wrap));
        case Qt::Key_PageDown: return ask(nextTab(1, Ends::Wrap));
        default: break;
      }
    }
    if (watched != &bar_) return false;
    switch (key.key()) {
      case Qt::Key_Left:
      case Qt::Key_Up: return ask(nextTab(-1, Ends::Stop));
      case Qt::Key_Right:
      case Qt::Key_Down: return ask(nextTab(1, Ends::Stop));
      default: return false;
    }
  }

  bool onMnemonic(const QShortcutEvent& shortcut) {
    for (int tab = 0; tab < bar_.count(); ++tab)
      if (selectable(tab) && QKeySequence::mnemonic(bar_.tabText(tab)) == shortcut.key())
        return ask(tab);
    return false;
  }

  QTabWidget& tabs_;
  QTabBar& bar_;
  const std::function<void(int)> request_;
};

}  // namespace

void GuardTabChanges(QTabWidget& tabs, std::function<void(int tab)> request) {
  new TabChangeGuard(tabs, std::move(request));
}

}  // namespace mainwindow
