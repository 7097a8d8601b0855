#include "framework/windows/path_combo.h"

#include <QDir>
#include <QFileIconProvider>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace framework::windows {

PathCombo::PathCombo(QWidget* parent) : QComboBox(parent) {
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(20);
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);  // a typed path stays as typed
  // Keys reach the box or its line edit, by where the focus is.
  installEventFilter(this);
  lineEdit()->installEventFilter(this);
  connect(this, &QComboBox::activated, this,
          [this](int index) { emit placeChosen(itemData(index).toString()); });
}

bool PathCombo::eventFilter(QObject* watched, QEvent* event) {
  if ((watched != this && watched != lineEdit()) || event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  const QString typed = lineEdit()->text().trimmed();
  // The text of an item of the list stands for that item (the computer's places has no path).
  const int item = findText(typed);
  emit placeChosen(item >= 0 ? itemData(item).toString() : typed);
  return true;
}

void PathCombo::showPlace(const QString& folder) {
  const QSignalBlocker blocker(this);
  const QFileIconProvider icons;
  clear();
  addItem(icons.icon(QFileIconProvider::Computer), tr("Computer"), QString());
  if (!folder.isEmpty()) {
    QStringList chain;
    for (QDir dir(folder);; ) {
      chain.prepend(dir.absolutePath());
      if (dir.isRoot() || !dir.cdUp()) break;
    }
    for (const QString& path : chain) {
      const bool root = QDir(path).isRoot();
      addItem(icons.icon(root ? QFileIconProvider::Drive : QFileIconProvider::Folder), path, path);
    }
  }
  setCurrentIndex(count() - 1);
}

QString PathCombo::selectedPath() const { return currentData().toString(); }

QString PathCombo::parentPath() const { return itemData(currentIndex() - 1).toString(); }

}  // namespace framework::windows
