// The routines of general use, without a main window: lamp, option settings, links, menu
// rules, tab switching, menu buttons, the task pane's commands, the geometry rules and the
// fitting of a grid's columns.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "framework/shell/grid.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/links.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/menu_rules.h"
#include "framework/shell/option_settings.h"
#include "framework/shell/start_page_controls.h"
#include "framework/shell/status_lamp.h"
#include "framework/shell/task_tabs.h"
#include "framework/file_helpers.h"
#include "framework/tests/app_state_fixture.h"
#include "framework/settings.h"

namespace mainwindow {
namespace {

// ---- status lamp ------------------------------------------------------------------------------

class StatusLampTest : public ::testing::Test {
 protected:
  // The ball is declared before the lamp because the lamp is built on a reference to it, and so it
  // is also destroyed after the lamp.
  QLabel ball;
  StatusLamp lamp{ball};
};

TEST_F(StatusLampTest, SteadyCodesShowTheirBallAndStopBlinking) {
  for (int code = 0; code <= 3; ++code) {
    // Blinking is started anew before each code, so every pass also shows that a steady code ends
    // a blink in progress.
    lamp.doSetLight(12);
    lamp.doSetLight(code);
    EXPECT_EQ(lamp.shownBall(), code);
    EXPECT_FALSE(lamp.blinking()) << code;
  }
}

TEST_F(StatusLampTest, BlinkingShowsTheColourForASecondThenYellowForAFifth) {
  // Code 12 blinks between ball 3 for 1000 ms and ball 2 for 200 ms. Calling tick() by hand ends a
  // phase at once, so the test needs no waiting.
  lamp.doSetLight(12);
  EXPECT_EQ(lamp.shownBall(), 3);
  EXPECT_TRUE(lamp.blinking());
  EXPECT_EQ(lamp.phaseMs(), 1000);
  lamp.tick();
  EXPECT_EQ(lamp.shownBall(), 2) << "yellow after the colour phase";
  EXPECT_EQ(lamp.phaseMs(), 200);
  lamp.tick();
  EXPECT_EQ(lamp.shownBall(), 3) << "the colour again after the yellow phase";
  EXPECT_EQ(lamp.phaseMs(), 1000);
  EXPECT_TRUE(lamp.blinking());

  // Changing from one blinking code to another must begin a fresh colour phase. The two ticks
  // after it make one whole cycle, 1 to 2 and back to 1.
  lamp.doSetLight(11);
  EXPECT_EQ(lamp.shownBall(), 1) << "green blinks from its colour";
  EXPECT_EQ(lamp.phaseMs(), 1000);
  lamp.tick();
  lamp.tick();
  EXPECT_EQ(lamp.shownBall(), 1) << "and returns to it";
}

TEST_F(StatusLampTest, AnOtherCodeStopsTheBlinkingAndKeepsTheBall) {
  lamp.doSetLight(12);
  // Code 5 has no ball of its own, so ball 3 from the blink's colour phase stays. Code 2 further
  // down is the contrast: it stops the blinking too, but sets its own ball.
  lamp.doSetLight(5);
  EXPECT_FALSE(lamp.blinking());
  EXPECT_EQ(lamp.shownBall(), 3);
  lamp.doSetLight(12);
  lamp.doSetLight(2);
  EXPECT_FALSE(lamp.blinking());
  EXPECT_EQ(lamp.shownBall(), 2);
}

// ---- option settings --------------------------------------------------------------------------

class OptionSettingsTest : public ::testing::Test {
 protected:
  QString file(const QString& name) const { return dir.filePath(name); }
  void store(const QByteArray& text) {
    // Opening for writing only truncates the file, so each call replaces all the settings and no
    // earlier case leaks into the next.
    QFile options(optionsFile);
    ASSERT_TRUE(options.open(QIODevice::WriteOnly));
    options.write(text);
  }
  // The order matters: the initialiser of optionsFile calls file(), which reads dir, so dir must
  // be constructed first.
  QTemporaryDir dir;
  QString optionsFile = file(QStringLiteral("Options.mbf"));
};

TEST_F(OptionSettingsTest, AFlagIsOnOnlyWhenItsValueBeginsWithTheDigitOne) {
  struct Case {
    const char* stored;
    bool fallback;
    bool on;
  };
  // Only the first character decides: "10" is on, while "01" and "-1" are off even with a fallback
  // of true. An empty value counts as not stored, so the two empty cases return their fallbacks.
  const Case cases[] = {{"1", false, true},   {"10", false, true}, {"01", true, false},
                        {"yes", true, false}, {"0", true, false},
                        {"", true, true},     {"", false, false},  {"-1", true, false}};
  for (const Case& c : cases) {
    store(QByteArray("[Task]\r\nPlaySound=") + c.stored + "\r\n");
    EXPECT_EQ(ReadFlag(QStringLiteral("Task"), QStringLiteral("PlaySound"), c.fallback, optionsFile),
              c.on)
        << '"' << c.stored << '"';
  }
  // The last store() wrote only PlaySound, so this key is absent and the fallback comes back.
  EXPECT_TRUE(ReadFlag(QStringLiteral("Task"), QStringLiteral("Missing"), true, optionsFile));
}

TEST_F(OptionSettingsTest, AStoredTemporaryFolderThatExistsGetsItsFinalSeparator) {
  const QString work = file(QStringLiteral("Work"));
  QDir().mkpath(work);
  // The path is stored without a final separator, and the folder was made first because a missing
  // one takes another path, shown in the next test.
  store(("[Folder]\r\nTEMP=" + work + "\r\n").toUtf8());
  EXPECT_EQ(LoadTempFolder(optionsFile, file(QStringLiteral("program"))), work + QLatin1Char('/'));
}

TEST_F(OptionSettingsTest, ADeletedTemporaryFolderGivesTheSystemFolder) {
  store(("[Folder]\r\nTEMP=" + file(QStringLiteral("gone")) + "/\r\n").toUtf8());
  // The program folder is passed as well, yet the expected result is the system's folder for
  // temporary files.
  EXPECT_EQ(LoadTempFolder(optionsFile, file(QStringLiteral("program"))),
            framework::GetTempFolder());
}

TEST_F(OptionSettingsTest, AMissingFolderFallsBackToTheProgramFolder) {
  const QString program = file(QStringLiteral("program"));
  QDir().mkpath(program);
  // Neither the wanted folder nor program/TEMP exists yet, so the call has to create the latter;
  // the check below confirms that it is really on disk.
  EXPECT_EQ(framework::MakeTempFolder(file(QStringLiteral("gone")), program),
            program + QStringLiteral("/TEMP"));
  EXPECT_TRUE(framework::FolderExists(program + QStringLiteral("/TEMP")));

  // A regular file where TEMP would go: the folder cannot be made, for root either.
  const QString blocked = file(QStringLiteral("blocked"));
  QDir().mkpath(blocked);
  QFile plain(blocked + QStringLiteral("/TEMP"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // With TEMP blocked by a file, the last resort is the program folder itself, returned without a
  // TEMP part.
  EXPECT_EQ(framework::MakeTempFolder(file(QStringLiteral("gone")), blocked), blocked);
}

TEST_F(OptionSettingsTest, SavedOptionsReadBackTheSame) {
  framework::testing::DataDiscAppState state;
  state.gOptionsFile = optionsFile;
  // The flags are a mix of true and false, so a reader that gave one answer for all of them would
  // fail.
  state.gPlaySound = false;
  state.gSeparateBadDisc = true;
  state.gFinalize = true;
  state.gAutoErase = false;
  state.gTempFolder = QStringLiteral("/var/tmp/");
  state.gLangIndex = 5;
  SaveOptions(state);
  // A second state object does the reading, so the values compared below must have travelled
  // through the file.
  framework::testing::DataDiscAppState read;
  read.gOptionsFile = optionsFile;
  LoadOptionFlags(read);
  EXPECT_FALSE(read.gPlaySound);
  EXPECT_TRUE(read.gSeparateBadDisc);
  EXPECT_TRUE(read.gFinalize);
  EXPECT_FALSE(read.gAutoErase);
  // The language and the folder are checked through reads of their own, since the call above is
  // only relied on for the flags.
  EXPECT_EQ(LoadLanguageIndex(optionsFile), 5);
  EXPECT_EQ(framework::ReadIniValue(QStringLiteral("Folder"), QStringLiteral("TEMP"), {},
                                    optionsFile),
            QStringLiteral("/var/tmp/"));
}

// ---- links ------------------------------------------------------------------------------------

TEST(Links, OnlyWebAndMailAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {{"https://www.mirabant.example/", true},
                        {"http://www.mirabant.example/support", true},
                        {"mailto:support@mirabant.example", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"/usr/bin/xterm", false},
                        {"ftp://www.mirabant.example/", false},
                        {"https://", false},
                        {"mailto:", false},
                        {"", false}};
  for (const Case& c : cases) {
    std::vector<QUrl> opened;
    // The opener only records the address and always reports success, so a false result must come
    // from OpenLink itself. The count below shows that a refused address never reaches the opener.
    const bool result = OpenLink(QString::fromLatin1(c.address), [&opened](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    EXPECT_EQ(result, c.opened) << c.address;
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.address;
  }
  EXPECT_EQ(MailLink(QStringLiteral("a@b.example")), QStringLiteral("mailto:a@b.example"));
}

// ---- menus and tabs ---------------------------------------------------------------------------

TEST(MenuButtonTest, ItemsAreFoundByIdAndOnlyEnabledVisibleOnesRun) {
  MenuButton button(QStringLiteral("&Command"));
  button.addItem(1, QStringLiteral("Re&move Disc"));
  button.addSeparator();
  // Item 5 is visible but disabled, and item 7 is hidden, so each fails a different half of the
  // condition for a click.
  button.addItem(5, QStringLiteral("&Reset"), true, false);
  button.addItem(7, QStringLiteral("Hidden"), false);
  // The list includes disabled and hidden items, but the separator has no number and does not
  // appear.
  EXPECT_EQ(button.itemIds(), (QList<int>{1, 5, 7}));
  EXPECT_EQ(button.item(3), nullptr);
  QSignalSpy clicks(&button, &MenuButton::itemClicked);
  // The two items that must not run are clicked first; a single signal carrying 1 then proves that
  // both were ignored.
  button.clickItem(5);
  button.clickItem(7);
  button.clickItem(1);
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 1);
}

// The columns of `image` that hold anything besides the background (the top left pixel), less a
// frame of `margin` pixels.
QList<int> inkColumns(const QImage& image, int margin) {
  const QRgb background = image.pixel(margin, margin);
  QList<int> columns;
  for (int x = margin; x < image.width() - margin; ++x)
    for (int y = margin; y < image.height() - margin; ++y)
      if (image.pixel(x, y) != background) {
        columns << x;
        // One differing pixel is enough, so a column is entered once. The columns come out in
        // ascending order, which the gap and centre checks of the next test depend on.
        break;
      }
  return columns;
}

TEST(MenuButtonTest, TheArrowStandsBesideTheCaptionInTheMiddle) {
  for (int width : {80, 150, 240}) {
    MenuButton button(QStringLiteral("&Event"));
    button.addItem(1, QStringLiteral("&Print"));
    button.resize(width, 24);
    const QImage image = button.grab().toImage();
    const QList<int> ink = inkColumns(image, 3);
    ASSERT_FALSE(ink.isEmpty()) << width;
    int widestGap = 0;
    // Neighbouring ink columns differ by 1, so the largest difference is the widest blank stretch.
    // The limit of 10 leaves room for the spaces between letters and before the arrow, but not for
    // an arrow pushed to the button's edge.
    for (qsizetype k = 1; k < ink.size(); ++k) widestGap = std::max(widestGap, ink[k] - ink[k - 1]);
    EXPECT_LE(widestGap, 10) << "caption and arrow apart at width " << width;
    // The sum of the first and last column is twice the centre: ink from 50 to 100 on a button 150
    // wide gives 150. A tolerance of 6 therefore allows the centre to be 3 pixels off.
    EXPECT_NEAR(ink.front() + ink.back(), width, 6) << "centred at width " << width;
  }
}

// The facts are the input, and the flags after them are the enabled states expected of the
// controls.
struct MenuRulesCase {
  const char* name;
  MenuFacts facts;
  bool buttons, startPage, loaderItems, reset, language, recent, log;
};

TEST(MenuRules, EachControlFollowsItsRule) {
  // A failed scan counts as -1 loaders and disables the loader items just as 0 does, while Reset
  // needs only an idle window and stays enabled. In the running case the recent rows keep their
  // item enabled, since that rule does not look at the busy flag.
  const MenuRulesCase cases[] = {
      {"idle start page, no loader", {false, 0, 0, false, false}, true, false, false, true, true,
       false, false},
      {"idle task page, loaders, rows", {false, 2, 4, true, true}, true, true, true, true, false,
       true, true},
      {"task running", {true, 1, 1, true, false}, false, true, false, false, false, true, false},
      {"failed scan", {false, -1, 0, false, true}, true, false, false, true, true, false, true},
  };
  for (const MenuRulesCase& c : cases) {
    MenuButton task(QStringLiteral("t")), project(QStringLiteral("p")), settings(QStringLiteral("s")),
        help(QStringLiteral("h")), command(QStringLiteral("c")), recent(QStringLiteral("r")),
        log(QStringLiteral("l"));
    QWidget drives;
    task.addItem(0, QStringLiteral("Start Page"));
    settings.addItem(2, QStringLiteral("Adjust"));
    settings.addItem(3, QStringLiteral("Language"));
    for (int id = 1; id <= 5; ++id) command.addItem(id, QString::number(id));
    recent.addItem(1, QStringLiteral("Open"));
    recent.addItem(2, QStringLiteral("Clear"));
    log.addItem(3, QStringLiteral("Clear"));
    CommandTable table;
    const auto none = [] {};
    // A command number is the menu's base plus the item's id, so item 2 of the settings menu with
    // base 200 is looked up as 202.
    table.add(100, MenuRule::NotOnStartPage, none);  // task item 0: Start Page
    table.add(202, MenuRule::LoaderIdle, none);      // Adjust Loader
    table.add(203, MenuRule::OnStartPage, none);     // Language
    for (int id = 1; id <= 4; ++id) table.add(900 + id, MenuRule::LoaderIdle, none);
    table.add(905, MenuRule::Idle, none);  // Reset
    for (int id : {1, 2}) table.add(1100 + id, MenuRule::RecentRows, none);
    table.add(1203, MenuRule::LogRows, none);
    // The second list ties each menu to its base; the third names the controls that are disabled
    // as a whole during a task.
    ApplyMenuRules(table,
                   {{&task, 100}, {&project, 100}, {&settings, 200}, {&help, 300},
                    {&command, 900}, {&recent, 1100}, {&log, 1200}},
                   {&task, &project, &settings, &help, &drives}, c.facts);
    EXPECT_EQ(task.isEnabled(), c.buttons) << c.name;
    EXPECT_EQ(help.isEnabled(), c.buttons) << c.name;
    EXPECT_EQ(drives.isEnabled(), c.buttons) << c.name;
    // These three buttons are absent from the list of controls to disable, so they can still be
    // opened while a task runs, even when their items are disabled.
    EXPECT_TRUE(command.isEnabled() && recent.isEnabled() && log.isEnabled()) << c.name;
    EXPECT_EQ(task.item(0)->isEnabled(), c.startPage) << c.name;
    EXPECT_EQ(command.item(3)->isEnabled(), c.loaderItems) << c.name;
    EXPECT_EQ(settings.item(2)->isEnabled(), c.loaderItems) << c.name;
    EXPECT_EQ(command.item(5)->isEnabled(), c.reset) << c.name;
    EXPECT_EQ(settings.item(3)->isEnabled(), c.language) << c.name;
    EXPECT_EQ(recent.item(2)->isEnabled(), c.recent) << c.name;
    EXPECT_EQ(log.item(3)->isEnabled(), c.log) << c.name;
  }
}

TEST(TaskTabs, TheStartPageAlwaysResetsTheTabsAndAShownPageIsLeftAlone) {
  QTabWidget tabs;
  for (int tab = 0; tab < 9; ++tab) tabs.addTab(new QWidget, QString::number(tab));
  ShowTaskPage(tabs, 4, true);
  EXPECT_EQ(tabs.currentIndex(), 4);
  EXPECT_FALSE(tabs.isTabVisible(1));
  ShowTaskPage(tabs, 0, false);
  EXPECT_TRUE(tabs.isTabVisible(4)) << "without hiding the task tab stays";
  // The first call hid every task tab except 4, so tab 6 has to be made visible again before it
  // can be the current one.
  tabs.setTabVisible(6, true);
  tabs.setCurrentIndex(6);
  // Page 6 is current and is not the start page, so the request to hide the others has no effect
  // and tab 4 survives.
  ShowTaskPage(tabs, 6, true);
  EXPECT_TRUE(tabs.isTabVisible(4)) << "the page shown already: tabs untouched";
  ShowTaskPage(tabs, 0, true);
  for (int tab = 1; tab < 9; ++tab) EXPECT_FALSE(tabs.isTabVisible(tab)) << tab;
  EXPECT_TRUE(tabs.isTabVisible(0));
}

// ---- start page's task pane -----------------------------------------------------------------

TEST(StartPaneCommandTest, TaskItemsOpenTheirPageAndMoreOpensTheOptions) {
  // A task key gives 100 plus its two-digit number, so TASK08 gives 108. TASK00 gives 0 rather
  // than 100, as do keys with a missing or unreadable number.
  const std::pair<const char*, int> cases[] = {
      {"TASK01", 101}, {"TASK08", 108}, {"MORE", 201},  {"OPTIONS", 0},
      {"TASK", 0},     {"TASKxx", 0},   {"TASK00", 0}, {"", 0}};
  for (const auto& [key, command] : cases) EXPECT_EQ(StartPaneCommand(key), command) << key;
}

// ---- geometry rules ---------------------------------------------------------------------------

TEST(LayoutRules, ButtonPanelKeepsTheProgressBarAtLeastAThousandTwips) {
  // In numbers: Next at 17885, Back at 15705 and a bar 15735 wide. At a width of 4000 the same sum
  // would be -265, so the minimum of 1000 applies.
  const layout::ButtonPlaces wide = layout::ArrangeButtons(20000, 1995, 1995);
  EXPECT_EQ(wide.nextLeft, 20000 - 1995 - 120);
  EXPECT_EQ(wide.stopLeft, wide.nextLeft);
  EXPECT_EQ(wide.backLeft, 20000 - 1995 - 2300);
  EXPECT_EQ(wide.progressWidth, 20000 - 2150 - 1995 - 120);
  EXPECT_EQ(layout::ArrangeButtons(4000, 1995, 1995).progressWidth, 1000);
}

TEST(LayoutRules, GetStartedNeverMovesLeftOfFiveThousandTwips) {
  // The first case gives 8565. The second would come to 2565, so the limit of 5000 takes over.
  EXPECT_EQ(layout::GetStartedLeft(12000, 3255), 12000 - 3255 - 180);
  EXPECT_EQ(layout::GetStartedLeft(6000, 3255), 5000);
}

TEST(LayoutRules, TheImageProjectStepGrowsOnlyAboveItsDesignHeight) {
  // One twip more height adds 1 to the panel but 11 to the list, because the list is 1660 below
  // the panel at the design height and 1650 below it above that height.
  EXPECT_EQ(layout::ImageProjectStep(5535).panel, 4935);
  EXPECT_EQ(layout::ImageProjectStep(5535).list, 3275);
  EXPECT_EQ(layout::ImageProjectStep(5536).panel, 4936);
  EXPECT_EQ(layout::ImageProjectStep(5536).list, 3286);
}

TEST(LayoutRules, PanelsAreCentredWithOffsetsRoundedDown) {
  // Half of 6000 - 4935 is 532.5 and becomes 532. Negative halves show the direction: 11000 -
  // 11055 gives -27.5, which must become -28, where plain integer division would give -27.
  EXPECT_EQ(layout::CentredPanel(12001, 6000, {11055, 4935}), QPoint(473, 532));
  EXPECT_EQ(layout::CentredPanel(11000, 4000, {11055, 4935}), QPoint(-28, -468));
  EXPECT_EQ(layout::Px(-1), -1);
  EXPECT_EQ(layout::PxAtLeast(5200), 347);
}

// ---- grids -------------------------------------------------------------------------------------

TEST(FittedGridTest, AColumnMakesRoomForItsTitleWhenTheTitleOrTheTitleFontChanges) {
  QWidget parent;
  const QList<GridColumn> columns = {{QStringLiteral("A"), Qt::AlignLeft, 3},
                                     {QStringLiteral("B")}};
  QTableWidget* grid = MakeGrid({QStringLiteral("vsFitted"), columns}, &parent);
  FitColumnsToWidth(*grid);
  // The header's font is asked for at each call, so the same lambda measures with the larger font
  // once the title row has changed.
  const auto titleText = [grid](int column) {
    return grid->horizontalHeader()->fontMetrics().horizontalAdvance(ColumnTitle(*grid, column));
  };
  const QString longer = QStringLiteral("A title much longer than its column");
  // The columns are not fitted again by the test, so setting the title must itself widen the
  // column.
  SetColumnTitle(*grid, 0, longer);
  const int titled = grid->columnWidth(0);
  EXPECT_GE(titled, titleText(0));
  SetTitleRow(*grid, 600, 24.0);
  const int larger = grid->columnWidth(0);
  EXPECT_GT(larger, titled) << "a larger font needs more room";
  EXPECT_GE(larger, titleText(0));
  // The font stays large here, so the column can only shrink because of the shorter title; this
  // shows that the width is worked out anew and does not merely grow.
  SetColumnTitle(*grid, 0, QStringLiteral("A"));
  EXPECT_LT(grid->columnWidth(0), larger) << "a shorter title gives its room back";
}

}  // namespace
}  // namespace mainwindow
