/*
 * Computes positions and sizes for the panels and buttons from the widths and heights passed in,
 * touching no widget and keeping no state.
 */
#include "framework/shell/layout_rules.h"

#include <algorithm>
#include <cmath>

namespace mainwindow::layout {
namespace {

constexpr int kEdge = 120;
constexpr int kBackFromRight = 2300;
constexpr int kProgressSpare = 2150;
constexpr int kGetStartedSpare = 180;
constexpr int kImageListBelowPanel = 1650;
constexpr int kImagePanelSpare = 600;
constexpr int kButtonPanelBottomGap = 30;
constexpr int kStepTabBottomGap = 60;
constexpr int kStepTabWidthSpare = 90;

// Plain integer division would round towards zero: for -3 it gives -1, this gives -2. Negative
// values occur when a panel is larger than the space it is centred in.
int halfRoundedDown(int value) { return static_cast<int>(std::floor(value / 2.0)); }

}  // namespace

ButtonPlaces ArrangeButtons(int panelWidth, int backWidth, int nextWidth) {
  ButtonPlaces places;
  places.stopLeft = panelWidth - backWidth - kEdge;
  places.backLeft = panelWidth - backWidth - kBackFromRight;
  places.nextLeft = panelWidth - nextWidth - kEdge;
  places.progressWidth =
      std::max(kProgressMinWidth, panelWidth - kProgressSpare - backWidth - kEdge);
  return places;
}

int GetStartedLeft(int rightWidth, int getStartedWidth) {
  return std::max(kGetStartedMinLeft, rightWidth - getStartedWidth - kGetStartedSpare);
}

QPoint CentredPanel(int menuWidth, int h, QSize panel) {
  return {halfRoundedDown(menuWidth - panel.width()), halfRoundedDown(h - panel.height())};
}

ImageProjectHeights ImageProjectStep(int h) {
  ImageProjectHeights heights;
  // Up to h = 5535 the default heights stay; h = 6000 gives a panel of 5400 and a list of 3750.
  if (h - heights.panel > kImagePanelSpare) {
    heights.panel = h - kImagePanelSpare;
    heights.list = heights.panel - kImageListBelowPanel;
  }
  return heights;
}

// The result is what StepTabHeight expects as buttonPanelTop: 8000 and 510 give 7460, and with a
// title of 700 the tab is 6700 high.
int ButtonPanelTop(int pageHeight, int panelHeight) {
  return pageHeight - panelHeight - kButtonPanelBottomGap;
}

int StepTabHeight(int buttonPanelTop, int titleHeight) {
  return buttonPanelTop - titleHeight - kStepTabBottomGap;
}

int StepTabWidth(int menuWidth) { return menuWidth - kStepTabWidthSpare; }

}  // namespace mainwindow::layout
