#pragma once
// frmProject, the project window: the backup project editor and the window that runs its
// backup, a three-step wizard on the engine window: step 1 the project's name, contents and
// masks, step 2 its burn options, step 3 the backup run (event, result and error lists, the
// loader strip). Back, Next ("Burn" on step 3) and Save Project sit at the bottom; Stop takes
// Next's place while the backup runs.
//
// The main window opens it modeless in one of four modes (gAddFilesMode: 1 new, 2 edit,
// 3 backup, 4 save as) with the project's row selected in its project list, and hides itself;
// the window shows the main window again when it closes (`unloaded`). A new or save-as project
// joins the project list at its first successful save; closing with unsaved changes asks
// whether to save them (Cancel, or a failed save, keeps the window open); while the backup runs
// the window refuses to close and its steps do not switch.
//
// While it exists the window is gMainForm: the add-files window runs its doGetFiles,
// doGetFiles2 and (through the analysis) doScanFiles.
//
// Thread: UI only. The backup runs inside the window and pumps events while it waits.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "backup/engine/backup_analysis.h"
#include "backup/engine/disc_allocation.h"
#include "backup/engine/project_file.h"
#include "backup/engine/project_rules.h"
#include "backup/mainwindow/engine_window.h"
#include "backup/tasks/backup_task.h"
#include "framework/shell/language_table.h"
#include "framework/windows/add_files_host.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace backup {

class ProjectContents;
class ProjectList;

/// What the main window gives the project window beyond an engine window's links; everything
/// must outlive the window.
struct ProjectWindowLinks {
  EngineWindowLinks engine;
  ProjectList* projects = nullptr;            // the main window's project list
  std::function<void()> refreshMainMenus;     // the main window's doSetcmdItems(99)
  QString chimeFile;                          // played when a run asks for the chime
  DiscCapacities capacities;                  // what a CD and a DVD of the backup hold
  /// The ready-to-burn question; none given: the dialog with its 60-tick countdown.
  std::function<std::optional<DiscRange>(const ReadyToBurnFacts&)> askRange;
};

/// The window's own controls by their design names (the shared ones: engineControls()).
struct ProjectControls {
  QLineEdit* FileName = nullptr;
  QPushButton* PBAddFiles = nullptr;
  QPushButton* PBDeleteFile = nullptr;
  QPushButton* PBClearAllFiles = nullptr;
  QPushButton* PBMoveUp = nullptr;
  QPushButton* PBMoveDown = nullptr;
  QComboBox* IncludeMask = nullptr;
  QComboBox* ExcludeMask = nullptr;
  QComboBox* DiscTypes = nullptr;
  QComboBox* WriteSpeedDVD = nullptr;
  QComboBox* WriteSpeedCD = nullptr;
  QCheckBox* Finalize = nullptr;
  QCheckBox* AutoErase = nullptr;
  QComboBox* StopTask = nullptr;
  QComboBox* FileSize = nullptr;
  QComboBox* DiscSize = nullptr;
  QCheckBox* OPT0 = nullptr;  // play sound when the task is done
  QCheckBox* OPT1 = nullptr;  // separate bad discs
  QPushButton* PBSaveProject = nullptr;
};

class frmProject final : public EngineWindow,
                         public framework::windows::AddFilesHost,
                         public BackupTaskHost {
  Q_OBJECT

 public:
  enum Step { kEditStep = 0, kOptionStep = 1, kBurnStep = 2 };

  /// Loads the window in the mode of gAddFilesMode (set back to 0), the selected project of
  /// the project list read for modes 2 to 4. `links` must outlive the window.
  explicit frmProject(const ProjectWindowLinks& links, QWidget* parent = nullptr);
  ~frmProject() override;

  /// The texts of the window, in the order they are applied.
  static const QList<mainwindow::TextEntry>& TextTable();

  const ProjectControls& controls() const { return c_; }
  ProjectContents& contents() const { return *contents_; }
  ProjectMode mode() const { return mMode; }
  bool saved() const { return mIsSaved; }
  bool changed() const { return mChanged; }
  /// The project's row in the project list, or -1 while it has none.
  int projectRow() const { return mProjectRow; }
  int currentStep() const;

  /// Validates and saves the project into its file and the project list; false when it was
  /// refused or the file could not be written (an error box told why).
  bool doSaveBackupProject();
  /// Next: the next step, or on the burn step the backup.
  void PBNext_Click();
  /// Back: the step before, or on the first step closing the window.
  void PBBack_Click();

  // framework::windows::AddFilesHost.
  void doGetFiles() override;
  void doGetFiles2() override;

  // mainwindow::TaskWindowBase.
  void doShowTaskSummary(int page) override;
  void doSetcmdItems(int page) override;

  // BackupTaskHost.
  std::optional<BackupAnalysis> analyse() override;
  std::optional<DiscRange> askRange(const ReadyToBurnFacts& facts) override;
  void rescanLoaders() override;
  void moveResultsToRecord() override;
  void playChime() override;
  void saveProjectSummary(const ProjectRowSummary& summary) override;

 protected:
  void Form_Activate() override;
  void Form_Unload() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Controls and texts (frm_project_controls.cpp).
  void buildEditStep();
  void buildOptionStep();
  void buildButtons();
  void doInitControls();
  void doSetLanguage();
  void placeOptionLists();
  void arrangeSteps();
  // Life cycle and the project (frm_project.cpp).
  void Form_Load();
  void connectControls();
  void doLoadProjectFile();
  BackupProject projectOfControls() const;
  void showProjectSettings(const ProjectSettings& settings);
  void doSetProjectCaption();
  void goToStep(int step);
  void doSetPageButtons(int step);
  void doUpdateEditButtons();
  void doUpdateMoveButtons();
  void markChanged() { mChanged = true; }
  void addFromBrowser();
  // The backup (frm_project_task.cpp).
  void doBackupTask();
  BackupTaskProject taskProject() const;
  void showRunning(bool running);

  const ProjectWindowLinks links_;
  ProjectControls c_;
  ProjectContents* contents_ = nullptr;
  ProjectMode mMode = ProjectMode::New;
  bool mIsSaved = false;
  int mProjectRow = -1;
  bool mChanged = false;
  bool loading_ = true;  // changes while loading never count
  std::optional<BackupAnalysis> analysis_;  // mAnalyzed: the last completed analysis
  std::optional<ProjectRowSummary> runSummary_;  // a run's summary kept for a first save
};

}  // namespace backup
