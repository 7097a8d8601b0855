/*
 * Converts at the border between the design's twips and Qt's pixels: the readers pass a pixel
 * measure through Tw, the setters pass a twip measure through Px. Colours go through the widget's
 * palette, by way of the panel itself where there is one.
 */
#include "framework/shell/placement.h"

#include <QWidget>

#include "framework/shell/layout_rules.h"
#include "framework/shell/panel.h"

namespace mainwindow::layout {

int WidthTw(const QWidget* widget) { return Tw(widget->width()); }
int HeightTw(const QWidget* widget) { return Tw(widget->height()); }
int LeftTw(const QWidget* widget) { return Tw(widget->x()); }
int TopTw(const QWidget* widget) { return Tw(widget->y()); }

void SetPlace(QWidget* widget, int left, int top, int width, int height) {
  if (widget) widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
}
void SetWidth(QWidget* widget, int width) {
  // The height goes back in the pixels it was read in, so setting one measure never rounds the
  // other.
  if (widget) widget->resize(Px(width), widget->height());
}
void SetHeight(QWidget* widget, int height) {
  if (widget) widget->resize(widget->width(), Px(height));
}
void SetLeft(QWidget* widget, int left) {
  if (widget) widget->move(Px(left), widget->y());
}
void SetTop(QWidget* widget, int top) {
  if (widget) widget->move(widget->x(), Px(top));
}

void SetColour(QWidget* widget, const QColor& colour) {
  if (!widget) return;
  // A panel takes only the Window colour; the Button role is left as it was.
  if (auto* panel = qobject_cast<Panel*>(widget)) {
    panel->setBackground(colour);
    return;
  }
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Button, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace mainwindow::layout
