#pragma once
// The texts of a window that the language file replaces, as a table: one entry per text, each
// naming its section, its text number and the control (and menu item, tab or column) that shows
// it. A window applies its table by reading what each target shows (its design text, the
// default) and putting the language file's text there. Controls are found by object name
// ("cmdTask", "DESC(21)", "CPageTab(1)"); a target the window lacks is passed over.
// Thread: UI.
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

class QWidget;

namespace mainwindow {

struct TextEntry {
  enum class Kind { Caption, MenuItem, Tab, ColumnTitle, WindowTitle, ToolTip };
  QString section;
  int number = 0;
  Kind kind = Kind::Caption;
  QString control;  // object name; for a window title the window's own
  int index = 0;    // menu item id, tab position or column; unused for a caption
};

/// Builds a table section by section, in the order its texts are applied.
class TextTableBuilder {
 public:
  explicit TextTableBuilder(QList<TextEntry>& entries) : entries_(entries) {}
  TextTableBuilder& section(const char* name);
  void caption(int number, const QString& control);
  void captions(std::initializer_list<std::pair<int, QString>> list);
  void item(int number, const QString& button, int id);
  void tab(int number, const QString& tabs, int position);
  void title(int number, const QString& grid, int column);
  void windowTitle(int number, const QString& window);
  void toolTip(int number, const QString& control);

 private:
  QList<TextEntry>& entries_;
  QString section_;
};

/// The text that the entry's target shows in `window`; an empty text, with `found` set false,
/// when the window has no such target. A window title entry names `window` itself.
QString TargetText(const QWidget& window, const TextEntry& entry, bool* found = nullptr);
void SetTargetText(QWidget& window, const TextEntry& entry, const QString& text);

/// Puts the language file's text of every entry on its target, the target's current text
/// being the default; entries whose target is missing are passed over.
void ApplyTextTable(QWidget& window, const QList<TextEntry>& table);

}  // namespace mainwindow
