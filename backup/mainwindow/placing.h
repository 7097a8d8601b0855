#pragma once
// Placing a value or list after its caption once the caption holds its translated text, so that
// a longer translation pushes the control to the right. Thread: UI.
class QLabel;
class QWidget;

namespace backup {

/// Puts `control` `gapTwips` to the right of the right edge of `before`.
void PlaceRightOf(const QWidget& before, QWidget& control, int gapTwips);

/// Sizes `label` to its text, then PlaceRightOf.
void PlaceAfter(QLabel& label, QWidget& control, int gapTwips);

}  // namespace backup
