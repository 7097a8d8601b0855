#pragma once
// frmMain: the burning application's main window, on the shared task window base. A start page
// (task pane, options, recent projects, disc output tub record) and eight task pages in one
// outer tab, a menu bar of menu buttons, a status bar with the status lamp and the loader drive
// list. Every command goes through the base's dispatcher and this window's command table. Each
// task page is a small wizard on a TaskPageFrame whose last step runs the page's task engine
// inside the click of its run button; the window is the engines' host while they run.
//
// Thread: UI only. Routines that talk to the loader block while it works and let pending
// events run where stated; the busy flags gCommandBusy and gTaskBusy of the application state
// are the only guard against re-entry. The window keeps no global: it reads and writes the
// bound application state (framework::G(), a burning::PressmateState).
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "burning/mainwindow/page_controls.h"
#include "burning/tasks/burn_image_list.h"
#include "burning/tasks/data_disc_list.h"
#include "burning/tasks/grab_target_list.h"
#include "burning/tasks/task_host.h"
#include "framework/shell/links.h"
#include "framework/shell/framed_task_window.h"
#include "framework/windows/add_files_host.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace framework::tasks {
class OperationProgress;
}

namespace mainwindow {

class DataPage;
class ImagePage;
class MenuButton;
class ModalWindows;
class OutputRecord;
class RecentProjectList;
class TaskEngines;
class TaskPane;

/// The main window's own controls, by their design names.
struct MainControls : FrameControls {
  std::array<TaskPageFrame*, kTaskPages + 1> page{};  // 1..8; element 0 unused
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
  framework::tasks::OperationProgress* operation = nullptr;  // followed by the progress timer;
                                                             // none: the disc library
  bool showSplash = true;
};

class frmMain final : public FramedTaskWindow,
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

  void doShowHelp() {}
  void doSaveInitData() override;
  void doInitControls() override;

  /// The recent-project list; the project routines update it after a save.
  RecentProjectList& recentProjects() const { return *recent_; }

  // Task wizard frame.
  /// The step change of a page's step tab, checked before it happens; false when refused.
  bool doChangeStep(int page, int newStep) override;
  /// Buttons and totals of the Burn Data page for its current step.
  void doCheckDataPage();
  /// Buttons of the Grab Disc Image page: its list and its folder.
  void doCheckGrabPage();
  /// Buttons, total and "&Save Project" of the Burn Disc Image page.
  void doCheckImagePage();
  /// Empties the event and result lists of `page` and writes its summary as event lines.
  void doShowTaskSummary(int page) override;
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

  // burning::PressmateHost: the task pages' data.
  burning::TaskPageOptions pageOptions(std::int16_t page) override;
  const burning::DataDiscList& dataDiscs() override { return dataDiscs_; }
  const burning::GrabTargetList& grabTargets() override { return grabTargets_; }
  const burning::BurnImageList& burnImages() override { return burnImages_; }

  const MainControls& controls() const { return c_; }
  /// What the pages' steps hold.
  const PageContents& pages() const { return pages_; }

  // Window variables shared with the task pages and engines.
  QString DeviceSection;
  QString EventSection;
  QString ResultSection;
  std::int64_t FileSizeLimit = 0;
  QString InvalidNameChars;
  int BuildIsoMode = 0;  // the Burn Data page builds ISO files (1) or burns discs (0)

 protected:
  // TaskWindowBase.
  OutputRecord& outputRecord() override { return *record_; }
  void tidyAfterTask() override;
  void Form_Unload() override;
  // FramedTaskWindow.
  bool doChangePage(int newPage) override;
  void doSetStartPage() override;
  void doLoadPictures() override;
  void arrangeStartRight() override;
  const QList<TextEntry>& languageTable() const override;
  QList<std::pair<QLabel*, QWidget*>> labelledControls() const override;

 private:
  // Life cycle.
  void Form_Load();
  void doLoadInitData();
  // Frame.
  void buildMenuBar();
  void buildStatusBar();
  void buildStartPage();
  void buildTaskPage(int page);
  void buildTaskContents(TaskPageFrame& frame);
  void fillCommandTable();
  void connectLayout();
  void connectPageControls();
  // Start page pictures and links.
  void showLogoBanner();
  void doOpenWebSite();
  void doMailSupport();
  // Layout.
  void doArrangeStepPanels();
  // Task wizard frame.
  bool dataDiscsFit();
  void setNextCaption(int page, bool lastStep);
  QString runCaption(int page) const;
  void onDataModeClicked();
  // Task run.
  void doRunTask(int page) override;

  const MainWindowServices services_;
  MainControls c_;
  PageContents pages_;
  std::unique_ptr<RecentProjectList> recent_;
  std::unique_ptr<OutputRecord> record_;
  std::unique_ptr<TaskEngines> ownEngines_;
  TaskEngines* engines_ = nullptr;
  ImagePage* imagePage_ = nullptr;              // the page's own list and project routines
  ImageProjectRoutines* imageProjects_ = nullptr;  // the services' routines, else imagePage_
  DataPage* dataPage_ = nullptr;
  burning::DataDiscList dataDiscs_;
  burning::GrabTargetList grabTargets_;
  burning::BurnImageList burnImages_;
};

}  // namespace mainwindow
