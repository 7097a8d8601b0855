// The task wizard frame: page and step changes with their refusals and checks, the Next and
// Back buttons, the burn / build-ISO switch and the summaries of the last steps.
#include <QAction>
#include <QWheelEvent>

#include "framework/shell/menu_button.h"
#include "framework/shell/task_pane.h"
#include "burning/mainwindow/tests/task_frame_fixture.h"

namespace mainwindow::testing {
namespace {

// The 64-bit type matters: 20'000 times 1,048,576 is 20,971,520,000, which does not fit a 32-bit
// int. Because this constant is already 64 bits wide, the product below is computed in 64 bits
// too.
constexpr std::int64_t kMegabyte = 1024 * 1024;
constexpr std::int64_t kTooLarge = 20'000 * kMegabyte;

// The discs are checked in list order and the check stops at the first failure. ONE has content
// and passes, so the message names TWO as number 2, counted from 1, and the page stays on step 0.
TEST_F(TaskFrameTest, TheFirstFailingDataDiscIsReportedAndTheStepStays) {
  frmMain& main = openShown();
  main.doTask(101);
  addDataDisc(QStringLiteral("ONE"), 10 * kMegabyte);
  addDataDisc(QStringLiteral("TWO"), 0);
  page(1).PBNext->click();
  EXPECT_EQ(step(1), 0);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, QStringLiteral("Disc #2 content empty!"));
  EXPECT_EQ(prompt.asked[0].title, QStringLiteral("Error"));

  // Both discs of the new list would fail, each for its own reason. Exactly one message, about
  // disc 1, shows that the check ends there and does not go on to the empty disc.
  main.dataDiscList().clear();
  addDataDisc(QStringLiteral("BIG"), kTooLarge);
  addDataDisc(QStringLiteral("EMPTY"), 0);
  // The prompt keeps every question asked so far, so the earlier message has to go before the
  // count of one can mean anything.
  prompt.asked.clear();
  clickTab(*page(1).CPageTab, 2);  // the title of the last step runs the same checks
  EXPECT_EQ(step(1), 0);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text,
            QStringLiteral("Disc #1 content size too large to fit a proper disc type!"));
}

TEST_F(TaskFrameTest, NextFollowsTheDiscsAndADisabledNextBlocksLaterSteps) {
  frmMain& main = openShown();
  main.doTask(101);
  QPushButton& next = *page(1).PBNext;
  EXPECT_FALSE(next.isEnabled()) << "no data disc yet";
  // With Next disabled a click on a later step's title is ignored silently: the step stays and no
  // message appears, unlike the failed check of a filled list.
  clickTab(*page(1).CPageTab, 1);
  EXPECT_EQ(step(1), 0);
  EXPECT_TRUE(prompt.asked.empty());

  // The list of this page begins at 1, so index 2 means three copies. With the four discs added
  // next, the total shown is 4 x 3 = 12.
  named<QComboBox>("DiscNum", 1)->setCurrentIndex(2);  // 3 copies
  for (const char* title : {"A", "B", "C", "D"}) addDataDisc(QString::fromLatin1(title), kMegabyte);
  EXPECT_TRUE(next.isEnabled());
  EXPECT_TRUE(named<QPushButton>("PBDelete", 1)->isEnabled());
  EXPECT_EQ(named<QLineEdit>("DiscQTY", 1)->text(), QStringLiteral("12"));

  next.click();
  EXPECT_EQ(step(1), 1);
  EXPECT_EQ(next.text(), QStringLiteral("&Next"));
  EXPECT_FALSE(next.font().bold());
  next.click();
  EXPECT_EQ(step(1), 2);
  EXPECT_EQ(next.text(), QStringLiteral("&Burn"));
  EXPECT_TRUE(next.font().bold());

  page(1).PBBack->click();
  EXPECT_EQ(step(1), 1);
  EXPECT_EQ(next.text(), QStringLiteral("&Next"));
  // Two clicks from step 1: the first goes to step 0, the second leaves the page for the start
  // page.
  page(1).PBBack->click();
  page(1).PBBack->click();
  EXPECT_EQ(main.controls().CTAB->currentIndex(), 0) << "Back on the first step: start page";
  EXPECT_TRUE(main.controls().CTAB->isTabVisible(1)) << "the task tab keeps its visibility";
  main.doTask(101);
  EXPECT_EQ(step(1), 0);
}

TEST_F(TaskFrameTest, BuildIsoModeNeedsAFolderAndWritesItsOwnCaptionsAndSummary) {
  frmMain& main = openShown();
  main.doTask(101);
  addDataDisc(QStringLiteral("DATA"), kMegabyte);
  named<QRadioButton>("DataMode", 1)->click();
  EXPECT_EQ(main.BuildIsoMode, 1);
  EXPECT_EQ(page(1).CPageTab->tabText(2), QStringLiteral("Step 3. Build ISO"));
  EXPECT_EQ(ColumnTitle(*page(1).vsDiscLOG, 0), QStringLiteral("File #"));

  page(1).PBNext->click();
  EXPECT_EQ(step(1), 1);
  EXPECT_FALSE(page(1).PBNext->isEnabled()) << "no folder for the ISO files";
  // The folder is written straight into the cell instead of being picked with the browse button,
  // so the page check is called by hand to have Next judged again.
  SetCellText(*named<QTableWidget>("vsPH", 1), 0, 0, QStringLiteral("/images/"));
  main.doCheckDataPage();
  EXPECT_TRUE(page(1).PBNext->isEnabled());
  page(1).PBNext->click();
  EXPECT_EQ(page(1).PBNext->text(), QStringLiteral("&Build"));
  EXPECT_EQ(events(1), (QStringList{"Ready to build ISO file.", "Number of ISO files: 1",
                                    "Save to folder: /images/"}));

  page(1).PBBack->click();
  // The folder is emptied before the mode changes, so Next can be enabled afterwards only because
  // burning does not ask for one.
  SetCellText(*named<QTableWidget>("vsPH", 1), 0, 0, {});
  named<QRadioButton>("DataMode", 0)->click();
  EXPECT_EQ(main.BuildIsoMode, 0);
  EXPECT_TRUE(page(1).PBNext->isEnabled()) << "burn mode needs no folder";
  EXPECT_EQ(page(1).CPageTab->tabText(2), QStringLiteral("Step 3. Burn"));
  EXPECT_EQ(ColumnTitle(*page(1).vsDiscLOG, 0), QStringLiteral("Disc #"));
}

TEST_F(TaskFrameTest, EachPageWritesItsSummaryOnItsLastStep) {
  // One page with its options and the exact event lines expected. The whole list is compared, so
  // an extra, missing or reordered line fails the case.
  struct Case {
    int page;
    std::function<void()> setUp;
    QStringList lines;
  };
  const std::vector<Case> cases = {
      {1,
       [this] {
         addDataDisc(QStringLiteral("DATA"), kMegabyte);
         named<QCheckBox>("TestWrite", 1)->setChecked(true);
         named<QCheckBox>("AutoErase", 1)->setChecked(true);
         named<QCheckBox>("Finalize", 1)->setChecked(false);
       },
       {"Ready to burn data disc.(Test write)", "Number of data discs: 1", "Number of copies: 1",
        "Total discs: 1", "Finalize disc: NO", "Import sessions: NO",
        "Auto erase rewritable disc: YES"}},
      {4, [this] { named<QCheckBox>("TestWrite", 4)->setChecked(true); },
       {"Ready to copy disc.(Test write)", "Number of disc: Auto detect", "Finalize disc: NO"}},
      {5,
       [this] {
         burning::GrabTargetList& targets = window->grabTargetList();
         targets.add(QStringLiteral("first"));
         targets.add(QStringLiteral("second"));
         targets.setOutputFolder(QStringLiteral("/grab/"));
         window->doShowGrabTargets();
       },
       {"Ready to grab disc image.", "Number of discs: 2", "Save to folder: /grab/"}},
      {7,
       [this] {
         named<QRadioButton>("EraseMode", 1)->setChecked(true);
         // Here index 3 means three discs, while on the Burn Data page index 2 does. Pages 4 and 8
         // leave their list untouched and report "Auto detect".
         named<QComboBox>("DiscNum", 7)->setCurrentIndex(3);
       },
       {"Ready to erase rewritable disc.", "Erase Mode: Full", "Number of disc: 3",
        "Skip empty disc: NO"}},
      {8, [this] { named<QCheckBox>("TestDisc", 1)->setChecked(true); },
       {"Ready to test disc.", "Number of disc: Auto detect", "Test disc capacity: NO",
        "Test read speed: YES", "Test write speed: NO"}},
  };
  frmMain& main = openShown();
  for (const Case& c : cases) {
    main.doTask(100 + c.page);
    // The options are set once the page is open but before its last step is reached, where the
    // summary is written from them. They must leave every step passable, since the loop below
    // presses Next until the last step shows, however many steps the page has.
    c.setUp();
    while (step(c.page) < page(c.page).CPageTab->count() - 1) page(c.page).PBNext->click();
    EXPECT_EQ(events(c.page), c.lines) << "page " << c.page;
    EXPECT_EQ(page(c.page).vsDiscLOG->rowCount(), 0);
    // The disc log has no rows yet, so its menu entry is disabled, while the event log already
    // holds the summary lines and its entry is enabled.
    EXPECT_FALSE(page(c.page).PBDiscLog->item(1)->isEnabled());
    EXPECT_TRUE(page(c.page).PBEventLog->item(1)->isEnabled());
  }
}

TEST_F(TaskFrameTest, TheImagePageAloneEnablesSaveProjectAndOtherPagesDisableIt) {
  frmMain& main = openShown();
  QAction& saveProject = *main.controls().cmdProject->item(22);
  // A row is put in the image table before the page opens, so that opening it finds something to
  // save and to burn.
  named<QTableWidget>("vsDisc", 6)->setRowCount(1);
  main.doTask(106);
  EXPECT_TRUE(saveProject.isEnabled());
  EXPECT_TRUE(page(6).PBNext->isEnabled());
  // The order of pages matters: Burn Data is opened while the action is enabled, which shows that
  // it leaves the state alone, and only then the copy page, which turns it off.
  main.doTask(101);
  EXPECT_TRUE(saveProject.isEnabled()) << "Burn Data leaves it as it was";
  main.doTask(104);
  EXPECT_FALSE(saveProject.isEnabled());
}

TEST_F(TaskFrameTest, NoTabChangesWhileATaskRunsByClickKeyOrWheel) {
  frmMain& main = openShown();
  main.doTask(104);
  // The page has to be past its first step, or the attempts to go back below would have nowhere to
  // go and would prove nothing.
  page(4).PBNext->click();
  ASSERT_EQ(step(4), 1);
  QTabWidget& outer = *main.controls().CTAB;
  QTabWidget& steps = *page(4).CPageTab;

  // No task is started; the flag alone has to hold both the outer tabs and the steps in place.
  state.gTaskBusy = true;
  clickTab(outer, 0);
  QTest::keyClick(outer.tabBar(), Qt::Key_Left);
  clickTab(steps, 0);
  QTest::keyClick(steps.tabBar(), Qt::Key_Left);
  // These keys go to a check box inside the page, not to a tab bar: a key that a child does not
  // use passes on to its parents, where a tab widget could take it as a page change.
  QTest::keyClick(named<QCheckBox>("TestWrite", 4), Qt::Key_Tab, Qt::ControlModifier);
  QTest::keyClick(named<QCheckBox>("TestWrite", 4), Qt::Key_PageUp, Qt::ControlModifier);
  for (QTabBar* bar : {outer.tabBar(), steps.tabBar()}) {
    // An angle of 120 is one notch of an ordinary wheel, turned towards the previous tab. The
    // event is delivered directly to each bar before the loop goes on.
    QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
  }
  EXPECT_EQ(outer.currentIndex(), 4);
  EXPECT_EQ(step(4), 1);

  // The counter-check: with the flag cleared, the same key and click do change the tabs, so the
  // attempts above were held back by the flag and not by badly aimed input.
  state.gTaskBusy = false;
  QTest::keyClick(steps.tabBar(), Qt::Key_Left);
  EXPECT_EQ(step(4), 0) << "the same key changes the step once no task runs";
  EXPECT_EQ(page(4).PBNext->text(), QStringLiteral("&Next"));
  clickTab(outer, 0);
  EXPECT_EQ(outer.currentIndex(), 0);
}

}  // namespace
}  // namespace mainwindow::testing
