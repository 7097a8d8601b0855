#pragma once
// The texts of frmMain that the language file replaces: one entry per text, each naming its
// section, its text number and the control (and item, tab or column) that shows it.
// Thread: UI.
#include <QList>
#include <QString>

class QWidget;

namespace mainwindow {

struct TextEntry {
  enum class Kind { Caption, MenuItem, Tab, ColumnTitle };
  QString section;
  int number = 0;
  Kind kind = Kind::Caption;
  QString control;  // object name: "cmdTask", "DESC(21)", "CPageTab(1)", "vsPRJ"
  int index = 0;    // menu item id, tab position or column; unused for a caption
};

/// Every entry, in the order in which they are applied.
const QList<TextEntry>& LanguageTable();

/// The text that the entry's target shows in `window`; an empty text, with `found` set false,
/// when the window has no such target.
QString TargetText(const QWidget& window, const TextEntry& entry, bool* found = nullptr);
void SetTargetText(QWidget& window, const TextEntry& entry, const QString& text);

}  // namespace mainwindow
