// Geometry of the panel tree at the smallest and at a large window, and screenshots.
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/shell/layout_rules.h"
#include "framework/shell/panel.h"
#include "burning/mainwindow/tests/window_fixture.h"
#include "framework/testing/screenshots.h"
#include "framework/windows/app_main.h"

namespace mainwindow::testing {
namespace {

using layout::Tw;


// Measures the laid-out controls of the window at a small, a large and the design size, and saves
// pictures of some pages. Each test opens the window at a size, visits the pages so that their
// panels are really laid out, and compares positions with the constants of layout_rules.h. Those
// rules are in twips while widgets stand on whole pixels, so Tw() converts the measured values and
// many checks allow a difference of one pixel. Commands and step changes are followed by a short
// wait where the layout or painting must be finished before it is measured.
class LayoutTest : public WindowTest {
 protected:
  /// Visits every task page once, so that each lays out its panels as shown.
  void visitPages(frmMain& main) {
    for (int page = 1; page <= kTaskPages; ++page) {
      main.doTask(100 + page);
      QTabWidget* steps = main.controls().page[page]->controls().CPageTab;
      // Goes from the last step to the first, so each page is left on step 0. The wait after it
      // lets pending events run, layout requests among them.
      for (int step = steps->count() - 1; step >= 0; --step) steps->setCurrentIndex(step);
      QTest::qWait(5);
    }
  }
  /// The pictures of the suite in the program folder, where the window looks first.
  static void copyResources() {
    const QDir source(QStringLiteral(MIRABANT_RESOURCE_DIR "/Bin"));
    const QDir target(ProgramFolder() + QStringLiteral("/Bin"));
    // QFile::copy does not make missing folders, so the target folder is made first. It does not
    // overwrite either: a picture already there stays.
    QDir().mkpath(target.path());
    for (const QString& name : source.entryList(QDir::Files))
      QFile::copy(source.filePath(name), target.filePath(name));
  }
  /// Saves the window as shown, which must be `size` and painted.
  void screenshot(frmMain& main, const QString& name, QSize size = QSize(1280, 800)) {
    framework::testing::SaveScreenshot(main, OutputFolder() + QLatin1Char('/') + name, size);
  }
};

TEST_F(LayoutTest, AtTheSmallestWindowTheMinimumsHold) {
  frmMain& main = openSized(framework::kMainWindowMinWidth, framework::kMainWindowMinHeight);
  visitPages(main);
  const MainControls& c = main.controls();
  EXPECT_NEAR(Tw(c.GetStarted->x()),
              layout::GetStartedLeft(Tw(c.ETRight->width()), Tw(c.GetStarted->width())),
              layout::kTwipsPerPixel);
  for (int page = 1; page <= kTaskPages; ++page) {
    const TaskPageControls& p = c.page[page]->controls();
    main.doTask(100 + page);
    // The run controls measured below stand on the last step, which has to be the current one so
    // that its geometry is up to date.
    p.CPageTab->setCurrentIndex(p.CPageTab->count() - 1);
    QTest::qWait(5);
    // True here and false for a window opened at 1600 x 1000: the flag tells that the minimum
    // widths have taken over on this page.
    EXPECT_TRUE(c.page[page]->runStepManual()) << "page " << page;
    EXPECT_GE(Tw(p.pbEvent->width()), layout::kEventColumnMinWidth) << page;
    // The tub column starts one gap to the right of the event column, so the two cannot overlap
    // even at the minimum width.
    EXPECT_EQ(p.pbTub->x(), p.pbEvent->width() + layout::Px(layout::kColumnGap)) << page;
    EXPECT_GE(Tw(p.Progress->width()), layout::kProgressMinWidth - layout::kTwipsPerPixel) << page;
  }
}

TEST_F(LayoutTest, TheEventColumnLatchHoldsAfterTheWindowGrowsAgain) {
  frmMain& main = openSized(framework::kMainWindowMinWidth, framework::kMainWindowMinHeight);
  // This visit at the small size is what sets the latch. Without it the pages would first be laid
  // out at 1600 x 1000, where the next test expects no latch.
  visitPages(main);
  main.resize(1600, 1000);
  visitPages(main);
  const TaskPageControls& p = main.controls().page[4]->controls();
  EXPECT_TRUE(main.controls().page[4]->runStepManual());
  EXPECT_EQ(p.pbEvent->width(), layout::PxAtLeast(layout::kEventColumnMinWidth));
  const int menuWidth = Tw(main.controls().ETMenu->width());
  // The event column keeps its minimum width, so the tub column gets all the width that was
  // gained: the menu width less the event column and the gap.
  EXPECT_NEAR(Tw(p.pbTub->width()), menuWidth - Tw(p.pbEvent->width()) - layout::kColumnGap,
              layout::kTwipsPerPixel);
}

TEST_F(LayoutTest, AtALargeWindowPanelsFollowTheRules) {
  frmMain& main = openSized(1600, 1000);
  visitPages(main);
  const MainControls& c = main.controls();
  const int menuWidth = Tw(c.ETMenu->width());
  EXPECT_EQ(c.pbMain->width(), c.ETMenu->width());
  EXPECT_NEAR(Tw(c.GetStarted->x()),
              Tw(c.ETRight->width()) - Tw(c.GetStarted->width()) - 180, layout::kTwipsPerPixel);
  EXPECT_EQ(c.vsLOG->width(), c.ETRight->width() - layout::Px(layout::kRightMargin));

  // The height left for the panels of a step is that of the tab widget less its tab strip.
  const int h = Tw(c.page[1]->controls().CPageTab->height()) - layout::kStepTabStripTwips;
  for (int panelIndex : {1, 4, 5, 61, 62, 7, 8}) {
    auto* panel = main.findChild<Panel*>(QStringLiteral("ETOption(%1)").arg(panelIndex));
    ASSERT_NE(panel, nullptr) << panelIndex;
    // Half of what is left over stands on each side: a panel 9000 wide in a width of 24000 starts
    // at 7500. The height follows the same rule with h.
    EXPECT_NEAR(Tw(panel->x()), (menuWidth - Tw(panel->width())) / 2, layout::kTwipsPerPixel)
        << "centred on the window's width: " << panelIndex;
    EXPECT_NEAR(Tw(panel->y()), (h - Tw(panel->height())) / 2, layout::kTwipsPerPixel)
        << panelIndex;
  }
  for (int page = 1; page <= kTaskPages; ++page) {
    const TaskPageControls& p = c.page[page]->controls();
    EXPECT_FALSE(c.page[page]->runStepManual()) << page;
    const int panelTop = Tw(p.ETPANEL->y());
    // The space below the panel may be 15 to 45 twips, and the space above it in the next check 30
    // to 60. bottom() is the last row inside the tab widget, so 1 is added to get the first row
    // below.
    EXPECT_NEAR(Tw(p.pbPage->height()) - panelTop - Tw(p.ETPANEL->height()), 30, 15) << page;
    EXPECT_NEAR(panelTop - Tw(p.CPageTab->geometry().bottom() + 1), 45, 15) << page;
    EXPECT_EQ(p.PBNext->x() + p.PBNext->width(),
              p.ETPANEL->width() - layout::Px(120)) << page;
  }
  auto* images = main.findChild<QTableWidget*>(QStringLiteral("vsDisc(6)"));
  // The image list takes what h leaves after 2250 twips, so 9000 would give 6750. Two pixels are
  // allowed here instead of one.
  EXPECT_NEAR(Tw(images->height()), h - 600 - 1650, 2 * layout::kTwipsPerPixel);
}

TEST_F(LayoutTest, AtTheDesignSizeNoCaptionIsCut) {
  // Copied before the window opens, because it looks for its pictures in the program folder first.
  copyResources();
  frmMain& main = openSized(943, 700);
  QStringList clipped;
  for (int page = 0; page <= kTaskPages; ++page) {
    main.doTask(100 + page);
    // The start page has no step tabs, so it is examined as it stands and the loop goes on; the
    // other pages are examined on each of their tabs.
    if (page == 0) {
      QTest::qWait(20);
      clipped << framework::testing::ClippedCaptions(main);
      continue;
    }
    clipped << framework::testing::ClippedCaptionsOnEveryTab(
        main, *main.controls().page[page]->controls().CPageTab);
  }
  // A caption may be reported from more than one tab, so repeats are dropped and the message names
  // each one once.
  clipped.removeDuplicates();
  EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
  main.doTask(100);
  QTest::qWait(20);
  screenshot(main, QStringLiteral("design_size_start_page.png"), QSize(943, 700));
}

TEST_F(LayoutTest, ScreenshotsOfTheStartPageAndATaskPage) {
  attachLoaders(1);
  copyResources();
  frmMain& main = open();
  activate();
  // Leaves a maximised or minimised state first, so that resize() gives the size screenshot() asks
  // for by default.
  main.showNormal();
  main.resize(1280, 800);
  QTest::qWait(50);
  main.doTask(100);
  QTest::qWait(20);
  screenshot(main, QStringLiteral("start_page.png"));
  main.doTask(101);
  main.controls().page[1]->controls().CPageTab->setCurrentIndex(1);
  QTest::qWait(20);
  screenshot(main, QStringLiteral("burn_data_options.png"));
  main.doTask(104);
  QTest::qWait(20);
  screenshot(main, QStringLiteral("copy_disc.png"));
  main.controls().page[4]->controls().CPageTab->setCurrentIndex(1);
  QTest::qWait(20);
  screenshot(main, QStringLiteral("copy_disc_run_step.png"));
  main.doTask(101);
  // The second picture put this page on step 1, so step 0 is chosen here explicitly.
  main.controls().page[1]->controls().CPageTab->setCurrentIndex(0);
  QTest::qWait(20);
  screenshot(main, QStringLiteral("burn_data_discs.png"));
}

}  // namespace
}  // namespace mainwindow::testing
