#pragma once
// Reading and setting the places of a window's controls in twips (the design's unit) and their
// colours. A null control is passed over, so a design that lacks one still lays out.
// Thread: UI.
class QColor;
class QWidget;

namespace mainwindow::layout {

int WidthTw(const QWidget* widget);
int HeightTw(const QWidget* widget);
int LeftTw(const QWidget* widget);
int TopTw(const QWidget* widget);

void SetPlace(QWidget* widget, int left, int top, int width, int height);
void SetWidth(QWidget* widget, int width);
void SetHeight(QWidget* widget, int height);
void SetLeft(QWidget* widget, int left);
void SetTop(QWidget* widget, int top);

/// A panel's background, or the window and button colours of any other control.
void SetColour(QWidget* widget, const QColor& colour);

}  // namespace mainwindow::layout
