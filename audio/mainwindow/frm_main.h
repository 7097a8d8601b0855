#pragma once
// frmMain: the audio application's main window, on the shared task window base. A start page
// (task pane, options, recent projects, disc output tub record) and three task pages (Burn
// Audio CD, Rip Audio CD, Erase CD-RW) in one outer tab, a menu bar of menu buttons, a status
// bar with the status lamp and the loader drive list. Every command goes through the base's
// dispatcher and this window's command table. Each task page is a small wizard on a
// TaskPageFrame whose last step runs the page's task engine inside the click of its run
// button; the window is the engines' host while they run.
//
// Thread: UI only. Routines that talk to the loader block while it works and let pending
// events run where stated; the busy flags gCommandBusy and gTaskBusy of the application state
// are the only guard against re-entry. The window keeps no global: it reads and writes the
// bound application state (framework::G(), an audio::TunemateState).
#include <QPixmap>
#include <QString>
#include <array>
#include <memory>

#include "audio/mainwindow/page_controls.h"
#include "audio/mainwindow/rip_title_list.h"
#include "audio/tasks/task_host.h"
#include "audio/tasks/tunemate_state.h"
#include "framework/file_helpers.h"
#include "framework/shell/links.h"
#include "framework/shell/framed_task_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace mainwindow {
class MenuButton;
class ModalWindows;
class OutputRecord;
class Panel;
class RecentProjectList;
class TaskPane;
}  // namespace mainwindow

namespace tunemate {

class BurnTitleEditor;
class TaskEngines;

/// The main window's own controls, by their design names.
struct MainControls : mainwindow::FrameControls {
  std::array<mainwindow::TaskPageFrame*, kTaskPages + 1> page{};  // 1..3; element 0 unused
};

/// What the window is given by its creator.
struct MainWindowServices {
  framework::Prompt* prompt = nullptr;             // message boxes and file dialogs
  mainwindow::ModalWindows* windows = nullptr;     // language chooser, options, about
  mainwindow::UrlOpener openUrl;                   // web site and support mail
  TaskEngines* engines = nullptr;                  // the tasks the run buttons start
  RipTitleList::TrackChooser chooseTracks;         // none: the track selection window
  bool showSplash = true;
};

class frmMain final : public mainwindow::FramedTaskWindow, public audio::TunemateHost {
  Q_OBJECT

 public:
  /// The maker's support address; the web site is the one the about box links to.
  static const QString kSupportMail;

  /// Creates and loads the window (splash, lists and settings, language texts with the control
  /// set-up, frame) without showing it. `services` must outlive the window.
  explicit frmMain(const MainWindowServices& services, QWidget* parent = nullptr);
  ~frmMain() override;

  void doShowHelp() {}
  /// Writes every setting, the rip page's folder and format first taken into the globals.
  void doSaveInitData() override;
  void doInitControls() override;

  // Task wizard frame.
  /// The step change of a page's step tab, checked before it happens; false when refused.
  bool doChangeStep(int page, int newStep) override;
  /// Buttons and the total of discs of the Burn Audio CD page for its current step.
  void doSetDiscButtons();
  /// Delete, Clear All and Select Track of the rip page: enabled exactly while it has titles.
  void doSetRipButtons();
  /// Empties the event and result lists of `page` and writes its summary as event lines.
  void doShowTaskSummary(int page) override;

  // The rip page's settings controls.
  /// The encoder tab that belongs to the chosen output format.
  void AudioFormat_Click();
  /// The Finalize box as the chosen write method asks.
  void aWriteMethod_Click();

  // audio::TunemateHost: what the task pages show.
  audio::StartChoices startChoices() override;
  audio::BurnOptions burnOptions() override;
  QList<audio::BurnTitle> burnTitles() override;
  QList<audio::RipTitle> ripTitles() override;
  int addRippedTrack(const audio::RippedTrack& track) override;
  void startRippedTrack(int row) override;
  void setRippedTrackResult(int row, audio::TrackOutcome outcome) override;
  audio::RipOptions ripOptions() override;
  audio::EraseOptions eraseOptions() override;
  void setStopEnabled(bool enabled) override;

  // The title lists of the burn and rip pages, and the project file.
  /// Delete and Clear All of the burn (1) and rip (2) title lists; other pages do nothing.
  void PBDelete_Click(int page);
  void PBClearAll_Click(int page);
  /// Opens the ".BCP" project at `path` (asks for one when empty) into the burn title list.
  void doOpenAudioProject(QString path);
  /// Saves the burn title list as a project where the user says, and lists it as recent.
  void doSaveAudioProject();
  BurnTitleEditor& burnTitleEditor() const { return *burnTitles_; }
  RipTitleList& ripTitles() const { return *ripTitles_; }
  /// The full path of the project last opened or saved; empty until then. Save Project
  /// proposes it, so that accepting writes the open project and no copy elsewhere.
  const QString& projectPath() const { return ProjectPath_; }
  /// The file name of that project.
  QString projectFileName() const { return framework::FileNameOfPath(ProjectPath_); }

  const MainControls& controls() const { return c_; }
  const PageContents& pages() const { return pages_; }
  mainwindow::RecentProjectList& recentProjects() const { return *recent_; }

  // Window variables shared with the task pages and engines.
  QString DeviceSection;
  QString EventSection;
  QString ResultSection;
  QString InvalidTitleChars;  // what a CD title may not contain
  int RipTrackCount = 0;      // tracks the rip engine started in the last task

 protected:
  // TaskWindowBase.
  mainwindow::OutputRecord& outputRecord() override { return *record_; }
  void tidyAfterTask() override;
  void Form_Unload() override;
  // FramedTaskWindow.
  bool doChangePage(int newPage) override;
  void doSetStartPage() override;
  void doLoadPictures() override;
  void arrangeStartRight() override;
  const QList<mainwindow::TextEntry>& languageTable() const override;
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
  void buildBurnPage(mainwindow::TaskPageFrame& frame);
  void buildRipPage(mainwindow::TaskPageFrame& frame);
  void buildErasePage(mainwindow::TaskPageFrame& frame);
  void fillCommandTable();
  void connectLayout();
  void connectSettingsControls();
  void connectTitleLists();
  // Links.
  void doOpenWebSite();
  void doMailSupport();
  void printOutputRecord();
  // Layout.
  void doArrangeStepPanels();
  void arrangeRipResults();
  // Control set-up.
  void doInitFormatLists();
  void selectStoredWmaFormat();
  // Task wizard frame.
  bool burnTitlesFit();
  bool ripPageReady(int shownStep);
  void setNextCaption(int page, bool lastStep);
  void doRunTask(int page) override;

  const MainWindowServices services_;
  MainControls c_;
  PageContents pages_;
  std::unique_ptr<mainwindow::RecentProjectList> recent_;
  std::unique_ptr<mainwindow::OutputRecord> record_;
  std::unique_ptr<BurnTitleEditor> burnTitles_;
  std::unique_ptr<RipTitleList> ripTitles_;
  QString ProjectPath_;
};

}  // namespace tunemate
