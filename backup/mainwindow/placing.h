#pragma once
// Placing a value or list after its caption once the caption holds its translated text, so that
// a longer translation pushes the control to the right; placing a window about the screen's
// centre. Thread: UI.
class QLabel;
class QWidget;

namespace backup {

/// Puts `control` `gapTwips` to the right of the right edge of `before`.
void PlaceRightOf(const QWidget& before, QWidget& control, int gapTwips);

/// Sizes `label` to its text, then PlaceRightOf.
void PlaceAfter(QLabel& label, QWidget& control, int gapTwips);

/// Puts the window `rightTwips` right of and `upTwips` above the centre of the primary screen's
/// free area, at its present size. Its top-left corner stays on that area, so that a window
/// larger than the screen keeps its title bar within reach.
void PlaceAboutScreenCentre(QWidget& window, int rightTwips, int upTwips);

}  // namespace backup
