#include "framework/shell/menu_button.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace mainwindow {

MenuButton::MenuButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
  setText(caption);
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setAutoRaise(true);
  auto* menu = new QMenu(this);
  setMenu(menu);
  connect(menu, &QMenu::triggered, this, [this](QAction* action) {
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
