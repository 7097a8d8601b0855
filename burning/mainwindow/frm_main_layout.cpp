// The panel tree of frmMain and the rules that re-place its panels whenever one of them changes
// size, all in twips; and the window's colour scheme. The task pages lay themselves out.
#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include "burning/mainwindow/frm_main.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/shell/placement.h"
#include "framework/shell/task_pane.h"

namespace mainwindow {
namespace {

using layout::HeightTw;
using layout::LeftTw;
using layout::Px;
using layout::SetColour;
using layout::SetHeight;
using layout::SetLeft;
using layout::SetPlace;
using layout::SetTop;
using layout::SetWidth;
using layout::TopTw;
using layout::WidthTw;

constexpr int kResultGridSpare = 120;
constexpr int kImageFrameSpare = 30;

}  // namespace

void frmMain::connectLayout() {
  for (int page = 1; page <= kTaskPages; ++page)
    connect(c_.page[page], &TaskPageFrame::stepPanelResized, this,
            [this] { doArrangeStepPanels(); });
}

void frmMain::arrangeStartRight() {
  const int rightWidth = WidthTw(c_.ETRight);
  if (rightWidth > layout::kRightMargin)
    for (QWidget* widget : std::initializer_list<QWidget*>{c_.PBLogo2, c_.vsPRJ, c_.vsLOG})
      SetWidth(widget, rightWidth - layout::kRightMargin);
  SetLeft(c_.GetStarted, layout::GetStartedLeft(rightWidth, WidthTw(c_.GetStarted)));
  SetHeight(c_.vsLOG, HeightTw(c_.ETRight) - TopTw(c_.vsLOG) - kResultGridSpare);
}

// The option panels stay centred on the window; the image list and the data-disc lists follow
// the step height.
void frmMain::doArrangeStepPanels() {
  const int h = stepHeightTwips();
  const int menuWidth = menuWidthTwips();
  const auto centre = [&](Panel* panel) {
    const QPoint place = layout::CentredPanel(menuWidth, h, {WidthTw(panel), HeightTw(panel)});
    panel->move(Px(place.x()), Px(place.y()));
  };
  for (Panel* panel : pages_.centredBeforeImages) centre(panel);

  const ImagePageControls& image = pages_.image;
  const layout::ImageProjectHeights heights = layout::ImageProjectStep(h);
  SetHeight(image.project, heights.panel);
  SetHeight(image.FRM6, heights.panel - kImageFrameSpare);
  SetHeight(image.vsDisc, heights.list);
  const int copiesTop = TopTw(image.vsDisc) + HeightTw(image.vsDisc) + 200;
  const PageOptionControls& imageOptions = pages_.options[6];
  SetTop(image.DESC17, copiesTop);
  SetTop(image.DESC18, copiesTop);
  SetTop(imageOptions.DiscNum, copiesTop - 50);
  SetTop(imageOptions.DiscQTY, copiesTop - 50);
  for (Panel* panel : pages_.centredAfterImages) centre(panel);

  const DataPageControls& data = pages_.data;
  SetHeight(data.vsDisc, h - TopTw(data.vsDisc) - 700);
  SetTop(data.vsET26, h - 675);
  SetHeight(data.vsContents, h - TopTw(data.vsContents) - 230);
  SetWidth(data.vsContents, menuWidth - LeftTw(data.vsContents) - 250);
}

}  // namespace mainwindow
