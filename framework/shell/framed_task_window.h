#pragma once
// A task window in the frame every disc application's main window has: a menu bar of menu
// buttons (Task, Project, Settings, Help), the status bar (lamp, drive list, Command menu), and
// one outer tab whose first page is the start page (task pane, option boxes, recent projects,
// output record) and whose other pages are the task pages. This class owns what the frame does
// the same in every application: its layout and colours, the menus' bases and enable rules, the
// option boxes, the first start, and the language, options and about windows. The
// application builds the controls, hands them over with attachFrame, fills the command table and
// implements the hooks below.
//
// Thread: UI only. The controls are owned by the window's widget tree; the frame only points at
// them, and they must be attached before the window is laid out or shown.
#include <QList>
#include <QPixmap>
#include <utility>

#include "framework/shell/command_bases.h"
#include "framework/shell/language_table.h"
#include "framework/shell/start_page_controls.h"
#include "framework/shell/task_window_base.h"

class QLabel;
class QTabWidget;

namespace mainwindow {

class MenuButton;
class ModalWindows;
class Panel;

/// The controls of the frame, by their design names.
struct FrameControls : StatusBarControls, StartPageControls {
  Panel* ETMenu = nullptr;
  MenuButton* cmdTask = nullptr;
  MenuButton* cmdProject = nullptr;
  MenuButton* cmdSettings = nullptr;
  MenuButton* cmdHelp = nullptr;
  Panel* pbMain = nullptr;
  QTabWidget* CTAB = nullptr;
};

/// What the application's window gives the frame.
struct FramedWindowDesign {
  TaskWindowDesign task;
  ModalWindows* windows = nullptr;  // language chooser, options, about; must outlive the window
};

class FramedTaskWindow : public TaskWindowBase {
  Q_OBJECT

 public:
  ~FramedTaskWindow() override;

  // framework::LoaderHost: the menu states of the page shown (or of `page`).
  void doSetcmdItems(int page) final;
  // TaskPageGeometry.
  int menuWidthTwips() const final;

  /// Runs a Command menu item (see RunSimpleCommand) on the chosen loader.
  void doSimpleCommand(int id);
  /// Shows `page` when it is shown already or the application lets the shown page go
  /// (doChangePage); then sets the menu states.
  void doShowTaskPage(int page, bool hideOthers);
  /// The language chooser; a new language is put into the window at once.
  void doSelectLanguage();
  /// The options dialog: it saves through doSaveInitData and ticks the start page's boxes.
  void doShowOptions();
  void doShowAbout();
  void doExit();

  /// Puts the window into language `languageNumber` (1 to 6; another number keeps the language
  /// file): the texts of languageTable(), the labelled controls placed after their labels, the
  /// start page, the task pages' lists and controls (doInitControls), and "Nil" in the drive
  /// list while no loader is known.
  void doSetLanguage(int languageNumber);
  /// Writes the window's settings.
  virtual void doSaveInitData() = 0;
  /// The task pages' lists and controls in their starting state, with the stored settings.
  virtual void doInitControls() = 0;

 protected:
  FramedTaskWindow(const FramedWindowDesign& design, QWidget* parent);

  /// Takes the frame's controls (built by the application; they must live as long as the
  /// window), the status bar's lamp and drive list included. Call once, before connectFrame.
  void attachFrame(FrameControls& controls);
  /// Connects the menu buttons and the task pane's items to the dispatcher, the option boxes
  /// to the state, and the frame's panels to their layout rules.
  void connectFrame();
  /// The window's title, start page texts, colours and pictures, the grey lamp and the start
  /// page shown.
  void doInitWindow();
  /// The frame's colours from the task pane's scheme, the task pages' included.
  void doArrangeMenus();
  /// The outer tab fills the main panel.
  void doArrangeTab();
  /// The outer tab changes page only when doChangePage lets it; each task page's step tab,
  /// Next and Back go through doChangeStep, and Next on the run step runs doRunTask. Call once
  /// the task pages have been added.
  void connectTaskPages();
  /// Next: the page's task on its run step, else the next step.
  void onNextClicked(int page);
  /// Back: the step before, or the start page from the first step.
  void onBackClicked(int page);
  /// The state's sound and separate-bad-disc options as the start page's boxes show them.
  void onOptionBoxClicked();

  // TaskWindowBase.
  int shownPage() const final;
  /// Maximised, laid out, the loaders scanned; a program folder that cannot be written is
  /// said; then the language chooser when no language has been chosen yet.
  void Form_Activate() final;
  void resizeEvent(QResizeEvent* event) override;

  // What the application does within the frame.
  /// Whether the shown page may give way to `newPage`.
  virtual bool doChangePage(int newPage) = 0;
  /// Whether the step tab of `page` may go to `newStep` (and then goes there).
  virtual bool doChangeStep(int page, int newStep) = 0;
  /// Runs the task of `page`.
  virtual void doRunTask(int page) = 0;
  /// The start page's texts (task pane, captions) in the current language.
  virtual void doSetStartPage() = 0;
  /// The logo (into logo_), the lamp's balls and the pages' pictures.
  virtual void doLoadPictures() = 0;
  /// The right pane of the start page after its size changed.
  virtual void arrangeStartRight() = 0;
  /// Every text of the window that the language file gives.
  virtual const QList<TextEntry>& languageTable() const = 0;
  /// The controls that stand right after a label whose width follows its text.
  virtual QList<std::pair<QLabel*, QWidget*>> labelledControls() const = 0;

  QPixmap logo_;  // as loaded; the about box shows it

 private:
  std::vector<CommandMenu> menus() const;
  void arrangeStartPage();
  void placeAfterLabels();
  void showNoLoaderText();

  ModalWindows* windows_;
  FrameControls* frame_ = nullptr;
};

}  // namespace mainwindow
