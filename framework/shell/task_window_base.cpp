/*
 * Runs loader tasks on the pages of a main window and serves the engines as their host. runTask
 * checks the busy flags and the loader, gives the page its running look, calls the engine and then
 * writes the output record. Meanwhile the engine's calls come back through the host methods: event
 * lines go to a page looked up in frames_, progress goes to the page numbered vars_.TaskPage.
 * Pending events run during a task, so doTask, runTask and closeEvent all consult the busy flags
 * of the shared application state. attachStatus and addTaskPage must come before anything that
 * reaches the lamp, the drive list or a page.
 */
#include "framework/shell/task_window_base.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/shell/chime.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/loader_routines.h"
#include "framework/shell/output_record.h"
#include "framework/shell/placement.h"
#include "framework/shell/status_lamp.h"
#include "framework/tasks/task_timers.h"
#include "framework/wait.h"
#include "framework/wait_pointer.h"
#include "framework/windows/first_show.h"
#include "platform/desktop_discs.h"
#include "platform/program_folder.h"

namespace mainwindow {
namespace {

// A run that finds more event rows than this (title row included) writes the summary afresh.
constexpr int kEventRowsKeptForRun = 10;

}  // namespace

TaskWindowBase::TaskWindowBase(const TaskWindowDesign& design, QWidget* parent)
    : QWidget(parent), design_(design) {
  automount_ = std::make_unique<platform::AutomountInhibitor>(
      framework::G().gAppTitle, QStringLiteral("The disc loader feeds discs to its drives"));
  PWAV_ = new Chime(this);
  framework::tasks::OperationProgress* operation = design_.operation;
  // Without an operation from the design, ownOperation_ keeps the substitute alive, so the
  // reference given to the progress timer outlasts this constructor.
  if (!operation) {
    ownOperation_ = std::make_unique<framework::tasks::DiscLibraryProgress>();
    operation = ownOperation_.get();
  }
  // Lines go to page 0, which is the page shown when the line arrives; fill and caption go to the
  // running page instead.
  framework::tasks::ProgressDisplay display{
      [this](const QString& line) { doAddEvent(line, 0); },
      [this](int percent) { setProgressFill(percent); },
      [this](const QString& caption) { setProgressCaption(caption); }};
  progressTimer_ = new framework::tasks::ProgressTimer(framework::G(), *operation,
                                                       std::move(display), design_.deviceSection,
                                                       this);
  settleTimer_ = new framework::tasks::SettleTimer(framework::G().profile.settleDelayMs,
                                                   [this] { vars_.WaitElapsed = true; }, this);
  // The flag is set before the call, so windowActivated() is already true inside Form_Activate.
  framework::windows::RunWhenFirstShown(*this, [this] {
    activated_ = true;
    Form_Activate();
  });
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the complete types.
TaskWindowBase::~TaskWindowBase() = default;

void TaskWindowBase::attachStatus(QLabel& ball, QComboBox& driveList) {
  lamp_ = new StatusLamp(ball, this);
  driveList_ = &driveList;
}

// The map stores a plain pointer and takes no ownership; a second frame with the same number
// replaces the first in the map.
void TaskWindowBase::addTaskPage(TaskPageFrame* frame) {
  frames_[frame->page()] = frame;
  connect(frame, &TaskPageFrame::stopClicked, this, [frame] {
    // Stop does not break off the engine call, it only raises a flag for the engine to notice.
    // Disabling the button shows that the request was taken.
    framework::G().gCancel = true;
    frame->controls().PBStop->setEnabled(false);
  });
}

TaskPageFrame* TaskWindowBase::frame(int page) const {
  const auto found = frames_.find(page);
  return found == frames_.end() ? nullptr : found->second;
}

std::vector<TaskPageFrame*> TaskWindowBase::taskPages() const {
  std::vector<TaskPageFrame*> pages;
  for (const auto& [number, frame] : frames_) pages.push_back(frame);
  return pages;
}

TaskPageFrame* TaskWindowBase::runningFrame() const { return frame(vars_.TaskPage); }

// ---- loader host and dispatcher ----------------------------------------------------------------

void TaskWindowBase::setDriveList(const QStringList& entries) {
  driveList_->clear();
  driveList_->addItems(entries);
  // Selecting the first entry makes chosenLoader() give 1 by default. With an empty list the index
  // stays -1, which gives 0.
  driveList_->setCurrentIndex(0);
}

void TaskWindowBase::doSetLight(int code) { lamp_->doSetLight(code); }

void TaskWindowBase::doTellAccessProblems(const QStringList& lines) {
  prompt().showMessage(lines.join(u'\n'), framework::G().gAppTitle, framework::MessageButtons::Ok,
                       framework::MessageIcon::Warning);
}

void TaskWindowBase::doTask(int command) {
  const framework::AppState& state = framework::G();
  if (state.gTaskBusy || state.gCommandBusy) return;
  commands_.run(command);
}

int TaskWindowBase::chosenLoader() const { return driveList_->currentIndex() + 1; }

// The qualified name is needed because the member of the same name hides the free function; the
// same holds for the lamp methods below.
void TaskWindowBase::doAdjustLoader() { mainwindow::doAdjustLoader(prompt(), chosenLoader()); }

void TaskWindowBase::rescanLoaders() {
  const framework::WaitPointer wait;
  framework::ScanLoaders(*this, true);
}

// ---- task host ---------------------------------------------------------------------------------

framework::AppState& TaskWindowBase::appState() { return framework::G(); }

void TaskWindowBase::doAddEvent(const QString& text, int page) {
  // A line for a number without a frame is dropped silently.
  if (TaskPageFrame* target = frame(page == 0 ? shownPage() : page)) target->addEvent(text);
}

void TaskWindowBase::appendResultRow(std::int16_t page,
                                     const framework::tasks::TaskResultRow& row) {
  if (TaskPageFrame* target = frame(page)) target->appendResultRow(row);
}

void TaskWindowBase::setProgressFill(int percent) {
  if (TaskPageFrame* running = runningFrame()) running->setProgressFill(percent);
}

void TaskWindowBase::setProgressCaption(const QString& caption) {
  if (TaskPageFrame* running = runningFrame()) running->setProgressCaption(caption);
}

framework::tasks::SelectedLoader TaskWindowBase::selectedLoader() {
  const QString entry = driveList_->currentText();
  // An empty list gives an empty text, on which front() must not be called, so the drive letter is
  // then a null QChar.
  return {chosenLoader(), entry.isEmpty() ? QChar() : entry.front()};
}

void TaskWindowBase::doMakeTempFolder() {
  framework::AppState& state = framework::G();
  state.gTempFolder = framework::EnsureTempFolder(
      state.gTempFolder, QString::fromStdString(platform::programFolder().string()));
}

void TaskWindowBase::doLedGreenFlash() { mainwindow::doLedGreenFlash(chosenLoader()); }
void TaskWindowBase::doLedGreenOn() { mainwindow::doLedGreenOn(chosenLoader()); }
void TaskWindowBase::doLedRedOn() { mainwindow::doLedRedOn(chosenLoader()); }

void TaskWindowBase::setProgressTimerEnabled(bool enabled) {
  if (enabled) {
    // Both flags are read at this moment, so the engine has to set them before it enables the
    // timer.
    progressTimer_->start({vars_.WritingDisc, vars_.WillFinalize});
  } else {
    progressTimer_->stop();
  }
}

void TaskWindowBase::setSettleTimerEnabled(bool enabled) {
  if (enabled) {
    settleTimer_->start();
  } else {
    settleTimer_->stop();
  }
}

void TaskWindowBase::yieldOnce() { QCoreApplication::processEvents(); }

void TaskWindowBase::closeEvent(QCloseEvent* event) {
  const framework::AppState& state = framework::G();
  // The engine is still on the call stack while events are pumped, so closing now would take the
  // window away beneath it.
  if (state.gCommandBusy || state.gTaskBusy) {
    event->ignore();
    return;
  }
  if (!unloaded_) {
    // Set before the call, so a close that arrives during Form_Unload, or after the window was
    // shown again, does not run it twice.
    unloaded_ = true;
    Form_Unload();
  }
  event->accept();
}

void TaskWindowBase::waitUntil(const std::function<bool()>& condition) {
  framework::WaitUntil(condition);
}

// ---- reference sizes of the task pages ---------------------------------------------------------

// The pages share one size, but only a page that has been shown is laid out at it: the page
// shown stands for them all (the first page until a task page is shown).
const QTabWidget* TaskWindowBase::referenceSteps() const {
  if (frames_.empty()) return nullptr;
  const auto shown = frames_.find(shownPage());
  // The map is ordered by number, so the fallback is the page with the lowest number.
  return (shown == frames_.end() ? frames_.begin() : shown)->second->controls().CPageTab;
}

int TaskWindowBase::stepHeightTwips() const {
  const QTabWidget* steps = referenceSteps();
  // This height subtracts a fixed allowance for the tab strip, while stepAreaHeightTwips subtracts
  // the tab bar's actual height, so the two can differ.
  return steps ? layout::HeightTw(steps) - layout::kStepTabStripTwips : 0;
}

int TaskWindowBase::stepAreaHeightTwips() const {
  const QTabWidget* steps = referenceSteps();
  return steps ? layout::HeightTw(steps) - layout::Tw(steps->tabBar()->height()) : 0;
}

// ---- a task's run ------------------------------------------------------------------------------

// A failed scan (loaders that do not pair) counts as no loader: no task starts on it.
bool TaskWindowBase::loaderPresent() {
  const framework::AppState& state = framework::G();
  if (state.gLoaderCount <= 0) rescanLoaders();
  if (state.gLoaderCount > 0) return true;
  prompt().showMessage(framework::GetLangText(design_.startTexts.loaderNotFound),
                       framework::GetLangText(design_.startTexts.errorTitle),
                       framework::MessageButtons::Ok, framework::MessageIcon::Critical);
  return false;
}

void TaskWindowBase::runTask(int page, const TaskStart& start,
                             const std::function<void()>& engine) {
  framework::AppState& state = framework::G();
  if (state.gTaskBusy || state.gCommandBusy) return;
  TaskPageFrame& target = *frame(page);
  // Checked before the page is touched, so a refusal leaves its buttons and events as they were.
  if (start.needsLoader && !loaderPresent()) return;

  target.holdWizardButtons();
  QCoreApplication::processEvents();
  if (start.needsLoader) {
    const framework::WaitPointer wait;
    doAddEvent(framework::GetLangText(design_.startTexts.checkDevice), 0);
  }
  // Both requests are cleared before the engine starts; a Stop left over from the last run would
  // otherwise cancel this one at once.
  state.gCancel = false;
  state.gPlayChime = false;
  state.gTaskBusy = true;
  // With 9 event rows the sum is 10 and the list is kept; with 10 it is 11 and the summary is
  // written afresh.
  if (target.eventRowCount() + 1 > kEventRowsKeptForRun) doShowTaskSummary(page);
  target.showRunning(start.progressCaption, start.showProgress);
  doSetcmdItems(framework::kMenuRulesOfShownPage);

  engine();

  {
    // The block ends the wait pointer before the chime. Tidying and recording still happen with
    // gTaskBusy set, so no command can start between the engine's end and the record.
    const framework::WaitPointer wait;
    tidyAfterTask();
    const RecordAppend appended = outputRecord().appendTask(
        *target.controls().vsDiscLOG, [this](const QString& text) { doAddEvent(text, 0); });
    // Only the answer NoResultRows passes false here; every other outcome of the append counts as
    // a run with results.
    target.showFinished(appended != RecordAppend::NoResultRows);
  }
  state.gTaskBusy = false;
  doSetcmdItems(framework::kMenuRulesOfShownPage);
  QCoreApplication::processEvents();
  // The flag was cleared before the engine ran, so it is set here only if something asked for the
  // chime during this run.
  if (state.gPlayChime) PWAV_->play();
  target.showIdle();
}

}  // namespace mainwindow
