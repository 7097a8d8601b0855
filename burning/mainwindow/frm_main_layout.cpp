// The panel tree of frmMain and the rules that re-place its panels whenever one of them changes
// size, all in twips; and the window's colour scheme.
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <cmath>

#include "framework/shell/layout_rules.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/shell/task_pane.h"
#include "burning/mainwindow/frm_main.h"
#include "framework/shell/page_builder.h"

namespace mainwindow {
namespace {

using layout::Px;
using layout::Tw;

constexpr int kRunStepDesignWidth = 13905;  // the step tab's page in the window's design
constexpr int kResultColumnDesignLeft = 5235;
constexpr int kEventGridTop = 540;
constexpr int kResultGridSpare = 120;
constexpr int kProgressHeight = 330;
constexpr int kImageFrameSpare = 30;

int widthTw(const QWidget* widget) { return Tw(widget->width()); }
int heightTw(const QWidget* widget) { return Tw(widget->height()); }
int leftTw(const QWidget* widget) { return Tw(widget->x()); }
int topTw(const QWidget* widget) { return Tw(widget->y()); }

void setPlace(QWidget* widget, int left, int top, int width, int height) {
  if (widget) widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
}
void setWidth(QWidget* widget, int width) {
  if (widget) widget->resize(Px(width), widget->height());
}
void setHeight(QWidget* widget, int height) {
  if (widget) widget->resize(widget->width(), Px(height));
}
void setLeft(QWidget* widget, int left) {
  if (widget) widget->move(Px(left), widget->y());
}
void setTop(QWidget* widget, int top) {
  if (widget) widget->move(widget->x(), Px(top));
}

void setColour(QWidget* widget, const QColor& colour) {
  if (!widget) return;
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

}  // namespace

void frmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int menuHeight = Px(layout::kMenuBarHeight);
  const int statusHeight = Px(layout::kStatusBarHeight);
  c_.ETMenu->setGeometry(0, 0, width(), menuHeight);
  c_.pbStatus->setGeometry(0, height() - statusHeight, width(), statusHeight);
  c_.pbMain->setGeometry(0, menuHeight, c_.ETMenu->width(),
                         std::max(0, height() - menuHeight - statusHeight));
}

void frmMain::connectLayout() {
  connect(c_.ETMenu, &Panel::resized, this, [this] { setWidth(c_.pbMain, menuWidthTwips()); });
  connect(c_.pbStatus, &Panel::resized, this, [this] {
    c_.ETStatus->setGeometry(0, 0, c_.pbStatus->width(), c_.ETStatus->height());
  });
  connect(c_.pbMain, &Panel::resized, this, [this] { doArrangeTab(); });
  connect(c_.startPage, &Panel::resized, this, [this] { doArrangePage(0); });
  connect(c_.ETRight, &Panel::resized, this, [this] { arrangeStartRight(); });
}

int frmMain::menuWidthTwips() const { return widthTw(c_.ETMenu); }

int frmMain::stepHeight() const {
  return heightTw(c_.page[1].CPageTab) - layout::kStepTabStripTwips;
}

void frmMain::doArrangeMenus() {
  const QColor panelColour = c_.EXBar->colour(TaskPane::kPanelColour);
  const QColor menuColour = c_.EXBar->colour(TaskPane::kMenuColour);
  setColour(c_.ETRight, panelColour);
  setColour(c_.ETStatus, panelColour);
  setColour(c_.ETMenu, menuColour);
  setColour(c_.CTAB, menuColour);
  for (QWidget* widget : std::initializer_list<QWidget*>{
           c_.cmdTask, c_.cmdProject, c_.cmdSettings, c_.cmdHelp, c_.PBLogo2, c_.pbLogo,
           c_.GetStarted2})
    setColour(widget, menuColour);
  setColour(c_.GetStarted, panelColour);
  for (int page = 1; page <= kTaskPages; ++page) {
    TaskPageControls& p = c_.page[page];
    setColour(p.ETTitle, Qt::white);
    for (QWidget* widget : std::initializer_list<QWidget*>{p.pbPage, p.pbTub, p.pbEvent})
      setColour(widget, menuColour);
  }
  for (int page = 1; page <= kTaskPages; ++page) {
    TaskPageControls& p = c_.page[page];
    setColour(p.ETPANEL, menuColour);
    setHeight(p.ETPANEL, layout::kButtonPanelHeight);
    setColour(p.CPageTab, menuColour);
  }
  QCoreApplication::processEvents();
}

void frmMain::doArrangeTab() {
  setHeight(c_.CTAB, heightTw(c_.pbMain));
  setWidth(c_.CTAB, widthTw(c_.pbMain));
}

void frmMain::doArrangePage(int index) {
  if (index == 0) {
    const int pageWidth = widthTw(c_.startPage);
    const int pageHeight = heightTw(c_.startPage);
    setPlace(c_.ETLeft, 0, 0, layout::kStartPaneWidth, pageHeight);
    setPlace(c_.ETRight, layout::kStartPaneWidth, 0, pageWidth - widthTw(c_.ETLeft), pageHeight);
    return;
  }
  TaskPageControls& p = c_.page[index];
  const int top = layout::ButtonPanelTop(heightTw(p.pbPage), heightTw(p.ETPANEL));
  setPlace(p.ETPANEL, 0, top, widthTw(p.pbPage), heightTw(p.ETPANEL));
  setPlace(p.CPageTab, 0, layout::kStepTabTop, layout::StepTabWidth(menuWidthTwips()),
           layout::StepTabHeight(top, heightTw(p.ETTitle)));
  setWidth(p.ETTitle, widthTw(p.pbPage));
}

void frmMain::arrangeStartRight() {
  const int rightWidth = widthTw(c_.ETRight);
  if (rightWidth > layout::kRightMargin)
    for (QWidget* widget : std::initializer_list<QWidget*>{c_.PBLogo2, c_.vsPRJ, c_.vsLOG})
      setWidth(widget, rightWidth - layout::kRightMargin);
  setLeft(c_.GetStarted, layout::GetStartedLeft(rightWidth, widthTw(c_.GetStarted)));
  setHeight(c_.vsLOG, heightTw(c_.ETRight) - topTw(c_.vsLOG) - kResultGridSpare);
}

void frmMain::arrangeTitle(int index) {
  TaskPageControls& p = c_.page[index];
  p.TTImg->move(Px(widthTw(p.ETTitle) - widthTw(p.TTImg) - 120), Px(30));
}

void frmMain::doArrangeButtons(int index) {
  TaskPageControls& p = c_.page[index];
  const layout::ButtonPlaces places =
      layout::ArrangeButtons(widthTw(p.ETPANEL), widthTw(p.PBBack), widthTw(p.PBNext));
  for (QWidget* button : std::initializer_list<QWidget*>{p.PBHelp, p.PBStop, p.PBBack, p.PBNext})
    setTop(button, places.top);
  setLeft(p.PBHelp, places.helpLeft);
  setLeft(p.PBStop, places.stopLeft);
  setLeft(p.PBBack, places.backLeft);
  setLeft(p.PBNext, places.nextLeft);
  setPlace(p.Progress, places.progressLeft,
           (layout::kButtonPanelHeight - kProgressHeight) / 2, places.progressWidth,
           kProgressHeight);
}

void frmMain::doArrangeStepPanels(int index) {
  const int h = stepHeight();
  const int menuWidth = menuWidthTwips();
  auto centre = [&](int panelIndex) {
    auto* panel = findChild<Panel*>(Indexed(QStringLiteral("ETOption"), panelIndex));
    if (!panel) return;
    const QPoint place = layout::CentredPanel(menuWidth, h, {widthTw(panel), heightTw(panel)});
    panel->move(Px(place.x()), Px(place.y()));
  };
  for (int panel : {1, 4, 5}) centre(panel);

  auto* project = findChild<Panel*>(Indexed(QStringLiteral("ETOption"), 61));
  auto* images = findChild<QTableWidget*>(Indexed(QStringLiteral("vsDisc"), 6));
  if (project && images) {
    const layout::ImageProjectHeights heights = layout::ImageProjectStep(h);
    setHeight(project, heights.panel);
    setHeight(findChild<QGroupBox*>(Indexed(QStringLiteral("FRM"), 6)),
              heights.panel - kImageFrameSpare);
    setHeight(images, heights.list);
    auto* copiesLabel = findChild<QWidget*>(Indexed(QStringLiteral("DESC"), 17));
    const int copiesTop = topTw(images) + heightTw(images) + 200;
    setTop(copiesLabel, copiesTop);
    setTop(findChild<QWidget*>(Indexed(QStringLiteral("DESC"), 18)), copiesTop);
    setTop(findChild<QWidget*>(Indexed(QStringLiteral("DiscNum"), 6)), copiesTop - 50);
    setTop(findChild<QWidget*>(Indexed(QStringLiteral("DiscQTY"), 6)), copiesTop - 50);
  }
  for (int panel : {61, 62, 7, 8}) centre(panel);

  if (auto* discs = findChild<QWidget*>(Indexed(QStringLiteral("vsDisc"), 1)))
    setHeight(discs, h - topTw(discs) - 700);
  setTop(findChild<QWidget*>(Indexed(QStringLiteral("vsET"), 26)), h - 675);
  if (auto* contents = findChild<QWidget*>(Indexed(QStringLiteral("vsContents"), 1))) {
    setHeight(contents, h - topTw(contents) - 230);
    setWidth(contents, menuWidth - leftTw(contents) - 250);
  }

  if (index < 1 || index > kTaskPages || !c_.page[index].runStepManual) return;
  TaskPageControls& p = c_.page[index];
  setHeight(p.pbEvent, h - topTw(p.pbEvent));
  setHeight(p.pbTub, h - topTw(p.pbTub));
  setWidth(p.pbTub, menuWidth - widthTw(p.pbEvent) - layout::kColumnGap);
}

void frmMain::arrangeRunStepAutomatically(int index) {
  TaskPageControls& p = c_.page[index];
  if (p.runStepManual) return;
  const double scale = static_cast<double>(widthTw(p.ETSTEP)) / kRunStepDesignWidth;
  const int eventWidth = static_cast<int>(std::lround(layout::kEventColumnMinWidth * scale));
  const int tubLeft = static_cast<int>(std::lround(kResultColumnDesignLeft * scale));
  const int height = heightTw(p.ETSTEP);
  setPlace(p.pbEvent, 0, 0, eventWidth, height);
  setPlace(p.pbTub, tubLeft, 0, widthTw(p.ETSTEP) - tubLeft, height);
}

void frmMain::arrangeEventColumn(int index) {
  TaskPageControls& p = c_.page[index];
  if (widthTw(p.pbEvent) < layout::kEventColumnMinWidth) {
    p.runStepManual = true;
    p.pbEvent->resize(layout::PxAtLeast(layout::kEventColumnMinWidth), p.pbEvent->height());
    setLeft(p.pbTub, widthTw(p.pbEvent) + layout::kColumnGap);
    return;
  }
  const int h = heightTw(c_.page[1].CPageTab) - Tw(c_.page[1].CPageTab->tabBar()->height());
  setPlace(p.etEvent, 0, 0, widthTw(p.pbEvent), h);
  setPlace(p.vsEventLOG, 0, kEventGridTop, widthTw(p.pbEvent), h - kEventGridTop);
}

void frmMain::arrangeTubColumn(int index) {
  TaskPageControls& p = c_.page[index];
  setLeft(p.pbTub, widthTw(p.pbEvent) + layout::kColumnGap);
  const int h = heightTw(c_.page[1].CPageTab) - Tw(c_.page[1].CPageTab->tabBar()->height());
  setPlace(p.etTub, 0, 0, widthTw(p.pbTub), h);
  setPlace(p.vsDiscLOG, 0, kEventGridTop,
           menuWidthTwips() - widthTw(p.pbEvent) - kResultGridSpare, h - kEventGridTop);
}

}  // namespace mainwindow
