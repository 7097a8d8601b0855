#pragma once
// The controls a task window's status bar and start page are made of, and the routines that
// build them the same way in every application. Thread: UI. The controls are owned by their
// parents (the window, the tab widget); the structs only point at them. Building cannot fail.
#include <QList>
#include <QString>
#include <array>
#include <vector>

#include "framework/shell/grid.h"
#include "framework/shell/page_builder.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace mainwindow {

class MenuButton;
class Panel;
class TaskPane;

/// A menu button named `name` with `caption` at `place` (twips) on `parent`.
MenuButton* MakeMenuButton(QWidget* parent, const QString& name, const QString& caption,
                           const Place& place);

/// The status bar: the lamp's ball, the drive list and the Command menu.
struct StatusBarControls {
  Panel* pbStatus = nullptr;
  Panel* ETStatus = nullptr;
  QLabel* ball = nullptr;  // the picture of ETStatus: the status lamp
  QLabel* LB2 = nullptr;
  QComboBox* DCombo = nullptr;
  MenuButton* cmdCommand = nullptr;
};

/// Builds the status bar on `window` into `into`.
void BuildStatusBar(QWidget* window, StatusBarControls& into);

/// The start page: the task pane on the left, the logo, the recent projects and the output
/// record on the right, and the two option boxes the task pane shows.
struct StartPageControls {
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
};

/// Where the applications' start pages differ.
struct StartPageLook {
  int getStartedLeft = 0;          // twips
  int projectNameWidth = 0;        // the recent list's first column
  QList<GridColumn> recordColumns;  // the output record's columns
};

/// Builds the start page as the first tab of `tabs` into `into`.
void BuildStartPage(QTabWidget& tabs, const StartPageLook& look, StartPageControls& into);

/// One task of the start page's task pane, by its numbers in section "Start_Page".
struct StartPaneTask {
  const char* key;  // "TASKnn": the item runs the command of task page nn
  const char* icon;
  int caption;
  const char* english;
  const char* tipTitle;  // the English of the tip's title, which has the caption's number
  int tipText;
  const char* tipEnglish;
};

/// What the application puts into its task pane.
struct StartPaneDesign {
  const char* tasksTip;  // the English of number 3, the tip of the Select Task group
  std::vector<StartPaneTask> tasks;
  int optionsCaption;    // the Options group's number; "More options..." has the next one and
                         // its tip text the one after
};

/// Fills the task pane in the current language: the Select Task group with `design`'s tasks,
/// the Options group with the two option boxes, and "More options...". Languages 3, 5 and 6
/// (Traditional and Simplified Chinese, Japanese) show no tips.
void FillStartPane(StartPageControls& controls, const StartPaneDesign& design);

/// The command of a task pane item: "TASKnn" the page command 100 + nn, "MORE" the options
/// (201); 0 for any other key.
int StartPaneCommand(const QString& key);

}  // namespace mainwindow
