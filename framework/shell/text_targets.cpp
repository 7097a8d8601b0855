/*
 * Reads and writes the text of a control that is found by its object name and a kind. TargetText
 * and SetTargetText take the same path: find the child, then let a helper check that its type and
 * index fit the kind. The helpers return null or false on a mismatch, which the reader reports as
 * not found and the writer passes over silently.
 */
#include "framework/shell/text_targets.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/shell/grid.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"

namespace mainwindow {
namespace {

using Kind = TextTarget::Kind;

// Leaves the text untouched and returns false for a control of any other type.
bool captionOf(const QObject* control, QString& text) {
  if (auto* label = qobject_cast<const QLabel*>(control)) {
    text = label->text();
  } else if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
    text = button->text();
  } else if (auto* frame = qobject_cast<const QGroupBox*>(control)) {
    text = frame->title();
  } else if (auto* panel = qobject_cast<const Panel*>(control)) {
    text = panel->caption();
  } else {
    return false;
  }
  return true;
}

// Handles the same four types as captionOf. A type added to only one of them could be read but not
// written, or the reverse.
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

// Null when the control is not a MenuButton, so callers test the result before using it.
QAction* menuItem(const QObject* control, int id) {
  auto* button = qobject_cast<const MenuButton*>(control);
  return button ? button->item(id) : nullptr;
}

// The cast lets the reader and the writer share one lookup; the reader takes the result back as
// const. The position must lie within 0 to count - 1, so with one page position 1 gives null.
QTabWidget* tabsWith(const QObject* control, int position) {
  auto* tabs = qobject_cast<QTabWidget*>(const_cast<QObject*>(control));
  return tabs && position >= 0 && position < tabs->count() ? tabs : nullptr;
}

// The same check for columns, made before the column title is read or set.
QTableWidget* gridWith(const QObject* control, int column) {
  auto* grid = qobject_cast<QTableWidget*>(const_cast<QObject*>(control));
  return grid && column >= 0 && column < grid->columnCount() ? grid : nullptr;
}

}  // namespace

QString TargetText(const QWidget& window, const TextTarget& target, bool* found) {
  // Searches children at every depth, so an object name should occur once in a window for the
  // target to be clear.
  const QObject* control = window.findChild<QObject*>(target.control);
  QString text;
  // Kept apart from the text because an existing target may well be empty, such as a panel without
  // a caption.
  bool exists = false;
  if (control) {
    // There is no default case: a new kind needs a branch here and in SetTargetText.
    switch (target.kind) {
      case Kind::Caption: exists = captionOf(control, text); break;
      case Kind::MenuItem:
        if (const QAction* item = menuItem(control, target.index)) {
          exists = true;
          text = item->text();
        }
        break;
      case Kind::Tab:
        if (const QTabWidget* tabs = tabsWith(control, target.index)) {
          exists = true;
          text = tabs->tabText(target.index);
        }
        break;
      case Kind::ColumnTitle:
        if (const QTableWidget* grid = gridWith(control, target.index)) {
          exists = true;
          text = ColumnTitle(*grid, target.index);
        }
        break;
    }
  }
  // The flag is optional, and it is also set when no control has the name.
  if (found) *found = exists;
  return text;
}

void SetTargetText(QWidget& window, const TextTarget& target, const QString& text) {
  QObject* control = window.findChild<QObject*>(target.control);
  // A missing control is no error here; a caller that needs to know asks TargetText for its flag.
  if (!control) return;
  switch (target.kind) {
    case Kind::Caption: setCaptionOf(control, text); break;
    case Kind::MenuItem:
      if (QAction* item = menuItem(control, target.index)) item->setText(text);
      break;
    case Kind::Tab:
      if (QTabWidget* tabs = tabsWith(control, target.index)) tabs->setTabText(target.index, text);
      break;
    case Kind::ColumnTitle:
      if (QTableWidget* grid = gridWith(control, target.index))
        SetColumnTitle(*grid, target.index, text);
      break;
  }
}

}  // namespace mainwindow
