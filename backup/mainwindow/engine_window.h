#pragma once
// An engine window of the backup application: a window of its own, opened by the main window
// while the main window hides, that runs one backup-application task (the project window runs
// the backup, the restore window the restore). What every engine window shares lives here:
//  - one wizard page (mainwindow::TaskPageFrame, page 1) whose last step is the run step with
//    the event list, the disc output record list and, below that list, the error list;
//  - the loader strip under the page: the lamp DLIGHT (gray, green, yellow, red only), the drive
//    list DCombo of the loaders' burners and the loader-command menu cmdCommand;
//  - the routines behind them: doFillDriveList, doLoadLightImages, doSetLight, doAddEvent with
//    bold lines, doLoaderMenuCommand, the Print/Export menus of the three lists (refused while
//    a task runs), Stop (sets gCancel and disables itself), the loader menu's enabled items;
//  - the task host of the engines (framework::tasks::TaskHost through the window base, the
//    error list of BackupHost); the loader of the chosen entry is found by its drive letter.
//
// How a second engine window uses it: derive from EngineWindow, pass an EngineWindowDesign
// (object name, the steps' captions, title band, the error list's print title) and the
// EngineWindowLinks the main window gives, build the input steps into page().inputStep(k),
// decide every step change (page() signals stepRequested, nextClicked, backClicked), call
// doLoadLightImages and doFillDriveList while loading, implement doShowTaskSummary and
// Form_Activate / Form_Unload (emit unloaded there; the main window shows itself on it), and
// override doSetcmdItems when the window has more controls whose state follows the task
// (call updateLoaderItems from it). Language texts of the shared controls: applyStripTexts.
//
// Thread: UI only. doAddEvent and doSetLight let pending events run so that a task loop that
// calls them keeps the window alive; loader commands block while the loader works.
#include <QSize>
#include <QString>
#include <functional>

#include "backup/tasks/backup_host.h"
#include "framework/app_profile.h"
#include "framework/loader_control.h"
#include "framework/shell/task_window_base.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace mainwindow {
class MenuButton;
class OutputRecord;
class Panel;
}  // namespace mainwindow

namespace backup {

/// What the main window gives an engine window; everything must outlive the window.
struct EngineWindowLinks {
  framework::Prompt* prompt = nullptr;
  mainwindow::OutputRecord* record = nullptr;        // the main window's disc output record
  std::function<QString()> mainDriveEntry;           // the main window's chosen DCombo entry
  std::function<void()> scanLoaders;                 // the main window's scan with arm reset
  framework::DeviceNameList deviceNames;             // none: the disc library's
};

/// How one engine window looks.
struct EngineWindowDesign {
  QString objectName;          // "frmProject", "frmRestore"
  QStringList steps;           // the wizard's step captions; the last is the run step
  QString title;               // the title band
  QString description;
  QString icon;                // the title band's picture "Bin/Pane_<icon>.png"
  framework::LangRef errorListPrintTitle;
};

/// The shared controls by their design names.
struct EngineControls {
  mainwindow::TaskPageFrame* page = nullptr;
  mainwindow::Panel* ETStatus = nullptr;
  QLabel* DLIGHT = nullptr;
  QLabel* LB2 = nullptr;
  QComboBox* DCombo = nullptr;
  mainwindow::MenuButton* cmdCommand = nullptr;
  mainwindow::Panel* etError = nullptr;
  mainwindow::MenuButton* PBErrorLog = nullptr;
  QTableWidget* vsErrorLog = nullptr;
};

class EngineWindow : public mainwindow::TaskWindowBase, public virtual BackupHost {
  Q_OBJECT

 public:
  ~EngineWindow() override;

  /// The size the window opens with: its design size (940 x 620), or more on a screen larger
  /// than 1024 x 768, in proportion.
  static QSize OpeningSize();

  const EngineControls& engineControls() const { return e_; }
  mainwindow::TaskPageFrame& page() const { return *e_.page; }

  /// Rebuilds the drive list from gLoaderCount (one entry per loader whose burner the disc
  /// library knows, "Nil" or "Error"), preselects the main window's chosen burner and sets the
  /// lamp (yellow, gray or red).
  void doFillDriveList();
  /// Loads the four lamp pictures (a missing file leaves its ball empty).
  void doLoadLightImages();
  /// 0 gray, 1 green, 2 yellow, 3 red; lets pending events run.
  void doSetLight(int code) override;
  /// Appends an event line (time, `text` as given); a text of blanks adds nothing.
  void doAddEvent(const QString& text, bool bold);
  using mainwindow::TaskWindowBase::doAddEvent;
  /// The loader-command menu's item: 1 remove disc, 2 close tray, 3 eject, 4 load disc on the
  /// chosen loader (the result is not shown), 5 rescan with arm reset ("Scan..." meanwhile).
  void doLoaderMenuCommand(int item);
  /// The loader whose drive letter begins the chosen DCombo entry (doGetLoaderIndex); 0 when
  /// none is.
  int chosenLoader() const override;
  /// The main window's loader scan, then doFillDriveList. A task's own rescan (it holds
  /// gTaskBusy) runs too.
  void rescanLoaders();

  // framework::LoaderHost: the window's own controls.
  void doSetcmdItems(int page) override;
  /// The loader menu's items 1 to 4 usable when no task runs and a loader is found, item 5 and
  /// the drive list when no task runs.
  void updateLoaderItems();

  // BackupHost.
  void addBoldEvent(const QString& text) override { doAddEvent(text, true); }
  void appendErrorRow(const ErrorListRow& row) override;
  QString lastErrorPath() override;

  /// Empties the event, result and error lists (title rows stay) and turns their Print and
  /// Export items off.
  void clearRunLists();
  /// Print and Export of the error list on when it has rows (each appended row sees to it).
  void enableErrorListItems();

  /// The texts of the loader strip, the three lists' menus and titles in the current language.
  void applyStripTexts();

  // TaskPageGeometry: the window's width.
  int menuWidthTwips() const override;

 signals:
  /// The window has closed for good; the main window shows itself again.
  void unloaded();

 protected:
  EngineWindow(const EngineWindowDesign& design, const EngineWindowLinks& links,
               QWidget* parent = nullptr);

  const EngineWindowLinks& links() const { return links_; }
  int shownPage() const override { return 1; }
  mainwindow::OutputRecord& outputRecord() override { return *links_.record; }
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildStrip();
  void buildErrorList(const EngineWindowDesign& design);
  void arrangeTubWithErrors();
  void arrangeWindow();

  const EngineWindowLinks links_;
  EngineControls e_;
};

}  // namespace backup
