#pragma once
// The character rules of the page's name boxes and of the names and titles edited in the grids.
// A box takes a text only through its filter, so a pasted text obeys the same rules as typed
// keys. Thread: UI.
#include <QStyledItemDelegate>
#include <QValidator>
#include <functional>

class QLineEdit;
class QPushButton;

namespace mainwindow {

/// Enter in `box` is swallowed and clicks `button` (a page's New button after its name box).
/// The filter lives as long as the box.
void PressOnEnter(QLineEdit& box, QPushButton& button);

/// `text` without the characters of `refused` and without control characters.
QString WithoutCharacters(const QString& text, const QString& refused);

/// An edited name or title as the grids keep it: blanks trimmed, the characters that may not
/// stand in a file name and control characters removed. Empty when nothing usable is left,
/// which includes a text of periods only ("." and ".." name no entry of their own).
QString CleanedEditedName(const QString& edited);

/// Drops every character of `refused` (and control characters) from whatever enters the box,
/// typed or pasted, and then keeps the text within `maxLength` characters by dropping what was
/// just inserted beyond it (a pasted text keeps the part that fits). It takes the place of the
/// box's own length limit, which would cut a paste before the refused characters are out.
/// `refused` is read at each change and must outlive the filter.
class RefusedCharacterFilter final : public QValidator {
 public:
  RefusedCharacterFilter(const QString& refused, int maxLength, QObject* parent)
      : QValidator(parent), refused_(refused), maxLength_(maxLength) {}
  State validate(QString& input, int& position) const override;

 private:
  const QString& refused_;
  int maxLength_;
};

/// The in-place editor of one grid column: a line editor with a length limit whose result goes
/// to `commit` (row, new text) instead of straight into the cell, so the owner applies its
/// rules. `opened` and `closed` bracket every edit, also one ended with Escape (which keeps
/// the old text: no commit).
class LimitedCellEditor final : public QStyledItemDelegate {
 public:
  struct Hooks {
    std::function<void(int row)> opened;
    std::function<void(int row, const QString& text)> commit;
    std::function<void()> closed;
  };
  LimitedCellEditor(int maxLength, Hooks hooks, QObject* parent)
      : QStyledItemDelegate(parent), maxLength_(maxLength), hooks_(std::move(hooks)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

 private:
  int maxLength_;
  Hooks hooks_;
  mutable bool committing_ = false;  // a message box of the commit must not commit again
};

}  // namespace mainwindow
