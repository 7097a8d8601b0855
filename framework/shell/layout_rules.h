#pragma once
// The geometry rules of the main windows' panels, in twips (15 to a pixel). Pure arithmetic,
// shared by every application whose main window has the same panel tree.
#include <QPoint>
#include <QSize>

namespace mainwindow::layout {

inline constexpr int kTwipsPerPixel = 15;
/// Twips to whole pixels, rounding down (also below zero).
constexpr int Px(int twips) {
  return twips >= 0 ? twips / kTwipsPerPixel : -((-twips + kTwipsPerPixel - 1) / kTwipsPerPixel);
}
/// Twips to whole pixels, rounding up: a size in pixels that is at least `twips`.
constexpr int PxAtLeast(int twips) { return Px(twips + kTwipsPerPixel - 1); }
constexpr int Tw(int pixels) { return pixels * kTwipsPerPixel; }

inline constexpr int kMenuBarHeight = 375;
inline constexpr int kStatusBarHeight = 480;
inline constexpr int kStartPaneWidth = 3540;       // ETLeft; ETRight starts there
inline constexpr int kRightMargin = 240;           // ETRight's children less than its width
inline constexpr int kGetStartedMinLeft = 5000;
inline constexpr int kButtonPanelHeight = 510;
inline constexpr int kStepTabTop = 810;
inline constexpr int kEventColumnMinWidth = 5200;
inline constexpr int kColumnGap = 30;
inline constexpr int kStepTabStripTwips = 330;      // H: step tab height less its strip
inline constexpr int kProgressMinWidth = 1000;

/// Places in a task page's button panel of width `panelWidth`.
struct ButtonPlaces {
  int top = 45;
  int helpLeft = 120;
  int stopLeft = 0;   // where Next is: the two are never shown together
  int backLeft = 0;
  int nextLeft = 0;
  int progressLeft = 1890;
  int progressWidth = 0;  // at least kProgressMinWidth
};
ButtonPlaces ArrangeButtons(int panelWidth, int backWidth, int nextWidth);

/// Left of the "get started" panel in the start page's right half: right-aligned with 180 to
/// spare, never left of kGetStartedMinLeft.
int GetStartedLeft(int rightWidth, int getStartedWidth);

/// An option panel centred on the window's width (`menuWidth`) and on the step height `h`,
/// each offset rounded down.
QPoint CentredPanel(int menuWidth, int h, QSize panel);

/// The burn-image project step for step height `h`: the panel and its list heights.
struct ImageProjectHeights {
  int panel = 4935;
  int list = 3275;
};
ImageProjectHeights ImageProjectStep(int h);

/// A task page's step tab: top kStepTabTop, width menuWidth - 90, down to 45 above the button
/// panel (whose top is the page's height less its height less 30).
int ButtonPanelTop(int pageHeight, int panelHeight);
int StepTabHeight(int buttonPanelTop, int titleHeight);
int StepTabWidth(int menuWidth);

}  // namespace mainwindow::layout
