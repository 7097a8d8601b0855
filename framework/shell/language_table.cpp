/*
 * Reads and replaces the texts of a window's controls as a table of entries directs. The builder
 * appends entries to a list owned by its caller, stamping each with the section set last.
 * ApplyTextTable then goes through such a list: TargetText finds the target and reads its present
 * text, and SetTargetText writes back what GetLangText returns for it. Reading and writing look
 * the control up separately, so both must agree on which property each kind means.
 */
#include "framework/shell/language_table.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/lang_text.h"
#include "framework/shell/grid.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"

namespace mainwindow {
namespace {

using Kind = TextEntry::Kind;

// `found` tells a control with an empty caption from one of a type that has no caption here; both
// return an empty text.
QString captionOf(const QObject* control, bool& found) {
  found = true;
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* frame = qobject_cast<const QGroupBox*>(control)) return frame->title();
  if (auto* panel = qobject_cast<const Panel*>(control)) return panel->caption();
  found = false;
  return {};
}

// Tests the same types as captionOf, so that the text goes back to the property it was read from.
// A new control type has to be added to both.
void setCaptionOf(QObject* control, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
    frame->setTitle(text);
  } else if (auto* panel = qobject_cast<Panel*>(control)) {
    panel->setCaption(text);
  }
}

// findChild searches the descendants at every depth but not the window itself, so a window title
// needs its own branch. The result is null when no descendant has the name.
const QObject* targetOf(const QWidget& window, const TextEntry& entry) {
  if (entry.kind == Kind::WindowTitle) return &window;
  return window.findChild<QObject*>(entry.control);
}

}  // namespace

// Holds for every entry added afterwards until the next call; entries added before the first call
// carry an empty section.
TextTableBuilder& TextTableBuilder::section(const char* name) {
  section_ = QString::fromLatin1(name);
  return *this;
}

void TextTableBuilder::caption(int number, const QString& control) {
  entries_.append({section_, number, Kind::Caption, control, 0});
}

void TextTableBuilder::captions(std::initializer_list<std::pair<int, QString>> list) {
  for (const auto& [number, control] : list) caption(number, control);
}

void TextTableBuilder::item(int number, const QString& button, int id) {
  entries_.append({section_, number, Kind::MenuItem, button, id});
}

void TextTableBuilder::tab(int number, const QString& tabs, int position) {
  entries_.append({section_, number, Kind::Tab, tabs, position});
}

void TextTableBuilder::title(int number, const QString& grid, int column) {
  entries_.append({section_, number, Kind::ColumnTitle, grid, column});
}

// The name is only recorded: reading and writing a window title use the window passed in and do
// not compare it.
void TextTableBuilder::windowTitle(int number, const QString& window) {
  entries_.append({section_, number, Kind::WindowTitle, window, 0});
}

void TextTableBuilder::toolTip(int number, const QString& control) {
  entries_.append({section_, number, Kind::ToolTip, control, 0});
}

QString TargetText(const QWidget& window, const TextEntry& entry, bool* found) {
  bool exists = false;
  QString text;
  const QObject* control = targetOf(window, entry);
  switch (entry.kind) {
    case Kind::Caption:
      if (control) text = captionOf(control, exists);
      break;
    case Kind::MenuItem:
      if (auto* button = qobject_cast<const MenuButton*>(control))
        if (const QAction* item = button->item(entry.index)) {
          exists = true;
          text = item->text();
        }
      break;
    case Kind::Tab:
      // A position past the last tab counts as a missing target: with three tabs, index 3 leaves
      // `exists` false.
      if (auto* tabs = qobject_cast<const QTabWidget*>(control);
          tabs && entry.index < tabs->count()) {
        exists = true;
        text = tabs->tabText(entry.index);
      }
      break;
    case Kind::ColumnTitle:
      if (auto* grid = qobject_cast<const QTableWidget*>(control);
          grid && entry.index < grid->columnCount()) {
        // A column without a header item still counts as found; ColumnTitle gives "" for it, and
        // SetColumnTitle creates the item when the text is written.
        exists = true;
        text = ColumnTitle(*grid, entry.index);
      }
      break;
    case Kind::WindowTitle:
      exists = true;
      text = window.windowTitle();
      break;
    case Kind::ToolTip:
      if (auto* widget = qobject_cast<const QWidget*>(control)) {
        exists = true;
        text = widget->toolTip();
      }
      break;
  }
  if (found) *found = exists;
  return text;
}

void SetTargetText(QWidget& window, const TextEntry& entry, const QString& text) {
  // Handled ahead of the lookup, which cannot return the window itself; the WindowTitle case below
  // only completes the switch.
  if (entry.kind == Kind::WindowTitle) {
    window.setWindowTitle(text);
    return;
  }
  QObject* control = window.findChild<QObject*>(entry.control);
  if (!control) return;
  switch (entry.kind) {
    case Kind::Caption: setCaptionOf(control, text); break;
    case Kind::MenuItem:
      if (auto* button = qobject_cast<MenuButton*>(control))
        if (QAction* item = button->item(entry.index)) item->setText(text);
      break;
    case Kind::Tab:
      // Needs no range check of its own: Qt ignores a position that has no tab, as SetColumnTitle
      // does for a column outside the grid.
      if (auto* tabs = qobject_cast<QTabWidget*>(control)) tabs->setTabText(entry.index, text);
      break;
    case Kind::ColumnTitle:
      if (auto* grid = qobject_cast<QTableWidget*>(control))
        SetColumnTitle(*grid, entry.index, text);
      break;
    case Kind::ToolTip:
      if (auto* widget = qobject_cast<QWidget*>(control)) widget->setToolTip(text);
      break;
    case Kind::WindowTitle: break;
  }
}

// Entries are applied in list order, each reading its target just before writing it. If two
// entries share a target, the second therefore gets the first one's result as its default, and
// applying a table again starts from the texts put there last time, not from the design texts.
void ApplyTextTable(QWidget& window, const QList<TextEntry>& table) {
  for (const TextEntry& entry : table) {
    bool found = false;
    const QString shown = TargetText(window, entry, &found);
    if (found)
      SetTargetText(window, entry, framework::GetLangText(entry.section, entry.number, shown));
  }
}

}  // namespace mainwindow
