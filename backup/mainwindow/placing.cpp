#include "backup/mainwindow/placing.h"

#include <QLabel>

#include "framework/shell/layout_rules.h"

namespace backup {

void PlaceAfter(QLabel& label, QWidget& control, int gapTwips) {
  label.resize(label.sizeHint().width(), label.height());
  control.move(label.x() + label.width() + mainwindow::layout::Px(gapTwips), control.y());
}

}  // namespace backup
