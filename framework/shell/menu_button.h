#pragma once
// A button with a drop-down menu whose items carry fixed numeric ids (not positions), each
// with its own enabled and visible flag. A click on an item emits itemClicked(id); the owner
// adds its command base. Separators carry no id. Thread: UI.
#include <QList>
#include <QToolButton>

class QAction;

namespace mainwindow {

class MenuButton final : public QToolButton {
  Q_OBJECT

 public:
  explicit MenuButton(const QString& caption, QWidget* parent = nullptr);

  /// Adds item `id` at the end of the menu; ids are unique within one button.
  QAction* addItem(int id, const QString& text, bool visible = true, bool enabled = true);
  void addSeparator(bool visible = true);

  /// The item of `id`; nullptr when the menu has none.
  QAction* item(int id) const;
  QList<int> itemIds() const;
  /// Runs the item as a click would (only when it is visible and enabled).
  void clickItem(int id);

 signals:
  void itemClicked(int id);

 protected:
  /// The caption and the menu's arrow as one group in the middle of the button: the style
  /// would put the arrow at the far edge of a button wider than its caption.
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace mainwindow
