#pragma once
// frmMain: the backup application's main window. A row of menu buttons and a toolbar over the
// list of backup projects, and a status strip with the status lamp, the loader drive list and
// the loader-command menu. Every command goes through one numbered entry (doTask) and this
// window's command table. The window keeps the application's settings, the project list and
// the disc output record (a hidden grid and its file), finds the loaders (its own scan, which
// lists the burners by their device names), and opens the output record, project and restore
// windows, hiding itself while one of them is open.
//
// Thread: UI only. Routines that talk to the loader block while it works; gCommandBusy and
// gTaskBusy of the bound state (a backup::StowmateState) are the only guard against re-entry.
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "backup/engine/disc_allocation.h"
#include "backup/tasks/ready_to_burn.h"
#include "framework/loader_control.h"
#include "framework/shell/language_table.h"
#include "framework/shell/links.h"
#include "framework/shell/menu_rules.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QToolButton;

namespace framework {
class Prompt;
}

namespace mainwindow {
class Chime;
class MenuButton;
class ModalWindows;
class OutputRecord;
class Panel;
class StatusLamp;
}  // namespace mainwindow

namespace backup {

class ProjectList;
class WorkFolder;
class frmLog;

/// The main window's controls, by their design names.
struct MainControls {
  mainwindow::Panel* ETMenu = nullptr;
  mainwindow::MenuButton* cmdFile = nullptr;
  mainwindow::MenuButton* cmdEdit = nullptr;
  mainwindow::MenuButton* cmdTask = nullptr;
  mainwindow::MenuButton* cmdSettings = nullptr;
  mainwindow::MenuButton* cmdHelp = nullptr;
  mainwindow::Panel* pbToolBar = nullptr;
  QToolButton* pbNew = nullptr;
  QToolButton* pbEdit = nullptr;
  QToolButton* pbDelete = nullptr;
  QToolButton* pbBackup = nullptr;
  QToolButton* pbRestore = nullptr;
  QToolButton* pbRecord = nullptr;
  QToolButton* pbExit = nullptr;
  mainwindow::Panel* pbMain = nullptr;
  QTableWidget* vsProject = nullptr;
  mainwindow::Panel* pbStatus = nullptr;
  mainwindow::Panel* ETStatus = nullptr;
  QLabel* DLIGHT = nullptr;
  QLabel* LB2 = nullptr;
  QComboBox* DCombo = nullptr;
  mainwindow::MenuButton* cmdCommand = nullptr;
  QTableWidget* vsLog = nullptr;  // the output record; never shown
};

/// What the window is given by its creator.
struct StowmateServices {
  framework::Prompt* prompt = nullptr;         // message boxes, file dialogs, input boxes
  mainwindow::ModalWindows* windows = nullptr; // language chooser, options, about
  mainwindow::UrlOpener openUrl;               // web site and support mail
  framework::DeviceNameList deviceNames;       // the scan's device names; none: the library's
  bool showSplash = true;
  DiscCapacities capacities;                   // what a backup CD and DVD hold
  /// The ready-to-burn question of a backup; none: the dialog with its countdown.
  std::function<std::optional<DiscRange>(const ReadyToBurnFacts&)> askRange;
};

/// The window's child windows, opened modeless while the main window hides.
enum class ChildWindow { Project, Restore, OutputRecord };

class frmMain final : public QWidget, public framework::LoaderHost {
  Q_OBJECT

 public:
  static const QString kSupportMail;
  static const QString kWebSite;

  /// Creates and loads the window (splash, lists and settings, language texts) without showing
  /// it. `services` must outlive the window.
  explicit frmMain(const StowmateServices& services, QWidget* parent = nullptr);
  ~frmMain() override;

  // framework::LoaderHost.
  void setDriveList(const QStringList& entries) override;
  /// ID 0 to 3: that ball; 11 green, 12 red, both steady; any other ID keeps the ball.
  void doSetLight(int code) override;
  void doSetcmdItems(int page) override;

  /// The dispatcher of every menu and toolbar command: dropped while a task or a loader
  /// command runs, and for an unknown number.
  void doTask(int command);
  /// 1 eject, 2 close tray, 3 change disc, 4 remove disc on the chosen loader; 9 rescan.
  void doSimpleCommand(int id);
  /// The loader of the drive chosen in DCombo (by its drive letter); 0 when none.
  int doGetLoaderIndex() const;
  void doSaveInitData();
  void doSetLanguage(int languageNumber);
  void doSelectLanguage();
  /// The loader scan with arm reset (Command, Reset; the engine windows' rescan).
  void ScanLoaders();

  /// The texts of the window, in the order they are applied.
  static const QList<mainwindow::TextEntry>& TextTable();

  const MainControls& controls() const { return c_; }
  ProjectList& projects() const { return *projects_; }
  mainwindow::OutputRecord& outputRecord() const { return *record_; }
  mainwindow::Chime& PWAV() const { return *PWAV_; }
  mainwindow::StatusLamp& lamp() const { return *lamp_; }
  framework::Prompt& prompt() const { return *services_.prompt; }
  const StowmateServices& services() const { return services_; }
  /// True once the first start (Form_Activate) has run.
  bool windowActivated() const { return WindowActivated_; }
  /// The open child window of `kind`, or nullptr.
  QWidget* childWindow(ChildWindow kind) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Life cycle (frm_main.cpp).
  void Form_Load();
  /// The first start, once the window was first shown (framework/windows/first_show.h).
  void Form_Activate();
  void Form_Unload();
  void doLoadInitData();
  void doLoadOutputLog();
  void doLoadLightImages();
  // Controls and layout (frm_main_controls.cpp).
  void buildMenuBar();
  void buildToolBar();
  void buildStatusBar();
  void connectLayout();
  void arrangeWindow();
  // Commands (frm_main_commands.cpp).
  void fillCommandTable();
  void connectCommands();
  void onDriveChosen();
  void doOpenChild(ChildWindow kind, int mode);
  QWidget* createChild(ChildWindow kind, int mode);
  void doOpenProjectWindow(int mode);
  void doShowOptions();
  void doShowAbout();
  void doOpenWebSite();
  void doMailSupport();

  const StowmateServices services_;
  MainControls c_;
  mainwindow::CommandTable commands_;
  std::unique_ptr<ProjectList> projects_;
  std::unique_ptr<mainwindow::OutputRecord> record_;
  std::unique_ptr<WorkFolder> workFolder_;
  mainwindow::StatusLamp* lamp_ = nullptr;
  mainwindow::Chime* PWAV_ = nullptr;
  std::array<QPointer<QWidget>, 3> children_{};
  bool WindowActivated_ = false;
  bool unloaded_ = false;
};

}  // namespace backup
