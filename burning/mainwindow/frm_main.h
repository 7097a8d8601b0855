#pragma once
// frmMain: the burning application's main window. A start page (task pane, options, recent
// projects, disc output tub record) and eight task pages in one outer tab, a menu bar of menu
// buttons, a status bar with the status lamp and the loader drive list. Every command goes
// through doTask, which drops commands while a task or a loader command runs. Each task page is
// a small wizard whose last step runs the page's task engine inside the click of its run
// button; the window is the engines' host (burning::PressmateHost) while they run.
//
// Thread: UI only. Routines that talk to the loader block while it works and let pending
// events run where stated; the busy flags gCommandBusy and gTaskBusy of the application state
// are the only guard against re-entry. The window keeps no global: it reads and writes the
// bound application state (framework::G()).
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "framework/shell/links.h"
#include "burning/tasks/data_disc_list.h"
#include "burning/tasks/grab_target_list.h"
#include "burning/tasks/task_host.h"
#include "framework/loader_control.h"
#include "framework/windows/add_files_host.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QCheckBox;
class QTabWidget;
class QTableWidget;

namespace framework {
class Prompt;
}

namespace framework::tasks {
class OperationProgress;
class ProgressTimer;
class SettleTimer;
}  // namespace framework::tasks

namespace mainwindow {

class Chime;
class DataPage;
class ImagePage;
class MenuButton;
class ModalWindows;
class OutputRecord;
class Panel;
class RecentProjectList;
class StatusLamp;
class TaskEngines;
class TaskPane;

inline constexpr int kTaskPages = 8;

/// Command-number bases of the menu buttons; an item's command is its base plus its id.
namespace command_base {
inline constexpr int kTask = 100;
inline constexpr int kProject = 100;
inline constexpr int kSettings = 200;
inline constexpr int kHelp = 300;
inline constexpr int kCommand = 900;
inline constexpr int kRecent = 1100;
inline constexpr int kLog = 1200;
}  // namespace command_base

/// The controls of one task page that every page has.
struct TaskPageControls {
  Panel* pbPage = nullptr;
  Panel* ETTitle = nullptr;
  QLabel* TTLB = nullptr;
  QLabel* TTDesc = nullptr;
  QLabel* TTImg = nullptr;
  QTabWidget* CPageTab = nullptr;
  Panel* ETPANEL = nullptr;
  QPushButton* PBHelp = nullptr;
  QProgressBar* Progress = nullptr;
  QPushButton* PBStop = nullptr;
  QPushButton* PBBack = nullptr;
  QPushButton* PBNext = nullptr;
  Panel* ETSTEP = nullptr;  // the run step
  Panel* pbEvent = nullptr;
  Panel* etEvent = nullptr;
  MenuButton* PBEventLog = nullptr;
  QTableWidget* vsEventLOG = nullptr;
  Panel* pbTub = nullptr;
  Panel* etTub = nullptr;
  MenuButton* PBDiscLog = nullptr;
  QTableWidget* vsDiscLOG = nullptr;
  QLabel* IMG = nullptr;     // the device picture of the first step
  bool runStepManual = false;  // the event column stopped following the page for good
};

/// The main window's controls, by their design names.
struct MainControls {
  Panel* ETMenu = nullptr;
  MenuButton* cmdTask = nullptr;
  MenuButton* cmdProject = nullptr;
  MenuButton* cmdSettings = nullptr;
  MenuButton* cmdHelp = nullptr;
  Panel* pbStatus = nullptr;
  Panel* ETStatus = nullptr;
  QLabel* ball = nullptr;  // the picture of ETStatus: the status lamp
  QLabel* LB2 = nullptr;
  QComboBox* DCombo = nullptr;
  MenuButton* cmdCommand = nullptr;
  Panel* pbMain = nullptr;
  QTabWidget* CTAB = nullptr;
  Panel* startPage = nullptr;  // pbPage(0)
  Panel* ETLeft = nullptr;
  TaskPane* EXBar = nullptr;
  Panel* ETRight = nullptr;
  Panel* PBLogo2 = nullptr;
  QLabel* pbLogo = nullptr;
  Panel* GetStarted = nullptr;
  QLabel* GetStarted2 = nullptr;
  MenuButton* cmdPRJ = nullptr;
  QTableWidget* vsPRJ = nullptr;
  MenuButton* cmdLOG = nullptr;
  QTableWidget* vsLOG = nullptr;
  Panel* ETOptions = nullptr;
  std::array<QCheckBox*, 2> OPChk{};
  std::array<TaskPageControls, kTaskPages + 1> page{};  // 1..8; element 0 unused
};

/// The Burn Disc Image page's project routines, which belong to the task pages.
class ImageProjectRoutines {
 public:
  virtual ~ImageProjectRoutines() = default;
  /// Opens a burn-image project; an empty path asks for one first.
  virtual void doOpenImageProject(const QString& path) = 0;
  virtual void doSaveImageProject() = 0;
};

/// What the window is given by its creator.
struct MainWindowServices {
  framework::Prompt* prompt = nullptr;       // message boxes and file dialogs
  ModalWindows* windows = nullptr;           // language chooser, options, about
  UrlOpener openUrl;                         // web site and support mail
  ImageProjectRoutines* imageProjects = nullptr;  // commands 121, 122, 1101; none: the page's own
  TaskEngines* engines = nullptr;            // none: the burning tasks' own engines
  framework::tasks::OperationProgress* operation = nullptr;    // followed by the progress timer; none: disc library
  bool showSplash = true;
};

class frmMain final : public QWidget,
                      public framework::LoaderHost,
                      public burning::PressmateHost,
                      public framework::windows::AddFilesHost {
  Q_OBJECT

 public:
  static constexpr std::int64_t kFileSizeLimit = 2147483648LL;
  /// The maker's support address; the web site is the one the about box links to.
  static const QString kSupportMail;

  /// Creates and loads the window (splash, lists and options, language texts, frame, control
  /// set-up) without showing it. `services` must outlive the window.
  explicit frmMain(const MainWindowServices& services, QWidget* parent = nullptr);
  ~frmMain() override;

  // framework::LoaderHost
  void setDriveList(const QStringList& entries) override;
  void doSetLight(int code) override;
  void doSetcmdItems(int page) override;

  /// The dispatcher: every menu and task-pane command.
  void doTask(int command);
  void doSimpleCommand(int id);
  void doShowTaskPage(int page, bool hideOthers);
  void doSelectLanguage();
  void doShowOptions();
  void doShowAbout();
  void doShowHelp() {}
  void doExit();
  void doSetLanguage(int languageNumber);
  void doSaveInitData();
  void doInitControls();

  /// The recent-project list; the project routines update it after a save.
  RecentProjectList& recentProjects() const { return *recent_; }

  // Task wizard frame.
  /// Buttons and totals of the Burn Data page for its current step.
  void doCheckDataPage();
  /// Buttons of the Grab Disc Image page: its list and its folder.
  void doCheckGrabPage();
  /// Buttons, total and "&Save Project" of the Burn Disc Image page.
  void doCheckImagePage();
  /// Empties the event and result lists of `page` and writes its summary as event lines.
  void doShowTaskSummary(int page);
  /// The data discs of the Burn Data page; doShowDataDiscs shows them after a change.
  burning::DataDiscList& dataDiscList() { return dataDiscs_; }
  void doShowDataDiscs();
  /// The image files of the Grab Disc Image page; doShowGrabTargets shows them after a change.
  burning::GrabTargetList& grabTargetList() { return grabTargets_; }
  void doShowGrabTargets();
  /// The image files of the Burn Disc Image page (its grid shows them through ImagePage).
  burning::BurnImageList& burnImageList() { return burnImages_; }
  /// The Burn Data page's editing of discs and contents.
  DataPage& dataPage() const { return *dataPage_; }

  // framework::windows::AddFilesHost: the add-files window's work, on the Burn Data page.
  void doGetFiles() override;
  void doGetFiles2() override;

  // Task run.
  /// Appends an event line to the event list of `page` (0: the page shown); a text of blanks
  /// only adds nothing. Lets pending events run, so that the line shows at once.
  void doAddEvent(const QString& text, int page);

  // burning::PressmateHost: what the engines use while a task runs.
  framework::AppState& appState() override;
  framework::tasks::TaskWindowVariables& vars() override { return vars_; }
  framework::Prompt& prompt() override { return *services_.prompt; }
  void doAddEvent(const QString& text) override { doAddEvent(text, 0); }
  void appendResultRow(std::int16_t page, const framework::tasks::TaskResultRow& row) override;
  void setProgressFill(int percent) override;
  void setProgressCaption(const QString& caption) override;
  framework::tasks::SelectedLoader selectedLoader() override;
  burning::TaskPageOptions pageOptions(std::int16_t page) override;
  const burning::DataDiscList& dataDiscs() override { return dataDiscs_; }
  const burning::GrabTargetList& grabTargets() override { return grabTargets_; }
  const burning::BurnImageList& burnImages() override { return burnImages_; }
  void doMakeTempFolder() override;
  void setProgressTimerEnabled(bool enabled) override;
  void setSettleTimerEnabled(bool enabled) override;
  void yieldOnce() override;
  void waitUntil(const std::function<bool()>& condition) override;

  void doAdjustLoader();
  void doLedGreenFlash() override;
  void doLedGreenOn() override;
  void doLedRedOn() override;

  /// The 1-based loader chosen in the drive list (0 when none is selected).
  int chosenLoader() const;
  /// The chime chosen at control set-up; the task run plays it.
  Chime& PWAV() const { return *PWAV_; }
  StatusLamp& lamp() const { return *lamp_; }
  const MainControls& controls() const { return c_; }
  bool windowActivated() const { return WindowActivated_; }

  // Window variables shared with the task pages and engines.
  QString DeviceSection;
  QString EventSection;
  QString ResultSection;
  std::int64_t FileSizeLimit = 0;
  QString InvalidNameChars;
  int BuildIsoMode = 0;  // the Burn Data page builds ISO files (1) or burns discs (0)

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class ImagePage;  // turns the page back to its first step after opening a project

  // Life cycle.
  void Form_Load();
  void Form_Activate();
  void Form_Unload();
  void doInitWindow();
  void doLoadInitData();
  // Frame.
  void buildMenuBar();
  void buildStatusBar();
  void buildStartPage();
  void buildTaskPage(int page);
  void buildTaskContents(int page);
  void connectCommands();
  void connectLayout();
  void connectTaskPages();
  void setUpTaskRun();
  // Start page, pictures and links.
  void doSetStartPage();
  void doLoadPictures();
  void showLogoBanner();
  void onOptionBoxClicked();
  void doOpenWebSite();
  void doMailSupport();
  // Layout.
  void doArrangeMenus();
  void doArrangeTab();
  void doArrangePage(int index);
  void doArrangeButtons(int index);
  void doArrangeStepPanels(int index);
  void arrangeStartRight();
  void arrangeTitle(int index);
  void arrangeEventColumn(int index);
  void arrangeTubColumn(int index);
  void arrangeRunStepAutomatically(int index);
  int stepHeight() const;      // H: the step tab of page 1 less its strip, in twips
  int menuWidthTwips() const;  // width of ETMenu
  // Task wizard frame.
  bool doChangePage(int newPage);
  bool doChangeStep(int page, int newStep);
  bool dataDiscsFit();
  void setNextCaption(int page, bool lastStep);
  QString runCaption(int page) const;
  void onNextClicked(int page);
  void onBackClicked(int page);
  void onDataModeClicked();
  // Task run.
  void doRunTask(int page);
  bool loaderPresent();
  void onStopClicked(int page);
  void setPageListItems(MenuButton& menu, bool enabled);
  QProgressBar* runningProgress() const;
  // Language texts.
  void applyLanguageTable();
  void placeAfterLabels();
  void showNoLoaderText();

  const MainWindowServices services_;
  MainControls c_;
  std::unique_ptr<RecentProjectList> recent_;
  std::unique_ptr<OutputRecord> record_;
  std::unique_ptr<TaskEngines> ownEngines_;
  std::unique_ptr<framework::tasks::OperationProgress> ownOperation_;
  TaskEngines* engines_ = nullptr;
  ImagePage* imagePage_ = nullptr;              // the page's own list and project routines
  ImageProjectRoutines* imageProjects_ = nullptr;  // the services' routines, else imagePage_
  DataPage* dataPage_ = nullptr;
  burning::DataDiscList dataDiscs_;
  burning::GrabTargetList grabTargets_;
  burning::BurnImageList burnImages_;
  framework::tasks::TaskWindowVariables vars_;
  framework::tasks::ProgressTimer* progressTimer_ = nullptr;
  framework::tasks::SettleTimer* settleTimer_ = nullptr;
  StatusLamp* lamp_ = nullptr;
  Chime* PWAV_ = nullptr;
  QPixmap logo_;  // the logo as loaded; the start page shows it scaled to its panel
  bool WindowActivated_ = false;
  bool unloaded_ = false;
};

}  // namespace mainwindow
