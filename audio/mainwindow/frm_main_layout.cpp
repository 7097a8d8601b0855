// The panel tree of frmMain and the rules that re-place its panels whenever one of them changes
// size, all in twips; and the window's colour scheme. The task pages lay out their frames
// themselves; what the audio pages built into them is placed here.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

#include "audio/mainwindow/frm_main.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/shell/placement.h"
#include "framework/shell/task_pane.h"

namespace tunemate {
namespace {

using mainwindow::Panel;
using mainwindow::layout::HeightTw;
using mainwindow::layout::LeftTw;
using mainwindow::layout::Px;
using mainwindow::layout::SetColour;
using mainwindow::layout::SetHeight;
using mainwindow::layout::SetLeft;
using mainwindow::layout::SetPlace;
using mainwindow::layout::SetTop;
using mainwindow::layout::SetWidth;
using mainwindow::layout::TopTw;
using mainwindow::layout::WidthTw;

constexpr int kRightMargin = 240;        // the right pane's lists are this much narrower
constexpr int kGetStartedMinLeft = 7000;
constexpr int kGetStartedSpare = 180;
constexpr int kLogoSpare = 60;
constexpr int kRecordBottomSpare = 120;
constexpr int kRipResultHeight = 3500;   // the rip page's disc result panel
constexpr int kListTop = 540;            // a result panel's list under its menu button
constexpr int kListSpare = 120;          // lists are this much narrower than W less the events

}  // namespace

void frmMain::connectLayout() {
  for (int page = 1; page <= kTaskPages; ++page)
    connect(c_.page[page], &mainwindow::TaskPageFrame::stepPanelResized, this,
            [this] { doArrangeStepPanels(); });
  // After the frame has laid out the result panel of the rip page, its lists share the height.
  connect(c_.page[audio::kPageRip]->controls().pbTub, &Panel::resized, this,
          [this] { arrangeRipResults(); });
}

void frmMain::arrangeStartRight() {
  const int rightWidth = WidthTw(c_.ETRight);
  if (rightWidth > kRightMargin)
    for (QWidget* list : {static_cast<QWidget*>(c_.vsPRJ), static_cast<QWidget*>(c_.vsLOG)})
      SetWidth(list, rightWidth - kRightMargin);
  const int startedLeft =
      std::max(kGetStartedMinLeft, rightWidth - WidthTw(c_.GetStarted) - kGetStartedSpare);
  SetLeft(c_.GetStarted, startedLeft);
  SetWidth(c_.PBLogo2, startedLeft + WidthTw(c_.GetStarted) - kLogoSpare);
  SetHeight(c_.vsLOG, HeightTw(c_.ETRight) - TopTw(c_.vsLOG) - kRecordBottomSpare);
}

// The option panels stay centred in the step page; the burn title list, its copies strip and
// the content editor follow the step's height (H) and the page's width (W).
void frmMain::doArrangeStepPanels() {
  const int h = stepHeightTwips();
  const int w = menuWidthTwips();
  for (Panel* panel : {pages_.burn.ETOption, pages_.rip.ETOption, pages_.rip.ETOption22,
                       pages_.erase.ETOption}) {
    const QPoint place =
        mainwindow::layout::CentredPanel(w, h, {WidthTw(panel), HeightTw(panel)});
    panel->move(Px(place.x()), Px(place.y()));
  }
  const BurnPageControls& burn = pages_.burn;
  const auto setHeight = [](QWidget* widget, int height) {
    if (height >= 0) SetHeight(widget, height);
  };
  setHeight(burn.vsDisc, h - TopTw(burn.vsDisc) - 700);
  SetTop(burn.vsET26, h - 675);
  setHeight(burn.vsContents, h - TopTw(burn.vsContents) - 230);
  const int contentsWidth = w - LeftTw(burn.vsContents) - 250;
  if (contentsWidth >= 0) SetWidth(burn.vsContents, contentsWidth);
}

// On the rip page the disc result list keeps its height and the ripped track list takes the
// rest of the result panel's height under it.
void frmMain::arrangeRipResults() {
  const mainwindow::TaskPageControls& run = c_.page[audio::kPageRip]->controls();
  const RipPageControls& rip = pages_.rip;
  const int h2 = stepAreaHeightTwips();
  const int listWidth = menuWidthTwips() - WidthTw(run.pbEvent) - kListSpare;
  SetHeight(run.etTub, kRipResultHeight);
  SetHeight(run.vsDiscLOG, kRipResultHeight - kListTop);
  SetPlace(rip.etTrack, 0, kRipResultHeight, WidthTw(run.pbTub), std::max(0, h2 - kRipResultHeight));
  SetPlace(rip.vsTrackList, 0, kListTop, std::max(0, listWidth),
           std::max(0, HeightTw(rip.etTrack) - kListTop));
}

}  // namespace tunemate
