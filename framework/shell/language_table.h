#pragma once
// The texts of a window that the language file replaces, as a table: one entry per text, each
// naming its section, its text number and the control (and menu item, tab or column) that shows
// it. A window applies its table by reading what each target shows (its design text, the
// default) and putting the language file's text there; an entry may name an English default of
// its own instead, and a suffix that follows whatever text it found ("Sample Rate" + " (Hz)").
// Controls are found by object name ("cmdTask", "DESC(21)", "CPageTab(1)"); a target the
// window lacks is passed over.
// Thread: UI.
#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>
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
  std::optional<QString> literal{};  // the default instead of the shown text
  QString suffix{};                  // written after the text, never part of the file's text
};

/// Builds a table section by section, in the order its texts are applied; every call returns the
/// builder, so that the entries of one section can follow each other.
class TextTableBuilder {
 public:
  explicit TextTableBuilder(QList<TextEntry>& entries) : entries_(entries) {}
  TextTableBuilder& section(const char* name);
  TextTableBuilder& caption(int number, const QString& control);
  /// A caption whose default is `english`, with `suffix` after the text.
  TextTableBuilder& literal(int number, const QString& control, const char* english,
                            const char* suffix = "");
  TextTableBuilder& captions(std::initializer_list<std::pair<int, QString>> list);
  TextTableBuilder& item(int number, const QString& button, int id);
  TextTableBuilder& tab(int number, const QString& tabs, int position);
  TextTableBuilder& title(int number, const QString& grid, int column);
  TextTableBuilder& windowTitle(int number, const QString& window);
  TextTableBuilder& toolTip(int number, const QString& control);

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
