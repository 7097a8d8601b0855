#pragma once
// The base of a main window that runs loader tasks on task pages. It is
//  - the loader host of the scans: the drive list, the status lamp (menu states stay the
//    window's own);
//  - the engines' task host: events and results of the pages, the progress of the running page,
//    the lamps of the chosen loader, the progress and settle timers, waits, message boxes and the
//    application state;
//  - the reference sizes its task pages lay themselves out by;
//  - the dispatcher of its command table;
//  - the run of a task on a page: the loader check, the busy flags, the page's running look, the
//    engine call, the output record and the chime.
// The application's window derives from it, builds its own controls (menus, status bar with the
// lamp's ball and the drive list, start page, its pages on TaskPageFrame), hands the base the
// parts it needs (attachStatus, addTaskPage), fills the command table and implements the hooks.
//
// Thread: UI only. Routines that talk to the loader block while it works and let pending events
// run where stated; gCommandBusy and gTaskBusy are the only guard against re-entry.
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/app_profile.h"
#include "framework/loader_control.h"
#include "framework/shell/menu_rules.h"
#include "framework/shell/task_page_frame.h"
#include "framework/tasks/task_host.h"

class QComboBox;
class QLabel;
class QTabWidget;

namespace platform {
class AutomountInhibitor;
}

namespace framework::tasks {
class OperationProgress;
class ProgressTimer;
class SettleTimer;
}  // namespace framework::tasks

namespace mainwindow {

class Chime;
class OutputRecord;
class StatusLamp;

/// The texts of a task's start, in the application's sections and numbers.
struct TaskStartTexts {
  framework::LangRef loaderNotFound;  // the message when no loader answers a rescan
  framework::LangRef errorTitle;      // its title
  framework::LangRef checkDevice;     // the first event line of a task that needs a loader
};

/// What the application's window gives its base.
struct TaskWindowDesign {
  TaskStartTexts startTexts;
  QString deviceSection;  // the language section of the progress timer's lines
  framework::Prompt* prompt = nullptr;  // message boxes and dialogs; must outlive the window
  /// The operation the progress timer follows; none: the disc library's own.
  framework::tasks::OperationProgress* operation = nullptr;
};

/// How a task starts on its page.
struct TaskStart {
  bool needsLoader = true;  // false: the task works without a loader (building image files)
  bool showProgress = true;
  QString progressCaption;  // on the button panel while the progress bar shows
};

class TaskWindowBase : public QWidget,
                       public framework::LoaderHost,
                       public virtual framework::tasks::TaskHost,
                       public TaskPageGeometry {
  Q_OBJECT

 public:
  ~TaskWindowBase() override;

  // framework::LoaderHost (doSetcmdItems is the window's own).
  void setDriveList(const QStringList& entries) override;
  void doSetLight(int code) override;
  /// In a warning box.
  void doTellAccessProblems(const QStringList& lines) override;

  /// The dispatcher of every menu and task-pane command: drops it while a task or a loader
  /// command runs, and an unknown number.
  void doTask(int command);

  // framework::tasks::TaskHost.
  framework::AppState& appState() override;
  framework::tasks::TaskWindowVariables& vars() override { return vars_; }
  framework::Prompt& prompt() override { return *design_.prompt; }
  void doAddEvent(const QString& text) override { doAddEvent(text, 0); }
  void appendResultRow(std::int16_t page, const framework::tasks::TaskResultRow& row) override;
  void setProgressFill(int percent) override;
  void setProgressCaption(const QString& caption) override;
  framework::tasks::SelectedLoader selectedLoader() override;
  void doMakeTempFolder() override;
  void doLedGreenFlash() override;
  void doLedGreenOn() override;
  void doLedRedOn() override;
  void setProgressTimerEnabled(bool enabled) override;
  void setSettleTimerEnabled(bool enabled) override;
  void yieldOnce() override;
  void waitUntil(const std::function<bool()>& condition) override;

  // TaskPageGeometry: the first task page's step tab sets the heights (0 before it exists).
  int stepHeightTwips() const override;
  int stepAreaHeightTwips() const override;

  /// Appends an event line to the event list of `page` (0: the page shown); a text of blanks
  /// only adds nothing. Lets pending events run, so that the line shows at once.
  void doAddEvent(const QString& text, int page);
  /// Writes the summary of `page` as its first event lines (a page whose event list grew long
  /// starts the next run afresh this way).
  virtual void doShowTaskSummary(int page) = 0;
  /// The 1-based loader chosen in the drive list (0 when none is selected): its position + 1,
  /// unless the application finds the loader otherwise (by the entry's drive letter).
  virtual int chosenLoader() const;
  /// Adjust Loader on the chosen loader (see loader_routines.h).
  void doAdjustLoader();
  /// Finds the loaders again, resetting their arms, with the wait pointer.
  void rescanLoaders();

  /// The chime chosen at control set-up; a task run plays it when asked.
  Chime& PWAV() const { return *PWAV_; }
  StatusLamp& lamp() const { return *lamp_; }
  /// The task page `page`; nullptr when the window has none of that number.
  TaskPageFrame* frame(int page) const;
  /// True once the window has run Form_Activate, its first start.
  bool windowActivated() const { return activated_; }

 protected:
  TaskWindowBase(const TaskWindowDesign& design, QWidget* parent);

  /// The status bar's parts: the lamp's ball and the drive list (both must live as long as the
  /// window). Call once while building.
  void attachStatus(QLabel& ball, QComboBox& driveList);
  QComboBox& driveList() const { return *driveList_; }
  /// Takes `frame` as the window's task page of its number; Stop on it asks the task to stop.
  void addTaskPage(TaskPageFrame* frame);
  /// The task pages taken, by their numbers.
  std::vector<TaskPageFrame*> taskPages() const;
  CommandTable& commands() { return commands_; }

  /// Runs `engine` as the task of `page`: refused while a task, a loader command or a scan
  /// runs (the page's Next waits for a command's end), and when it needs a loader
  /// and none answers one rescan ("loader not found"). Meanwhile the page shows its running
  /// look, the busy flag refuses other commands, and the engine pumps events. Afterwards the
  /// window tidies up, the page's result rows go on top of the output record, and the chime
  /// plays when the engine asked for it.
  void runTask(int page, const TaskStart& start, const std::function<void()>& engine);

  /// The page the window shows now (0 the start page).
  virtual int shownPage() const = 0;
  virtual OutputRecord& outputRecord() = 0;
  /// What the application tidies after each task, before the record is written.
  virtual void tidyAfterTask() {}

  /// The window's first start, once: from the event loop after the window was first shown
  /// (framework/windows/first_show.h), since a desktop may never activate it.
  virtual void Form_Activate() = 0;
  /// What the window does when it closes for good, once. Closing is refused while a loader
  /// command or a task runs.
  virtual void Form_Unload() = 0;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool loaderPresent();
  TaskPageFrame* runningFrame() const;
  const QTabWidget* referenceSteps() const;

  const TaskWindowDesign design_;
  CommandTable commands_;
  std::map<int, TaskPageFrame*> frames_;
  framework::tasks::TaskWindowVariables vars_;
  std::unique_ptr<framework::tasks::OperationProgress> ownOperation_;
  // The desktop automounts no disc while the window lives: the loader feeds them.
  std::unique_ptr<platform::AutomountInhibitor> automount_;
  framework::tasks::ProgressTimer* progressTimer_ = nullptr;
  framework::tasks::SettleTimer* settleTimer_ = nullptr;
  Chime* PWAV_ = nullptr;
  StatusLamp* lamp_ = nullptr;
  QComboBox* driveList_ = nullptr;
  bool activated_ = false;
  bool unloaded_ = false;
};

}  // namespace mainwindow
