#pragma once
// The places of a window that a language table writes its texts to, named by the design: a
// control's caption, an item of a menu button, a tab of a tab control, the title of a grid
// column. Controls are found by object name anywhere in the window's tree ("cmdTask",
// "DESC(21)", "CPageTab(1)", "vsPRJ"). Thread: UI.
#include <QString>

class QWidget;

namespace mainwindow {

struct TextTarget {
  enum class Kind {
    Caption,      // label, button, check box, option button, frame, panel or menu button
    MenuItem,     // `index` is the item's id
    Tab,          // `index` is the tab's position
    ColumnTitle,  // `index` is the grid column
  };
  Kind kind = Kind::Caption;
  QString control;
  int index = 0;
};

/// The text that `target` shows in `window`; empty, with `found` false, when the window has no
/// such control, item, tab or column.
QString TargetText(const QWidget& window, const TextTarget& target, bool* found = nullptr);
/// Writes `text` to `target`; nothing when the window has no such target.
void SetTargetText(QWidget& window, const TextTarget& target, const QString& text);

}  // namespace mainwindow
