/*
 * Holds a caption, a picture and a background colour, and paints the picture first so that the
 * text lies over it. The setters only store and ask for a repaint.
 */
#include "framework/shell/panel.h"

#include <QPainter>

namespace mainwindow {

Panel::Panel(QWidget* parent, const QString& objectName) : QWidget(parent) {
  if (!objectName.isEmpty()) setObjectName(objectName);
}

void Panel::setBackground(const QColor& colour) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour);
  setPalette(palette);
  setAutoFillBackground(true);
}

void Panel::setCaption(const QString& caption, bool drawn) {
  caption_ = caption;
  captionDrawn_ = drawn;
  update();
}

void Panel::setPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void Panel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The widget already has its new size here, so a layout rule connected to the signal reads the
  // new width and height.
  emit resized();
}

void Panel::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
  if (!captionDrawn_ || caption_.isEmpty()) return;
  // An "&" in the caption underlines the letter after it instead of being printed.
  painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                   caption_);
}

}  // namespace mainwindow
