// The shared part of the engine windows, on a bare engine window over the main window: the
// drive list and the loader of its entry, the event lines, the rescan, the error list's menu,
// the loader menu's states and Stop, the window's opening size and its lists' columns.
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <numeric>

#include "backup/mainwindow/engine_window.h"
#include "backup/mainwindow/loader_strip.h"
#include "framework/shell/grid.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/status_lamp.h"
#include "framework/shell/task_page_frame.h"
#include "framework/testing/clipped_captions.h"
#include "loader/MBAPI3.h"
#include "window_fixture.h"

namespace backup::testing {
namespace {

// The least that makes an engine window concrete: the task summary and the activation do nothing,
// so the tests see just the behaviour of the shared base class.
class BareEngineWindow final : public EngineWindow {
 public:
  explicit BareEngineWindow(const EngineWindowLinks& links)
      : EngineWindow({QStringLiteral("frmBare"),
                      {QStringLiteral("Step &1"), QStringLiteral("Step &2. Run")},
                      QStringLiteral("Bare"),
                      {},
                      QStringLiteral("Backup"),
                      {QStringLiteral("Error_List"), 9, QStringLiteral("Backup Error List")}},
                     links) {
    doLoadLightImages();
    // The list is filled during construction, so the links and the main window's chosen entry must
    // be ready before the object is made.
    doFillDriveList();
  }
  void doShowTaskSummary(int) override {}

 protected:
  void Form_Activate() override {}
  void Form_Unload() override { emit unloaded(); }
};

const QString kBurnerD = QStringLiteral("D: MIRABANT DVDRW K47B3R KU44");
const QString kBurnerE = QStringLiteral("E: MIRABANT DVDRW K47B3R KU44");

// Joins a bare engine window to a real main window through the links. A test calls startMain first
// and openEngine second; the engine's list depends on what the main window's scan found.
class EngineWindowTest : public WindowTest {
 protected:
  /// The main window with `loaders` simulated loaders found (D:, E:, ...); the disc library
  /// knows the burners of `known`.
  void startMain(int loaders, QStringList known) {
    // The loaders and the names come before open and activate, because the activation scans with
    // them.
    attachLoaders(loaders, 0);
    services.deviceNames = [known] { return known; };
    open();
    activate();
    links.prompt = &prompt;
    links.record = &window->outputRecord();
    // The callbacks look up window and engine when they run, so they can be set here although the
    // engine window does not exist yet.
    links.mainDriveEntry = [this] { return window->controls().DCombo->currentText(); };
    links.scanLoaders = [this] {
      // Noted before the scan starts, since the engine's list is filled with new entries once it
      // is over.
      scanSawInList = engine->engineControls().DCombo->currentText();
      window->ScanLoaders();
    };
    links.deviceNames = services.deviceNames;
  }
  BareEngineWindow& openEngine() {
    engine = std::make_unique<BareEngineWindow>(links);
    // The unique_ptr owns the window; if closing deleted it as well, it would be destroyed twice.
    engine->setAttribute(Qt::WA_DeleteOnClose, false);
    return *engine;
  }
  const EngineControls& e() const { return engine->engineControls(); }

  EngineWindowLinks links;
  std::unique_ptr<BareEngineWindow> engine;
  QString scanSawInList;
};

// Puts a device address before each burner, counting up from 1: for D: and E: the results begin
// with "0:1:0,D:" and "0:2:0,E:". The number follows the position in the argument, so E: alone
// gets "0:1:0,".
QStringList Names(std::initializer_list<QString> burners) {
  QStringList names;
  int target = 1;
  for (const QString& burner : burners)
    names << QStringLiteral("0:%1:0,").arg(target++) + burner;
  return names;
}

/// The widths of the shown columns of `list`.
QList<int> ShownWidths(const QTableWidget& list) {
  QList<int> widths;
  for (int column = 0; column < list.columnCount(); ++column)
    if (!list.isColumnHidden(column)) widths << list.columnWidth(column);
  return widths;
}

// In whole numbers the opening size is 1175 x 645: 1280 * 940 / 1024 and 800 * 620 / 768, rounded
// down. The second half checks that the columns share the width of their list.
TEST_F(EngineWindowTest, TheWindowOpensToTheScreenAndItsListsFollowIt) {
  startMain(0, {});
  BareEngineWindow& window = openEngine();
  // The test screen is 1280 x 800: wider and taller than the design's 1024 x 768 screen.
  EXPECT_EQ(window.size(), QSize(1280 * 940 / 1024, 800 * 620 / 768));
  window.show();
  window.page().setStep(1);
  const mainwindow::TaskPageControls& page = window.page().controls();
  // The widths at 940 are the yardstick for 1250, so the narrow size has to come first in the
  // loop.
  std::map<const QTableWidget*, QList<int>> atDesign;
  for (int width : {940, 1250}) {
    window.resize(width, 620);
    // Lets the resize and layout events run; the column widths are not settled before that.
    QTest::qWait(20);
    for (const QTableWidget* list : {page.vsDiscLOG, e().vsErrorLog}) {
      const QList<int> widths = ShownWidths(*list);
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), list->viewport()->width())
          << list->objectName().toStdString() << " at " << width << ": the columns fill the list";
      if (width == 940) {
        atDesign[list] = widths;
        continue;
      }
      // Each column must grow, so a list that gives the whole gain to one column fails even though
      // its sum is right.
      for (qsizetype column = 0; column < widths.size(); ++column)
        EXPECT_GT(widths[column], atDesign[list][column])
            << list->objectName().toStdString() << " column " << column << " grows with the list";
    }
  }
}

// A path wider than its column's share of the error list is not cut: its column takes its
// whole width and the list scrolls to it; once the rows go, the columns fill the list again.
TEST_F(EngineWindowTest, AColumnIsAsWideAsItsWidestCellAndTheListScrollsToIt) {
  startMain(0, {});
  BareEngineWindow& window = openEngine();
  window.show();
  window.resize(940, 620);
  window.page().setStep(1);
  QTest::qWait(20);
  QTableWidget& errors = *e().vsErrorLog;
  QString path = QStringLiteral("/home/user/Restored/");
  // The path is measured in the list's own font and grows until it takes four fifths of the
  // visible width, so the test does not depend on the font. With the other columns beside it, it
  // can't fit.
  while (errors.fontMetrics().horizontalAdvance(path) < errors.viewport()->width() * 4 / 5)
    path += QStringLiteral("folder/");
  path += QStringLiteral("report.txt");
  window.appendErrorRow({QStringLiteral("1"), QStringLiteral("Backup 1/1"),
                         QStringLiteral("The system cannot find the path specified."), path});
  QTest::qWait(20);
  // Strictly wider than the text, as the cell needs room for its margins too.
  EXPECT_GT(errors.columnWidth(3), errors.fontMetrics().horizontalAdvance(path));
  ASSERT_GT(errors.horizontalScrollBar()->maximum(), 0);
  // Columns count from 0, so column 3 is the path. Before scrolling it may run past the edge, but
  // no other cell may be cut.
  for (const QString& cut : framework::testing::ClippedCells(errors))
    EXPECT_TRUE(cut.contains(QStringLiteral(" column 3: "))) << "only the path runs past the list: "
                                                            << cut.toStdString();
  errors.horizontalScrollBar()->setValue(errors.horizontalScrollBar()->maximum());
  QTest::qWait(20);
  EXPECT_EQ(framework::testing::ClippedCells(errors), QStringList())
      << "scrolled to it, the path shows whole";

  // Emptying the list has to take back the widened column; otherwise the sum would stay above the
  // visible width.
  window.clearRunLists();
  QTest::qWait(20);
  const QList<int> widths = ShownWidths(errors);
  EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), errors.viewport()->width());
}

// Position and loader number differ here: the only entry is at position 0, yet its loader is 2.
// Eject and close must move the door of loader(1), the simulation's second, and leave loader(0)
// shut.
TEST_F(EngineWindowTest, TheEntryOfALoaderReachesThatLoaderWhenAnEarlierBurnerIsNotListed) {
  startMain(2, Names({kBurnerE}));  // the first loader's burner is unknown to the library
  BareEngineWindow& w = openEngine();
  ASSERT_EQ(e().DCombo->count(), 1);
  EXPECT_EQ(e().DCombo->currentText(), kBurnerE);
  EXPECT_EQ(w.chosenLoader(), 2) << "by the drive letter, not by the entry's position";
  EXPECT_EQ(w.selectedLoader().deviceIndex, 2);

  w.doLoaderMenuCommand(kEject);
  EXPECT_TRUE(system->loader(1).doorOpen());
  EXPECT_FALSE(system->loader(0).doorOpen());
  w.doLoaderMenuCommand(kCloseTray);
  EXPECT_FALSE(system->loader(1).doorOpen());
}

TEST_F(EngineWindowTest, TheMainWindowsBurnerIsPreselectedAndTheLampIsYellow) {
  startMain(2, Names({kBurnerD, kBurnerE}));
  // Chosen before the engine window is made, because its constructor reads the main window's
  // entry.
  window->controls().DCombo->setCurrentIndex(1);
  BareEngineWindow& w = openEngine();
  EXPECT_EQ(e().DCombo->currentIndex(), 1);
  EXPECT_EQ(w.lamp().shownBall(), 2);
}

// The callback in the fixture catches the list's text as the scan begins; by the time the click
// returns, the burner is back in the list.
TEST_F(EngineWindowTest, RescanShowsScanWhileItRunsThenTheNewEntries) {
  startMain(1, Names({kBurnerD}));
  BareEngineWindow& w = openEngine();
  // The main window's own scan has already sent frames, so only a higher count proves a new reset.
  const auto framesBefore = system->loader(0).receivedFrames().size();
  e().cmdCommand->clickItem(kReset);
  EXPECT_EQ(scanSawInList, QStringLiteral("Scan..."));
  EXPECT_EQ(e().DCombo->currentText(), kBurnerD);
  EXPECT_GT(system->loader(0).receivedFrames().size(), framesBefore) << "the arm is reset";
  EXPECT_EQ(w.lamp().shownBall(), 2);
}

// The menu's Reset is disabled while a task runs, so a task calls rescanLoaders itself. The rescan
// must neither be refused because of the flag nor clear it.
TEST_F(EngineWindowTest, ATasksOwnRescanRunsWhileTheTaskHoldsTheBusyFlag) {
  startMain(1, Names({kBurnerD}));
  BareEngineWindow& w = openEngine();
  // Set to 0 so that the 1 found afterwards can only come from a new scan.
  state.gLoaderCount = 0;
  state.gTaskBusy = true;
  w.rescanLoaders();
  EXPECT_EQ(state.gLoaderCount, 1);
  EXPECT_TRUE(state.gTaskBusy) << "the task still runs";
  state.gTaskBusy = false;
}

TEST_F(EngineWindowTest, EventLinesKeepTheirTextAndBlankOnesAreDropped) {
  startMain(0, {});
  BareEngineWindow& w = openEngine();
  QTableWidget& events = *w.page().controls().vsEventLOG;
  // Leaves no rows at all: the titles are not counted by rowCount(), so the first event becomes
  // row 0.
  mainwindow::CutToTitleRow(events);
  w.doAddEvent(QStringLiteral("   "), true);
  EXPECT_EQ(events.rowCount(), 0);
  // Only a line made up wholly of blanks is dropped; leading blanks are kept because they indent
  // the text. The second argument makes the line bold.
  w.doAddEvent(QStringLiteral("  indented"), false);
  w.doAddEvent(QStringLiteral("Total File(s): 3"), true);
  ASSERT_EQ(events.rowCount(), 2);
  EXPECT_EQ(mainwindow::CellText(events, 0, 1), QStringLiteral("  indented"));
  EXPECT_FALSE(events.item(0, 1)->font().bold());
  EXPECT_TRUE(events.item(1, 1)->font().bold());
  // The time itself changes from run to run, so only its length is checked.
  EXPECT_EQ(mainwindow::CellText(events, 1, 0).size(), 8) << "hh:mm:ss";
}

// The export is tried twice with the same item, first during a task and then without one; only the
// second may ask for a file name.
TEST_F(EngineWindowTest, TheErrorListExportsWithItsTitlesAndNotWhileATaskRuns) {
  startMain(0, {});
  BareEngineWindow& w = openEngine();
  mainwindow::CutToTitleRow(*e().vsErrorLog);
  w.appendErrorRow({QStringLiteral("1"), QStringLiteral("Backup 1/2"),
                    QStringLiteral("File not found"), QStringLiteral("/src/gone.txt")});
  EXPECT_EQ(w.lastErrorPath(), QStringLiteral("/src/gone.txt"));
  w.enableErrorListItems();
  ASSERT_TRUE(e().PBErrorLog->item(mainwindow::kPageExport)->isEnabled());

  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("errors.txt"));
  state.gTaskBusy = true;
  e().PBErrorLog->clickItem(mainwindow::kPageExport);
  EXPECT_TRUE(prompt.asked.empty()) << "refused while a task runs";
  state.gTaskBusy = false;
  // The answer is queued after the refused attempt, so it is there for the export that follows.
  prompt.saveFileNames.push_back(path);
  e().PBErrorLog->clickItem(mainwindow::kPageExport);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Lines end in CR LF, so splitting at the line feed leaves the CR at the end of each. A tab
  // follows every cell, the last one included, which puts a tab before the CR.
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], QByteArray("Disc #\tBackup ID\tError\tSource Folder/File\t\r"));
  EXPECT_EQ(lines[1], QByteArray("1\tBackup 1/2\tFile not found\t/src/gone.txt\t\r"));
}

TEST_F(EngineWindowTest, LoaderItemsFollowTheTaskAndTheLoaderCountAndStopDisablesItself) {
  startMain(1, Names({kBurnerD}));
  BareEngineWindow& w = openEngine();
  struct Case {
    bool busy;
    std::int32_t loaders;
    bool commands, rescan;
  };
  // The columns are busy, loaders, commands, rescan. The second row is the one that separates the
  // last two: without loaders the disc commands are off, but a rescan must stay possible to find
  // some.
  const Case cases[] = {{false, 1, true, true}, {false, 0, false, true}, {true, 1, false, false}};
  for (const Case& c : cases) {
    state.gTaskBusy = c.busy;
    state.gLoaderCount = c.loaders;
    w.updateLoaderItems();
    for (int item : {kRemoveDisc, kCloseTray, kEject, kLoadDisc})
      EXPECT_EQ(e().cmdCommand->item(item)->isEnabled(), c.commands) << c.busy << c.loaders;
    EXPECT_EQ(e().cmdCommand->item(kReset)->isEnabled(), c.rescan);
    EXPECT_EQ(e().DCombo->isEnabled(), !c.busy);
  }
  state.gTaskBusy = false;

  QPushButton& stop = *w.page().controls().PBStop;
  // No task has enabled the button here, and click() does nothing on a disabled one.
  stop.setEnabled(true);
  stop.click();
  // Stop only sets the flag and disables itself, which keeps a second click from having an effect.
  EXPECT_TRUE(state.gCancel);
  EXPECT_FALSE(stop.isEnabled());
}

}  // namespace
}  // namespace backup::testing
