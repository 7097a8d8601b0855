#include "framework/windows/path_combo.h"

#include <QDir>
#include <QFileIconProvider>
#include <QSignalBlocker>

namespace framework::windows {

PathCombo::PathCombo(QWidget* parent) : QComboBox(parent) {
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(20);
  connect(this, &QComboBox::activated, this,
          [this](int index) { emit placeChosen(itemData(index).toString()); });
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
