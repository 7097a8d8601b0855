/*
 * Builds one wizard page from a TaskPageDesign, lays it out and switches its controls as a task
 * starts and ends. The constructor makes the controls first and then connects their resized
 * signals, so layout runs as a chain: the page places the title band, step tab and button panel,
 * and these place their own contents when their size changes. Clicks leave as signals, Next and
 * Back only once the loader is idle. showRunning hides Next and Back, showFinished takes Stop away
 * and showIdle brings the wizard buttons back, so a task needs all three in that order.
 */
#include "framework/shell/task_page_frame.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <cmath>

#include "framework/app_state.h"
#include "framework/shell/guarded_tabs.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/page_builder.h"
#include "framework/shell/placement.h"
#include "framework/wait.h"
#include "framework/windows/pictures.h"

namespace mainwindow {
namespace {

using layout::ButtonPanelTop;
using layout::ButtonPlaces;
using layout::HeightTw;
using layout::kButtonPanelHeight;
using layout::kColumnGap;
using layout::kEventColumnMinWidth;
using layout::kStepTabTop;
using layout::Px;
using layout::PxAtLeast;
using layout::SetColour;
using layout::SetHeight;
using layout::SetLeft;
using layout::SetPlace;
using layout::SetTop;
using layout::SetWidth;
using layout::StepTabHeight;
using layout::StepTabWidth;
using layout::TopTw;
using layout::WidthTw;

constexpr int kTitleHeight = 795;
constexpr int kRunStepDesignWidth = 13905;  // the step tab's page in the window's design
// Left edge of the result column when the run step is kRunStepDesignWidth wide; other widths scale
// it.
constexpr int kResultColumnDesignLeft = 5235;
// Both lists start right under their menu buttons, which stand at 180 and are 360 high: 180 + 360
// = 540.
constexpr int kEventGridTop = 540;
constexpr int kResultGridSpare = 120;
constexpr int kProgressHeight = 330;
constexpr int kProgressCaptionMargin = 4;  // pixels between the bar's caption and its ends

QString named(const char* name, int index) { return Indexed(QString::fromLatin1(name), index); }

}  // namespace

// The build order matters: buildRunStep puts its columns into ETSTEP, which buildSteps makes for
// the last caption, so design.steps needs at least one entry. connectLayout comes after the build
// methods because the layout methods use controls from all of them.
TaskPageFrame::TaskPageFrame(const TaskPageDesign& design, const TaskPageGeometry& geometry,
                             framework::Prompt& prompt)
    : Panel(nullptr, named("pbPage", design.page)),
      page_(design.page),
      geometry_(geometry),
      resultLayout_(design.resultLayout) {
  c_.pbPage = this;
  buildTitle(design);
  buildSteps(design);
  buildButtons(design);
  buildRunStep(design);
  connectLayout();

  GuardTabChanges(*c_.CPageTab, [this](int step) { emit stepRequested(step); });
  connect(c_.PBNext, &QPushButton::clicked, this,
          [this] { takeWhenLoaderIdle(&TaskPageFrame::nextClicked); });
  connect(c_.PBBack, &QPushButton::clicked, this,
          [this] { takeWhenLoaderIdle(&TaskPageFrame::backClicked); });
  // Stop goes out at once even while the loader is busy; only Next and Back wait.
  connect(c_.PBStop, &QPushButton::clicked, this, &TaskPageFrame::stopClicked);
  // The print settings are captured by value, because `design` need not live longer than the
  // constructor call.
  connect(c_.PBDiscLog, &MenuButton::itemClicked, this,
          [this, &prompt, print = design.resultPrint](int id) {
            RunPageListMenuItem(prompt, *c_.vsDiscLOG, print, id);
          });
  connect(c_.PBEventLog, &MenuButton::itemClicked, this,
          [this, &prompt, print = design.eventPrint](int id) {
            RunPageListMenuItem(prompt, *c_.vsEventLOG, print, id);
          });
  InstallResultSortRule(*c_.vsDiscLOG);
}

void TaskPageFrame::buildTitle(const TaskPageDesign& design) {
  // Title controls are numbered one below the page: on page 4 the title band has index 3, while
  // the step tab has index 4.
  c_.ETTitle = new Panel(this, named("ETTitle", page_ - 1));
  c_.ETTitle->setGeometry(0, 0, Px(14025), Px(kTitleHeight));
  PageBuilder title(*c_.ETTitle);
  c_.TTLB = title.label(named("TTLB", page_ - 1), {180, 90, 9000, 330}, design.title);
  QFont big = c_.TTLB->font();
  big.setPointSizeF(12);
  big.setBold(true);
  c_.TTLB->setFont(big);
  c_.TTDesc = title.label(named("TTDesc", page_ - 1), {180, 420, 11000, 300}, design.description);
  c_.TTImg = title.label(named("TTImg", page_ - 1), {13080, 60, 720, 720}, {});
  c_.TTImg->setScaledContents(true);
  c_.TTImg->setPixmap(
      framework::windows::ResourcePicture(QStringLiteral("Bin/Pane_%1.png").arg(design.icon)));
}

void TaskPageFrame::buildSteps(const TaskPageDesign& design) {
  c_.CPageTab = new QTabWidget(this);
  c_.CPageTab->setObjectName(named("CPageTab", page_));
  const int steps = static_cast<int>(design.steps.size());
  for (int step = 0; step < steps; ++step) {
    const bool runStep = step == steps - 1;
    // On page 4 with three steps the panels get the indexes 41, 42 and 4: input steps count up
    // from 10 x page + 1, and the run step takes the page number.
    auto* panel = new Panel(nullptr, named("ETSTEP", runStep ? page_ : 10 * page_ + step + 1));
    c_.CPageTab->addTab(panel, design.steps[step]);
    if (runStep) {
      c_.ETSTEP = panel;
    } else {
      // Input steps pass their resize straight on. The run step is left out here because
      // connectLayout emits the same signal for it between two layout passes.
      connect(panel, &Panel::resized, this, &TaskPageFrame::stepPanelResized);
    }
  }
}

void TaskPageFrame::buildButtons(const TaskPageDesign& design) {
  c_.ETPANEL = new Panel(this, named("ETPANEL", page_));
  c_.ETPANEL->setGeometry(0, Px(design.buttonPanelTop), Px(14025), Px(525));
  PageBuilder buttons(*c_.ETPANEL);
  c_.PBHelp = buttons.button(named("PBHelp", page_), {120, 45, 1515, 420}, QStringLiteral("&Help"));
  c_.Progress = new QProgressBar(c_.ETPANEL);
  c_.Progress->setObjectName(named("Progress", page_));
  c_.Progress->setGeometry(Px(1890), Px(90), Px(1000), Px(330));
  c_.Progress->setTextVisible(true);
  // Stop, Back and Next get their left edges from arrangeButtons, which works them out from the
  // widths given to Back and Next here.
  c_.PBStop = buttons.button(named("PBStop", page_), {0, 45, 1995, 420}, QStringLiteral("&Stop"));
  c_.PBBack = buttons.button(named("PBBack", page_), {0, 45, 1995, 420}, QStringLiteral("&Back"));
  c_.PBNext = buttons.button(named("PBNext", page_), {0, 45, 1995, 420}, QStringLiteral("&Next"));
}

void TaskPageFrame::buildRunStep(const TaskPageDesign& design) {
  c_.pbEvent = new Panel(c_.ETSTEP, named("pbEvent", page_));
  c_.pbEvent->setGeometry(0, 0, Px(5200), Px(4000));
  c_.etEvent = new Panel(c_.pbEvent, named("etEvent", page_));
  c_.PBEventLog = new MenuButton(QStringLiteral("&Event"), c_.etEvent);
  c_.PBEventLog->setObjectName(named("PBEventLog", page_));
  c_.PBEventLog->setGeometry(0, Px(180), Px(2265), Px(360));
  c_.PBEventLog->addItem(kPagePrint, QStringLiteral("&Print"));
  c_.PBEventLog->addItem(kPageExport, QStringLiteral("&Export"));
  c_.vsEventLOG = MakeGrid({named("vsEventLOG", page_),
                            {{QStringLiteral("Time"), Qt::AlignHCenter, 13},
                             {QStringLiteral("Event message"), Qt::AlignLeft, 14}},
                            50, 8.25, true},
                           c_.etEvent);
  c_.vsEventLOG->move(0, Px(kEventGridTop));
  // The message column takes whatever width the time column leaves, so it follows the list when
  // arrangeEventColumn resizes it.
  c_.vsEventLOG->horizontalHeader()->setStretchLastSection(true);

  c_.pbTub = new Panel(c_.ETSTEP, named("pbTub", page_));
  c_.pbTub->setGeometry(Px(kResultColumnDesignLeft), 0, Px(8000), Px(4000));
  c_.etTub = new Panel(c_.pbTub, named("etTub", page_));
  c_.PBDiscLog = new MenuButton(QStringLiteral("Disc Output Tu&b"), c_.etTub);
  c_.PBDiscLog->setObjectName(named("PBDiscLog", page_));
  c_.PBDiscLog->setGeometry(0, Px(180), Px(3645), Px(360));
  c_.PBDiscLog->addItem(kPagePrint, QStringLiteral("&Print"), true, false);
  c_.PBDiscLog->addItem(kPageExport, QStringLiteral("&Export"), true, false);
  c_.vsDiscLOG =
      MakeGrid({named("vsDiscLOG", page_), design.resultColumns, 50, 9.0, true}, c_.etTub);
  c_.vsDiscLOG->move(0, Px(kEventGridTop));
}

void TaskPageFrame::connectLayout() {
  connect(this, &Panel::resized, this, &TaskPageFrame::arrangePage);
  connect(c_.ETPANEL, &Panel::resized, this, &TaskPageFrame::arrangeButtons);
  connect(c_.ETTitle, &Panel::resized, this, &TaskPageFrame::arrangeTitle);
  // Only one of the two passes acts in a given layout mode, but the first can cause the change: it
  // may make the event column too narrow, and arrangeEventColumn then sets runStepManual_. With
  // the manual pass last, a change made by then takes effect within the same resize.
  connect(c_.ETSTEP, &Panel::resized, this, [this] {
    arrangeRunStepAutomatically();
    emit stepPanelResized();
    arrangeRunStepManually();
  });
  connect(c_.pbEvent, &Panel::resized, this, &TaskPageFrame::arrangeEventColumn);
  connect(c_.pbTub, &Panel::resized, this, &TaskPageFrame::arrangeTubColumn);
}

// The cast holds because buildSteps adds nothing but Panels to the tab. `step` must be an existing
// tab index: QTabWidget returns null for any other, and the result is dereferenced.
Panel& TaskPageFrame::inputStep(int step) const {
  return *static_cast<Panel*>(c_.CPageTab->widget(step));
}

int TaskPageFrame::currentStep() const { return c_.CPageTab->currentIndex(); }

bool TaskPageFrame::onRunStep() const { return currentStep() == c_.CPageTab->count() - 1; }

void TaskPageFrame::setStep(int step) { c_.CPageTab->setCurrentIndex(step); }

// ---- the run step's lists ----------------------------------------------------------------------

void TaskPageFrame::addEvent(const QString& text) {
  if (text.trimmed().isEmpty()) return;
  QTableWidget& list = *c_.vsEventLOG;
  const int row = list.rowCount();
  list.insertRow(row);
  SetCellText(list, row, 0, QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
  SetCellText(list, row, 1, text);
  list.setCurrentCell(row, 1);
  list.scrollToItem(list.item(row, 1));
  // Not only painting but also clicks and timers can run here, so a caller must expect other state
  // to have changed when addEvent returns.
  QCoreApplication::processEvents();
}

void TaskPageFrame::appendResultRow(const framework::tasks::TaskResultRow& row) {
  QTableWidget& list = *c_.vsDiscLOG;
  const int at = list.rowCount();
  list.insertRow(at);
  list.setCurrentCell(at, 0);
  // The position of a cell in this list is its column, so resultLayout_ has to match the columns
  // the grid was made with.
  const QStringList cells = framework::tasks::CellsOf(row, resultLayout_);
  for (int cell = 0; cell < cells.size(); ++cell) SetCellText(list, at, cell, cells[cell]);
  // Unlike addEvent, this runs no pending events; the row appears when the caller next lets them
  // run.
  list.scrollToItem(list.item(at, 0));
}

// The result list is left empty, so its Print and Export go off. The event list's go on after the
// last line is in.
void TaskPageFrame::writeSummary(const QStringList& lines) {
  CutToTitleRow(*c_.vsEventLOG);
  CutToTitleRow(*c_.vsDiscLOG);
  setListItems(*c_.PBDiscLog, false);
  for (const QString& text : lines) addEvent(text);
  setListItems(*c_.PBEventLog, true);
}

int TaskPageFrame::eventRowCount() const { return c_.vsEventLOG->rowCount(); }

// ---- the button panel --------------------------------------------------------------------------

void TaskPageFrame::setNextCaption(bool lastStep, const QString& runCaption,
                                   const QString& nextCaption) {
  // Back's font serves as the normal look: starting from a copy of it, rather than from Next's own
  // font, also takes the bold away again when the wizard leaves the last step.
  QFont font = c_.PBBack->font();
  font.setBold(lastStep);
  c_.PBNext->setFont(font);
  if (lastStep) {
    c_.PBNext->setText(runCaption);
  } else {
    c_.PBNext->setText(nextCaption);
    // A colour given to Next as the run button is removed by copying Back's look. On the last step
    // the palette is left alone, so such a colour stays.
    c_.PBNext->setPalette(c_.PBBack->palette());
    c_.PBNext->setAutoFillBackground(c_.PBBack->autoFillBackground());
  }
}

// Serves both buttons by taking the signal to emit as a member pointer. With an idle loader the
// signal goes out within the click; otherwise it is emitted from the callback given to
// WhenLoaderIdle.
void TaskPageFrame::takeWhenLoaderIdle(void (TaskPageFrame::*clicked)()) {
  if (!framework::G().gCommandBusy) {
    emit (this->*clicked)();
    return;
  }
  // The states are read before both buttons are switched off. If Back was disabled at the click,
  // it is disabled again afterwards, not turned on by the wait.
  const bool nextOn = c_.PBNext->isEnabled();
  const bool backOn = c_.PBBack->isEnabled();
  holdWizardButtons();
  framework::WhenLoaderIdle(this, [this, clicked, nextOn, backOn] {
    // The buttons are restored before the signal, so that a handler which calls holdWizardButtons
    // has the last word.
    c_.PBNext->setEnabled(nextOn);
    c_.PBBack->setEnabled(backOn);
    emit (this->*clicked)();
  });
}

void TaskPageFrame::holdWizardButtons() {
  c_.PBNext->setEnabled(false);
  c_.PBBack->setEnabled(false);
}

// `withProgress` alone decides whether the bar appears; without it `progressCaption` is not used
// and the bar and panel caption stay as they were. Next and Back are hidden here but not disabled
// or enabled.
void TaskPageFrame::showRunning(const QString& progressCaption, bool withProgress) {
  c_.PBStop->setEnabled(true);
  c_.PBStop->show();
  c_.PBNext->hide();
  c_.PBBack->hide();
  setListItems(*c_.PBEventLog, false);
  if (!withProgress) return;
  c_.ETPANEL->setCaption(progressCaption, true);
  c_.Progress->show();
  c_.Progress->setValue(0);
  setProgressCaption({});
}

// Next and Back stay hidden until showIdle. With `resultRows` false the result list's menu keeps
// its present state; it is not switched off here.
void TaskPageFrame::showFinished(bool resultRows) {
  c_.ETPANEL->setCaption({}, true);
  c_.PBStop->hide();
  c_.Progress->hide();
  if (resultRows) setListItems(*c_.PBDiscLog, true);
  setListItems(*c_.PBEventLog, true);
}

void TaskPageFrame::showIdle() {
  for (QPushButton* button : {c_.PBNext, c_.PBBack}) {
    button->setEnabled(true);
    button->show();
  }
}

void TaskPageFrame::setProgressFill(int percent) {
  // A bar paints a new value at once, before the caption that goes with it is set: held back,
  // the two are painted together.
  c_.Progress->setUpdatesEnabled(false);
  c_.Progress->setValue(percent);
  // Turning updates on again only schedules a repaint, so a caption set right after this call is
  // part of it.
  c_.Progress->setUpdatesEnabled(true);
}

void TaskPageFrame::setProgressCaption(const QString& caption) {
  // The whole text is kept because each resize shortens it afresh; shortening an already shortened
  // caption would lose text that fits again in a wider bar.
  progressCaption_ = caption;
  showProgressCaption();
}

void TaskPageFrame::showProgressCaption() {
  // The margin counts at both ends: a bar 200 pixels wide inside leaves 200 - 2 x 4 = 192 for the
  // text.
  const int room = c_.Progress->contentsRect().width() - 2 * kProgressCaptionMargin;
  c_.Progress->setFormat(
      c_.Progress->fontMetrics().elidedText(progressCaption_, Qt::ElideMiddle, room));
}

// Unlike showFinished, this leaves the menus of both lists as they are.
void TaskPageFrame::resetRunControls() {
  c_.Progress->hide();
  c_.ETPANEL->setCaption({});
  c_.PBStop->hide();
}

// Both ids must exist in the menu passed in; buildRunStep adds them to both list menus.
void TaskPageFrame::setListItems(MenuButton& menu, bool enabled) {
  for (int id : {kPagePrint, kPageExport}) menu.item(id)->setEnabled(enabled);
}

// ---- looks -------------------------------------------------------------------------------------

void TaskPageFrame::applyColours(const QColor& menuColour) {
  SetColour(c_.ETTitle, Qt::white);
  for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(c_.pbTub),
                          static_cast<QWidget*>(c_.pbEvent), static_cast<QWidget*>(c_.ETPANEL),
                          static_cast<QWidget*>(c_.CPageTab)})
    SetColour(widget, menuColour);
  // arrangePage reads this height to place the panel, so the page has to be arranged after it
  // changes.
  SetHeight(c_.ETPANEL, kButtonPanelHeight);
}

void TaskPageFrame::setPictures(const QPixmap& title, const QString& watermarkFile) {
  // A null picture keeps the present one, and an empty file name likewise leaves an earlier
  // watermark in place.
  if (!title.isNull()) c_.ETTitle->setPicture(title);
  if (watermarkFile.isEmpty()) return;
  // The fixed attachment keeps the watermark in its corner while the rows scroll over it.
  c_.vsDiscLOG->setStyleSheet(
      QStringLiteral("QTableWidget { background-image: url(\"%1\"); background-position: "
                     "bottom right; background-repeat: no-repeat; "
                     "background-attachment: fixed; }")
          .arg(watermarkFile));
}

void TaskPageFrame::formatEventList(int minimumRowTwips, int titleRowTwips, double titlePoints) {
  SetMinimumRowHeight(*c_.vsEventLOG, minimumRowTwips);
  SetTitleRow(*c_.vsEventLOG, titleRowTwips, titlePoints);
}

// ---- layout ------------------------------------------------------------------------------------

void TaskPageFrame::arrangePage() {
  // The panel's top is worked out first because the step tab's height depends on it as well as on
  // the title band. Heights of the band and the panel are only read here, never changed.
  const int top = ButtonPanelTop(HeightTw(this), HeightTw(c_.ETPANEL));
  SetPlace(c_.ETPANEL, 0, top, WidthTw(this), HeightTw(c_.ETPANEL));
  SetPlace(c_.CPageTab, 0, kStepTabTop, StepTabWidth(geometry_.menuWidthTwips()),
           StepTabHeight(top, HeightTw(c_.ETTitle)));
  SetWidth(c_.ETTitle, WidthTw(this));
}

// Keeps the icon 120 twips from the right edge: in a band 14025 wide, an icon of 720 starts at
// 14025 - 720 - 120 = 13185.
void TaskPageFrame::arrangeTitle() {
  c_.TTImg->move(Px(WidthTw(c_.ETTitle) - WidthTw(c_.TTImg) - 120), Px(30));
}

void TaskPageFrame::arrangeButtons() {
  const ButtonPlaces places =
      layout::ArrangeButtons(WidthTw(c_.ETPANEL), WidthTw(c_.PBBack), WidthTw(c_.PBNext));
  for (QWidget* button : {c_.PBHelp, c_.PBStop, c_.PBBack, c_.PBNext}) SetTop(button, places.top);
  SetLeft(c_.PBHelp, places.helpLeft);
  SetLeft(c_.PBStop, places.stopLeft);
  SetLeft(c_.PBBack, places.backLeft);
  SetLeft(c_.PBNext, places.nextLeft);
  SetPlace(c_.Progress, places.progressLeft, (kButtonPanelHeight - kProgressHeight) / 2,
           places.progressWidth, kProgressHeight);
  // The bar may have a new width, so the caption is shortened again to fit it.
  showProgressCaption();
}

// Scales both columns with the page. At 11124 wide the scale is 0.8, so the result column starts
// at 5235 x 0.8 = 4188 and gets the remaining 6936. The event column would then be 0.8 of its
// minimum: a scale clearly below 1 is what ends this mode.
void TaskPageFrame::arrangeRunStepAutomatically() {
  if (runStepManual_) return;
  const double scale = static_cast<double>(WidthTw(c_.ETSTEP)) / kRunStepDesignWidth;
  const int eventWidth = static_cast<int>(std::lround(kEventColumnMinWidth * scale));
  const int tubLeft = static_cast<int>(std::lround(kResultColumnDesignLeft * scale));
  const int height = HeightTw(c_.ETSTEP);
  SetPlace(c_.pbEvent, 0, 0, eventWidth, height);
  SetPlace(c_.pbTub, tubLeft, 0, WidthTw(c_.ETSTEP) - tubLeft, height);
}

// Here the event column keeps its width and the result column gets what is left of the menu width
// after it and the gap. Sizes come from the window's shared geometry, not from ETSTEP.
void TaskPageFrame::arrangeRunStepManually() {
  if (!runStepManual_) return;
  const int h = geometry_.stepHeightTwips();
  SetHeight(c_.pbEvent, h - TopTw(c_.pbEvent));
  SetHeight(c_.pbTub, h - TopTw(c_.pbTub));
  SetWidth(c_.pbTub, geometry_.menuWidthTwips() - WidthTw(c_.pbEvent) - kColumnGap);
}

// Guards the minimum width before it places the list. Nothing sets runStepManual_ back to false,
// so a single too narrow layout fixes the mode for the life of the page.
void TaskPageFrame::arrangeEventColumn() {
  if (WidthTw(c_.pbEvent) < kEventColumnMinWidth) {
    runStepManual_ = true;
    // This resize brings another resized signal, and that call places the list, hence the early
    // return. The pixel width must not convert back to less than the minimum, or that call would
    // end up here again.
    c_.pbEvent->resize(PxAtLeast(kEventColumnMinWidth), c_.pbEvent->height());
    SetLeft(c_.pbTub, WidthTw(c_.pbEvent) + kColumnGap);
    return;
  }
  const int h = geometry_.stepAreaHeightTwips();
  SetPlace(c_.etEvent, 0, 0, WidthTw(c_.pbEvent), h);
  SetPlace(c_.vsEventLOG, 0, kEventGridTop, WidthTw(c_.pbEvent), h - kEventGridTop);
}

void TaskPageFrame::arrangeTubColumn() {
  // The left edge is taken from the event column's actual width, which overrides the scaled
  // position from the automatic pass.
  SetLeft(c_.pbTub, WidthTw(c_.pbEvent) + kColumnGap);
  const int h = geometry_.stepAreaHeightTwips();
  SetPlace(c_.etTub, 0, 0, WidthTw(c_.pbTub), h);
  // The list's width comes from the menu width, not from pbTub: with a menu of 14000 and an event
  // column of 5000 it is 14000 - 5000 - 120 = 8880.
  SetPlace(c_.vsDiscLOG, 0, kEventGridTop,
           geometry_.menuWidthTwips() - WidthTw(c_.pbEvent) - kResultGridSpare, h - kEventGridTop);
}

}  // namespace mainwindow
