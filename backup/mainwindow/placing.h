#pragma once
// Placing a value or list after its caption once the caption holds its translated text, so that
// a longer translation pushes the control to the right. Thread: UI.
class QLabel;
class QWidget;

namespace backup {

/// Sizes `label` to its text and puts `control` `gapTwips` to the right of its right edge.
void PlaceAfter(QLabel& label, QWidget& control, int gapTwips);

}  // namespace backup
