/*
 * Keeps unwanted characters out of names, passes grid edits to their owner and turns Enter in a
 * box into a button click. WithoutCharacters is the shared step: the box filter applies it at each
 * change, and CleanedEditedName applies it once to a finished text. The cell editor limits only
 * the length and hands over the text as typed, so cleaning is left to the commit hook.
 */
#include "framework/shell/text_filters.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "framework/file_helpers.h"

namespace mainwindow {

QString WithoutCharacters(const QString& text, const QString& refused) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar character : text)
    if (!refused.contains(character) && character.category() != QChar::Other_Control)
      kept += character;
  return kept;
}

QString CleanedEditedName(const QString& edited) {
  const QString name =
      WithoutCharacters(framework::ReplaceInvalidNameChars(edited.trimmed(), QString()), {});
  // Also true for an empty name, since all_of holds for an empty range. ".." gives an empty
  // result, while "a.b" stays.
  const bool periodsOnly =
      std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == u'.'; });
  return periodsOnly ? QString() : name;
}

QValidator::State RefusedCharacterFilter::validate(QString& input, int& position) const {
  // Characters are dropped in front of the cursor as well as behind it; the cursor keeps its
  // place among the characters that stay.
  const QString kept = WithoutCharacters(input, refused_);
  int cursor = static_cast<int>(WithoutCharacters(input.left(position), refused_).size());
  QString fitted = kept;
  if (fitted.size() > maxLength_) {
    // The excess is cut just in front of the cursor, where an insertion ends. With a limit of 5,
    // pasting "XYZ" after the "a" of "abc" gives "aXYZbc" with the cursor at 4; one character goes
    // at 3, leaving "aXYbc". If the excess is larger than the cursor position, the cut starts at 0
    // and reaches past the cursor.
    const int excess = static_cast<int>(fitted.size()) - maxLength_;
    const int from = std::max(0, cursor - excess);
    fitted.remove(from, excess);
    cursor = from;
  }
  input = fitted;
  position = cursor;
  // The input has been repaired in place, so no change is ever rejected.
  return Acceptable;
}

QWidget* LimitedCellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setMaxLength(maxLength_);
  editor->setFrame(false);
  if (hooks_.opened) hooks_.opened(index.row());
  return editor;
}

void LimitedCellEditor::setModelData(QWidget* editor, QAbstractItemModel*,
                                     const QModelIndex& index) const {
  const auto* line = qobject_cast<QLineEdit*>(editor);
  // The model is not written here: without a commit hook the edited text is dropped.
  if (!line || !hooks_.commit || committing_) return;
  committing_ = true;
  hooks_.commit(index.row(), line->text());
  committing_ = false;
}

void LimitedCellEditor::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // Called before the base class disposes of the editor.
  if (hooks_.closed) hooks_.closed();
  QStyledItemDelegate::destroyEditor(editor, index);
}

namespace {

class EnterClicks final : public QObject {
 public:
  EnterClicks(QPushButton& button, QObject* parent) : QObject(parent), button_(button) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Return is the main key and Enter the one on the keypad. Other keys go on to the box.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // A disabled button ignores the click, but the key is swallowed all the same.
    button_.click();
    return true;
  }

 private:
  // Not owned: the button must exist for as long as the box can receive keys.
  QPushButton& button_;
};

}  // namespace

void PressOnEnter(QLineEdit& box, QPushButton& button) {
  box.installEventFilter(new EnterClicks(button, &box));
}

}  // namespace mainwindow
