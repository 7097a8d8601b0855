#include "backup/mainwindow/placing.h"

#include <QLabel>

#include "framework/shell/layout_rules.h"

namespace backup {

void PlaceRightOf(const QWidget& before, QWidget& control, int gapTwips) {
  control.move(before.x() + before.width() + mainwindow::layout::Px(gapTwips), control.y());
}

void PlaceAfter(QLabel& label, QWidget& control, int gapTwips) {
  label.resize(label.sizeHint().width(), label.height());
  PlaceRightOf(label, control, gapTwips);
}

}  // namespace backup
