/*
 * Joins the frame's controls to the application's hooks. Menu clicks and start pane keys become
 * command numbers for doTask, while page and step clicks are put to doChangePage and doChangeStep.
 * Layout runs as a chain: resizeEvent places the bars and the main panel, and the panels' resized
 * signals then lead to the outer tab and the start page. The methods reach the controls through
 * frame_, so attachFrame comes first, then connectFrame, and connectTaskPages once the task pages
 * exist.
 */
#include "framework/shell/framed_task_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QTabWidget>
#include <algorithm>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/loader_control.h"
#include "framework/program_folder_warning.h"
#include "framework/shell/grid.h"
#include "framework/shell/guarded_tabs.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/loader_routines.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/modal_windows.h"
#include "framework/shell/panel.h"
#include "framework/shell/placement.h"
#include "framework/shell/task_pane.h"
#include "framework/shell/task_tabs.h"
#include "framework/wait_pointer.h"

namespace mainwindow {
namespace {

// A language number above this one (or none) has the first activation ask for a language.
constexpr int kHighestLanguage = 6;

using layout::HeightTw;
using layout::Px;
using layout::SetColour;
using layout::SetHeight;
using layout::SetPlace;
using layout::SetWidth;
using layout::WidthTw;

}  // namespace

// Keeps a plain pointer to the modal windows and does not own them. frame_ is still null here, so
// the derived window must attach its controls before calling anything that uses them.
FramedTaskWindow::FramedTaskWindow(const FramedWindowDesign& design, QWidget* parent)
    : TaskWindowBase(design.task, parent), windows_(design.windows) {}

FramedTaskWindow::~FramedTaskWindow() = default;

void FramedTaskWindow::attachFrame(FrameControls& controls) {
  frame_ = &controls;
  attachStatus(*controls.ball, *controls.DCombo);
}

// Used both to connect clicks and to apply the menu rules, so the two agree on the bases. Task and
// Project share base 100: id 5 in either menu is command 105, so their ids must stay distinct
// unless they mean the same command.
std::vector<CommandMenu> FramedTaskWindow::menus() const {
  return {{frame_->cmdTask, command_base::kTask},         {frame_->cmdProject, command_base::kProject},
          {frame_->cmdSettings, command_base::kSettings}, {frame_->cmdHelp, command_base::kHelp},
          {frame_->cmdCommand, command_base::kCommand},   {frame_->cmdPRJ, command_base::kRecent},
          {frame_->cmdLOG, command_base::kLog}};
}

void FramedTaskWindow::connectFrame() {
  for (const CommandMenu& menu : menus())
    connect(menu.button, &MenuButton::itemClicked, this,
            [this, base = menu.base](int id) { doTask(base + id); });
  for (QCheckBox* box : frame_->OPChk)
    connect(box, &QCheckBox::clicked, this, [this] { onOptionBoxClicked(); });
  connect(frame_->EXBar, &TaskPane::itemClicked, this, [this](const QString& key) {
    // StartPaneCommand gives 0 for a key without a command, and such a click is ignored.
    if (const int command = StartPaneCommand(key); command != 0) doTask(command);
  });

  FrameControls& c = *frame_;
  // Sets just the width; the main panel's own resized signal then passes the change on to the
  // outer tab.
  connect(c.ETMenu, &Panel::resized, this, [this] { SetWidth(frame_->pbMain, menuWidthTwips()); });
  connect(c.pbStatus, &Panel::resized, this, [this] {
    frame_->ETStatus->setGeometry(0, 0, frame_->pbStatus->width(), frame_->ETStatus->height());
  });
  connect(c.pbMain, &Panel::resized, this, [this] { doArrangeTab(); });
  connect(c.startPage, &Panel::resized, this, [this] { arrangeStartPage(); });
  connect(c.ETRight, &Panel::resized, this, [this] { arrangeStartRight(); });
}

void FramedTaskWindow::connectTaskPages() {
  // The guard hands over the requested page, and the tab moves here only after doChangePage has
  // agreed.
  GuardTabChanges(*frame_->CTAB, [this](int page) {
    if (doChangePage(page)) frame_->CTAB->setCurrentIndex(page);
  });
  for (TaskPageFrame* frame : taskPages()) {
    // The page number is copied into the handlers, so it has to be final when the pages are
    // connected.
    const int page = frame->page();
    connect(frame, &TaskPageFrame::stepRequested, this,
            [this, page](int step) { doChangeStep(page, step); });
    connect(frame, &TaskPageFrame::nextClicked, this, [this, page] { onNextClicked(page); });
    connect(frame, &TaskPageFrame::backClicked, this, [this, page] { onBackClicked(page); });
  }
}

void FramedTaskWindow::onNextClicked(int page) {
  const TaskPageFrame& shown = *frame(page);
  if (shown.onRunStep()) {
    doRunTask(page);
  } else {
    // The step is not moved here: doChangeStep may refuse, and the page then stays where it is.
    doChangeStep(page, shown.currentStep() + 1);
  }
}

void FramedTaskWindow::onBackClicked(int page) {
  const int step = frame(page)->currentStep();
  if (step > 0) {
    doChangeStep(page, step - 1);
  } else {
    // Leaving for the start page also has to pass doChangePage, inside doShowTaskPage.
    doShowTaskPage(0, false);
  }
}

// ---- life cycle -------------------------------------------------------------------------------

void FramedTaskWindow::doInitWindow() {
  setWindowTitle(framework::G().gAppTitle);
  doSetStartPage();
  doArrangeMenus();
  doLoadPictures();
  doSetLight(framework::kLampGray);
  doShowTaskPage(0, true);
}

void FramedTaskWindow::Form_Activate() {
  showMaximized();
  doArrangeTab();
  {
    // The inner block destroys the wait pointer before the warning box or the language chooser can
    // open.
    const framework::WaitPointer wait;
    // Handles the events that showing the window has queued, so that it can paint before the scan
    // begins.
    QCoreApplication::processEvents();
    framework::ScanLoaders(*this, true);
  }
  framework::WarnOfUnwritableProgramFolder(prompt());
  const int language = framework::G().gLangIndex;
  // With a highest number of 6, both 0 and 7 open the chooser, while 1 to 6 lead to the check for
  // a missing language file.
  if (language == 0 || language > kHighestLanguage)
    doSelectLanguage();
  else
    framework::WarnOfMissingLanguageFile(prompt(), language);
  QCoreApplication::processEvents();
}

void FramedTaskWindow::doExit() { close(); }

void FramedTaskWindow::doSetLanguage(int languageNumber) {
  const framework::WaitPointer wait;
  // The language file is chosen first because the steps below take their texts from it.
  // GetStarted2 copies a caption that the text table has just set, and placeAfterLabels measures
  // the new label texts, so both must follow ApplyTextTable.
  framework::ChooseLanguageFile(framework::G(), languageNumber);
  ApplyTextTable(*this, languageTable());
  frame_->GetStarted2->setText(frame_->GetStarted->caption());
  placeAfterLabels();
  doSetStartPage();
  doInitControls();
  showNoLoaderText();
}

// A label that grew or shrank with its new text keeps its control 150 twips to its right.
void FramedTaskWindow::placeAfterLabels() {
  // 150 twips are 10 pixels at 15 twips to the pixel (1440 twips and 96 pixels to the inch).
  constexpr int kGapPixels = 10;
  for (const auto& [label, control] : labelledControls()) {
    // The label is resized first, since the control's place depends on its new width: a label at x
    // 20 with an 80 pixel text puts its control at 110.
    label->resize(label->sizeHint().width(), label->height());
    control->move(label->x() + label->width() + kGapPixels, control->y());
  }
}

void FramedTaskWindow::showNoLoaderText() {
  // A drive list with loaders in it must not be cleared.
  if (framework::G().gLoaderCount != 0) return;
  frame_->DCombo->clear();
  frame_->DCombo->addItem(framework::GetLangText(QStringLiteral("Command"), 3, QStringLiteral("Nil")));
  frame_->DCombo->setCurrentIndex(0);
}

void FramedTaskWindow::onOptionBoxClicked() {
  framework::AppState& state = framework::G();
  // The box order is fixed: box 0 is the sound option, box 1 the separate-bad-disc option. Both
  // are read whichever was clicked.
  state.gPlaySound = frame_->OPChk[0]->isChecked();
  state.gSeparateBadDisc = frame_->OPChk[1]->isChecked();
}

// ---- commands and menu states -----------------------------------------------------------------

void FramedTaskWindow::doSetcmdItems(int page) {
  const framework::AppState& state = framework::G();
  // The placeholder must become a real page number before the facts are built, as the rules
  // compare against it.
  if (page == framework::kMenuRulesOfShownPage) page = shownPage();
  // The facts are a snapshot. After a change to the busy flag, the loader count or the two lists,
  // this method has to run again for the menus to follow.
  const MenuFacts facts{.taskBusy = state.gTaskBusy,
                        .loaderCount = state.gLoaderCount,
                        .page = page,
                        .recentHasRows = HasDataRows(*frame_->vsPRJ),
                        .logHasRows = HasDataRows(*frame_->vsLOG)};
  ApplyMenuRules(commands(), menus(),
                 {frame_->cmdTask, frame_->cmdProject, frame_->cmdSettings, frame_->cmdHelp,
                  frame_->DCombo},
                 facts);
}

int FramedTaskWindow::shownPage() const { return frame_->CTAB->currentIndex(); }

void FramedTaskWindow::doSimpleCommand(int id) {
  // The loader is the one chosen at the time of the call; the rescan is passed along as a
  // callback.
  RunSimpleCommand(id, chosenLoader(), [this] { rescanLoaders(); });
}

void FramedTaskWindow::doShowTaskPage(int page, bool hideOthers) {
  // A page already shown is not put to doChangePage, but ShowTaskPage still runs so that
  // hideOthers takes effect. When the change is refused, the menu states are set for the page that
  // stayed.
  if (page == shownPage() || doChangePage(page)) ShowTaskPage(*frame_->CTAB, page, hideOthers);
  doSetcmdItems(framework::kMenuRulesOfShownPage);
}

void FramedTaskWindow::doSelectLanguage() {
  framework::AppState& state = framework::G();
  const int before = state.gLangIndex;
  windows_->showLanguageChooser(this);
  // The choice is read back from gLangIndex. If it is unchanged, the window is left alone, which
  // spares the task pages the reset to stored settings in doInitControls.
  if (state.gLangIndex != before) doSetLanguage(state.gLangIndex);
}

void FramedTaskWindow::doShowOptions() {
  windows_->showOptions({[this] { doSaveInitData(); },
                         [this](int box, bool ticked) {
                           frame_->OPChk.at(static_cast<std::size_t>(box))->setChecked(ticked);
                           // setChecked does not emit clicked, so the handler is called directly
                           // to carry the tick into the state.
                           onOptionBoxClicked();
                         }});
}

void FramedTaskWindow::doShowAbout() { windows_->showAbout(this, logo_); }

// ---- layout -----------------------------------------------------------------------------------

void FramedTaskWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int menuHeight = Px(layout::kMenuBarHeight);
  const int statusHeight = Px(layout::kStatusBarHeight);
  frame_->ETMenu->setGeometry(0, 0, width(), menuHeight);
  frame_->pbStatus->setGeometry(0, height() - statusHeight, width(), statusHeight);
  // The main panel gets what the two bars leave. The lower bound of 0 keeps a window shorter than
  // both bars from giving it a negative height.
  frame_->pbMain->setGeometry(0, menuHeight, frame_->ETMenu->width(),
                              std::max(0, height() - menuHeight - statusHeight));
}

int FramedTaskWindow::menuWidthTwips() const { return WidthTw(frame_->ETMenu); }

void FramedTaskWindow::doArrangeMenus() {
  FrameControls& c = *frame_;
  // The task pane's scheme is the source of both colours, so it must be in place before this runs.
  const QColor panelColour = c.EXBar->colour(TaskPane::kPanelColour);
  const QColor menuColour = c.EXBar->colour(TaskPane::kMenuColour);
  SetColour(c.ETRight, panelColour);
  SetColour(c.ETStatus, panelColour);
  SetColour(c.ETMenu, menuColour);
  SetColour(c.CTAB, menuColour);
  for (QWidget* widget : std::initializer_list<QWidget*>{
           c.cmdTask, c.cmdProject, c.cmdSettings, c.cmdHelp, c.PBLogo2, c.pbLogo, c.GetStarted2})
    SetColour(widget, menuColour);
  SetColour(c.GetStarted, panelColour);
  for (TaskPageFrame* page : taskPages()) page->applyColours(menuColour);
  // Pending events are handled before returning, so other handlers of this window may run inside
  // this call.
  QCoreApplication::processEvents();
}

void FramedTaskWindow::doArrangeTab() {
  // Runs on the main panel's resized signal and once more from Form_Activate, after the window has
  // been maximised.
  SetHeight(frame_->CTAB, HeightTw(frame_->pbMain));
  SetWidth(frame_->CTAB, WidthTw(frame_->pbMain));
}

void FramedTaskWindow::arrangeStartPage() {
  const int pageWidth = WidthTw(frame_->startPage);
  const int pageHeight = HeightTw(frame_->startPage);
  SetPlace(frame_->ETLeft, 0, 0, layout::kStartPaneWidth, pageHeight);
  // The left pane is placed first because its actual width is read back here. That width is in
  // whole pixels, so the right pane takes the space really left over. Its own resized signal then
  // calls arrangeStartRight.
  SetPlace(frame_->ETRight, layout::kStartPaneWidth, 0, pageWidth - WidthTw(frame_->ETLeft),
           pageHeight);
}

}  // namespace mainwindow
