#pragma once
// A task page of a main window: the title band, the wizard's step tab whose last step is the run
// step (the event list and the result list side by side), and the button panel with Help, the
// progress bar, Stop, Back and Next. The application builds its own controls into the steps
// before the run step and decides every change of step: the user never changes the step tab
// directly, each attempt (click, keys, wheel, mnemonic) comes out as stepRequested.
//
// Controls carry their design names ("CPageTab(4)", "vsEventLOG(4)"), which the language tables
// and the tests use. Places are in twips and follow the window's reference sizes, which every
// task page of one window shares (TaskPageGeometry). Thread: UI.
#include <QList>
#include <QString>
#include <QStringList>

#include "framework/shell/grid.h"
#include "framework/shell/panel.h"
#include "framework/shell/result_lists.h"
#include "framework/tasks/result_row.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace framework {
class Prompt;
}

namespace mainwindow {

class MenuButton;

/// The window's sizes that every task page lays itself out by, in twips.
class TaskPageGeometry {
 public:
  virtual ~TaskPageGeometry() = default;
  /// The width of the window's menu bar; step tabs are 90 narrower.
  virtual int menuWidthTwips() const = 0;
  /// H: the first task page's step tab less its tab strip.
  virtual int stepHeightTwips() const = 0;
  /// H2: the first task page's step tab less its tab row as drawn.
  virtual int stepAreaHeightTwips() const = 0;
};

/// What one task page shows and how it is named.
struct TaskPageDesign {
  int page = 0;                 // its tab in the window's outer tab (1 and on)
  QString title;                // TTLB
  QString description;          // TTDesc
  QStringList steps;            // the step tab's captions; the last is the run step
  QString icon;                 // the title band's picture "Bin/Pane_<icon>.png"
  int buttonPanelTop = 7860;    // ETPANEL's design top
  QList<GridColumn> resultColumns;             // vsDiscLOG
  framework::tasks::ResultLayout resultLayout; // the row field each result column shows
  PageListPrint resultPrint;    // the result list's print title and orientation
  PageListPrint eventPrint;     // the event list's
};

/// The frame's controls by their design names.
struct TaskPageControls {
  Panel* pbPage = nullptr;  // the frame itself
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
};

class TaskPageFrame final : public Panel {
  Q_OBJECT

 public:
  /// `geometry` and `prompt` (the list menus' print and save dialogs) must outlive the frame.
  TaskPageFrame(const TaskPageDesign& design, const TaskPageGeometry& geometry,
                framework::Prompt& prompt);

  int page() const { return page_; }
  const TaskPageControls& controls() const { return c_; }
  /// Whether the event column stopped following the page's width for good: once the page was
  /// too narrow for it, it keeps its smallest width and the result column takes the rest.
  bool runStepManual() const { return runStepManual_; }
  /// The panel of input step `step` (0-based, before the run step): ETSTEP(10 x page + step + 1).
  Panel& inputStep(int step) const;
  int currentStep() const;
  bool onRunStep() const;
  /// The program's change of step; the user's attempts come as stepRequested.
  void setStep(int step);

  // The run step's lists.
  /// Appends a line (time "hh:mm:ss" and `text`); a text of blanks adds nothing. Lets pending
  /// events run, so the line shows at once.
  void addEvent(const QString& text);
  /// Appends `row` laid out in the result columns, selects it and shows it.
  void appendResultRow(const framework::tasks::TaskResultRow& row);
  /// Empties both lists and writes `lines` as the task's summary.
  void writeSummary(const QStringList& lines);
  int eventRowCount() const;

  // The button panel.
  /// Next becomes the run button (bold, `runCaption`) on the last step, else "Next" as shown
  /// by `nextCaption`.
  void setNextCaption(bool lastStep, const QString& runCaption, const QString& nextCaption);
  /// While a task runs: Next and Back hidden, Stop shown, the event list's menu off; with a
  /// `progressCaption` the progress bar shows, empty, with the caption on the panel.
  void showRunning(const QString& progressCaption, bool withProgress);
  /// After the task: Stop and the progress bar hidden, the event list's menu on, the result
  /// list's menu on when the task left rows in it.
  void showFinished(bool resultRows);
  /// Next and Back off while the run is being prepared.
  void holdWizardButtons();
  /// Next and Back usable again.
  void showIdle();
  void setProgressFill(int percent);
  /// The caption on the progress bar, on one line: a caption longer than the bar (a path)
  /// loses its middle, so that its beginning and its file name show.
  void setProgressCaption(const QString& caption);
  /// The panel's idle look: no caption, Stop and the progress bar hidden.
  void resetRunControls();

  // Looks.
  void applyColours(const QColor& menuColour);
  /// The title band's picture and, when not empty, a watermark picture file behind the results.
  void setPictures(const QPixmap& title, const QString& watermarkFile);
  /// Row heights and the title row of the event list, in twips and points.
  void formatEventList(int minimumRowTwips, int titleRowTwips, double titlePoints);

  /// Lays the page out in its window (title band, step tab, button panel); run when the page
  /// or the window's reference sizes change.
  void arrangePage();
  /// Places the buttons and the progress bar in the button panel.
  void arrangeButtons();

 signals:
  /// Next and Back. A loader command or a scan lets the window take clicks while it runs; a
  /// click then waits for its end, with both buttons held meanwhile, so that no task and no
  /// step starts beside it.
  void nextClicked();
  void backClicked();
  void stopClicked();
  void stepRequested(int step);
  /// A step panel changed its size: the window lays out what it built into the steps.
  void stepPanelResized();

 private:
  void buildTitle(const TaskPageDesign& design);
  void buildSteps(const TaskPageDesign& design);
  void buildButtons(const TaskPageDesign& design);
  void buildRunStep(const TaskPageDesign& design);
  void connectLayout();
  void arrangeTitle();
  void showProgressCaption();
  void arrangeRunStepAutomatically();
  void arrangeRunStepManually();
  void arrangeEventColumn();
  void arrangeTubColumn();
  void setListItems(MenuButton& menu, bool enabled);
  void takeWhenLoaderIdle(void (TaskPageFrame::*clicked)());

  const int page_;
  const TaskPageGeometry& geometry_;
  const framework::tasks::ResultLayout resultLayout_;
  TaskPageControls c_;
  QString progressCaption_;  // whole, as the task gave it
  bool runStepManual_ = false;  // the event column stopped following the page for good
};

}  // namespace mainwindow
