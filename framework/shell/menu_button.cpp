/*
 * Builds a text button with a drop-down menu and reports clicks by item id. The id is stored as
 * the action's data, and every lookup goes through that data, so the order of items does not
 * matter. A user's click and clickItem both end in the menu's triggered signal, which the
 * constructor turns into itemClicked.
 */
#include "framework/shell/menu_button.h"

#include <QAction>
#include <algorithm>
#include <QCursor>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace mainwindow {

MenuButton::MenuButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
  setText(caption);
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setAutoRaise(true);
  auto* menu = new QMenu(this);
  setMenu(menu);
  connect(menu, &QMenu::triggered, this, [this](QAction* action) {
    // An action without data has no id to report, so it is ignored.
    if (action->data().isValid()) emit itemClicked(action->data().toInt());
  });
  // The open menu takes the mouse, so the button never hears it leave: without this it keeps
  // its hover frame after the menu closes.
  connect(menu, &QMenu::aboutToHide, this, [this] {
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
      setAttribute(Qt::WA_UnderMouse, false);
      update();
    }
  });
}

QAction* MenuButton::addItem(int id, const QString& text, bool visible, bool enabled) {
  QAction* action = menu()->addAction(text);
  action->setData(id);
  action->setVisible(visible);
  action->setEnabled(enabled);
  return action;
}

void MenuButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  QStyleOptionToolButton panel = option;
  panel.text.clear();
  // This copy loses its caption and menu flag, so the style paints only the button's panel; the
  // untouched option still serves for measuring and for the arrow.
  panel.features &= ~QStyleOptionToolButton::HasMenu;
  painter.drawComplexControl(QStyle::CC_ToolButton, panel);

  constexpr int kArrowGap = 4;
  const int arrow = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
  // The mnemonic mark takes no room on screen, so "&File" is measured as "File".
  const int captionWidth = fontMetrics().horizontalAdvance(QString(text()).remove(u'&'));
  // With a width of 100, a caption of 40 and an arrow of 12, the group starts at (100 - 40 - 4 -
  // 12) / 2 = 22 and the arrow at 66. A group wider than the button starts at 0.
  const int left = std::max(0, (width() - captionWidth - kArrowGap - arrow) / 2);
  const QRect caption(left, 0, captionWidth, height());
  painter.drawItemText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                       palette(), isEnabled(), text(), QPalette::ButtonText);
  QStyleOption indicator = option;
  indicator.rect = QRect(caption.right() + 1 + kArrowGap, (height() - arrow) / 2, arrow, arrow);
  painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, indicator);
}

void MenuButton::addSeparator(bool visible) { menu()->addSeparator()->setVisible(visible); }

QAction* MenuButton::item(int id) const {
  for (QAction* action : menu()->actions())
    if (action->data().isValid() && action->data().toInt() == id) return action;
  return nullptr;
}

QList<int> MenuButton::itemIds() const {
  QList<int> ids;
  for (const QAction* action : menu()->actions())
    if (action->data().isValid()) ids << action->data().toInt();
  return ids;
}

void MenuButton::clickItem(int id) {
  QAction* action = item(id);
  if (action && action->isVisible() && action->isEnabled()) action->trigger();
}

}  // namespace mainwindow
