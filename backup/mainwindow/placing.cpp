/*
 * Moves widgets by offsets given in twips, which Px turns into pixels, either beside a neighbour
 * or about the middle of the screen.
 */
#include "backup/mainwindow/placing.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "framework/shell/layout_rules.h"

namespace backup {

using mainwindow::layout::Px;

void PlaceRightOf(const QWidget& before, QWidget& control, int gapTwips) {
  control.move(before.x() + before.width() + Px(gapTwips), control.y());
}

void PlaceAfter(QLabel& label, QWidget& control, int gapTwips) {
  // The resize comes first because PlaceRightOf reads the label's width.
  label.resize(label.sizeHint().width(), label.height());
  PlaceRightOf(label, control, gapTwips);
}

void PlaceAboutScreenCentre(QWidget& window, int rightTwips, int upTwips) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const int left = area.left() + (area.width() - window.width()) / 2 + Px(rightTwips);
  const int top = area.top() + (area.height() - window.height()) / 2 - Px(upTwips);
  // Without an offset, a window 2000 pixels wide on an area from 0 to 1920 would start at -40; max
  // holds it at 0.
  window.move(std::max(left, area.left()), std::max(top, area.top()));
}

}  // namespace backup
