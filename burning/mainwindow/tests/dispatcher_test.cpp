// Command numbers, menu states, loader commands and links of the main window.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/shell/menu_button.h"
#include "framework/shell/task_pane.h"
#include "burning/mainwindow/tests/window_fixture.h"
#include "framework/windows/windows_profile.h"

namespace mainwindow::testing {
namespace {

// Drives the main window by command number and checks what follows: the current tab, the state of
// menu items, the dialogs counted by `windows`, or the frames a loader receives. A test opens the
// window through the fixture, may change the shared `state` directly, and then sends a command or
// calls doSetcmdItems so that the items are worked out again. The scripted `prompt` gives its
// answers in order and records what was asked. The last tests attach one simulated loader before
// the window opens and compare the frames that arrived after a remembered mark.
bool enabled(const MenuButton* button, int id) { return button->item(id)->isEnabled(); }

TEST_F(WindowTest, CommandNumbersSelectTheirPagesAndHideTheOthers) {
  frmMain& main = open();
  QTabWidget& tabs = *main.controls().CTAB;
  // Command 100 + page leads to the tab with the same number, so 104 must select tab 4. The inner
  // loop starts at 1 because tab 0 is the start page, which command 100 reaches.
  for (int page = 1; page <= kTaskPages; ++page) {
    main.doTask(100 + page);
    EXPECT_EQ(tabs.currentIndex(), page);
    for (int tab = 1; tab < tabs.count(); ++tab)
      EXPECT_EQ(tabs.isTabVisible(tab), tab == page) << "command " << 100 + page << " tab " << tab;
  }
  main.doTask(100);
  EXPECT_EQ(tabs.currentIndex(), 0);
  for (int tab = 1; tab < tabs.count(); ++tab) EXPECT_FALSE(tabs.isTabVisible(tab));

  // Numbers without a page or action must leave the window as it is, so the start page chosen by
  // command 100 above is still current afterwards.
  for (int unknown : {109, 120, 300}) main.doTask(unknown);
  EXPECT_EQ(tabs.currentIndex(), 0);
}

TEST_F(WindowTest, TheTaskPaneAndMenuItemsGiveTheirCommands) {
  frmMain& main = open();
  const MainControls& c = main.controls();
  // List equality compares entry by entry, so this fixes the order of the pane as well as its
  // keys.
  EXPECT_EQ(c.EXBar->itemKeys(),
            (QStringList{"TASK01", "TASK04", "TASK05", "TASK06", "TASK07", "TASK08", "OPTIONS",
                         "MORE"}));
  c.EXBar->item(QStringLiteral("TASK05"))->click();
  EXPECT_EQ(c.CTAB->currentIndex(), 5);
  c.EXBar->item(QStringLiteral("MORE"))->click();
  EXPECT_EQ(windows.optionDialogs, 1);
  c.cmdTask->clickItem(7);
  EXPECT_EQ(c.CTAB->currentIndex(), 7);
  c.cmdHelp->item(4)->trigger();
  EXPECT_EQ(windows.aboutBoxes, 1);
  EXPECT_FALSE(c.cmdTask->item(2)->isVisible()) << "no item leads to page 2";
  EXPECT_FALSE(c.cmdHelp->item(2)->isVisible());
}

TEST_F(WindowTest, CommandsAreDroppedWhileATaskOrALoaderCommandRuns) {
  frmMain& main = open();
  // Each flag is raised by itself and lowered again before the next pass, so either one alone has
  // to block commands.
  for (bool* busy : {&state.gTaskBusy, &state.gCommandBusy}) {
    *busy = true;
    main.doTask(104);
    main.doTask(201);
    // A click on the pane must be held back like a direct command; otherwise the pane would be a
    // way around the busy check.
    main.controls().EXBar->item(QStringLiteral("TASK01"))->click();
    *busy = false;
  }
  // One check after both passes is enough: a command that got through in either of them would have
  // moved the tab or counted a dialog, and nothing here puts those back.
  EXPECT_EQ(main.controls().CTAB->currentIndex(), 0);
  EXPECT_EQ(windows.optionDialogs, 0);
}

TEST_F(WindowTest, MenuStatesFollowTheEnableRules) {
  frmMain& main = open();
  const MainControls& c = main.controls();

  // No loader, idle, start page.
  main.doSetcmdItems(99);
  EXPECT_FALSE(enabled(c.cmdTask, 0)) << "Start Page only from a task page";
  EXPECT_TRUE(enabled(c.cmdSettings, 3)) << "Language on the start page";
  for (int id = 1; id <= 4; ++id) EXPECT_FALSE(enabled(c.cmdCommand, id)) << id;
  EXPECT_FALSE(enabled(c.cmdSettings, 2));
  EXPECT_TRUE(enabled(c.cmdCommand, 5)) << "Reset stays";
  EXPECT_FALSE(enabled(c.cmdPRJ, 1));
  EXPECT_FALSE(enabled(c.cmdLOG, 3));

  // Loaders, idle, a task page.
  state.gLoaderCount = 2;
  // doSetcmdItems is not called here. The change of page has to refresh the items itself, and it
  // must take up the new loader count while doing so.
  main.doTask(104);
  EXPECT_TRUE(enabled(c.cmdTask, 0));
  EXPECT_FALSE(enabled(c.cmdSettings, 3));
  for (int id = 1; id <= 4; ++id) EXPECT_TRUE(enabled(c.cmdCommand, id)) << id;
  EXPECT_TRUE(enabled(c.cmdSettings, 2));
  EXPECT_TRUE(c.DCombo->isEnabled());

  // A task runs.
  state.gTaskBusy = true;
  // The flag is a plain bool, so writing it tells the window nothing; this call makes it work out
  // the states from the new value.
  main.doSetcmdItems(99);
  for (QWidget* button : {static_cast<QWidget*>(c.cmdTask), static_cast<QWidget*>(c.cmdSettings),
                          static_cast<QWidget*>(c.cmdProject), static_cast<QWidget*>(c.cmdHelp)})
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  EXPECT_FALSE(c.DCombo->isEnabled());
  EXPECT_FALSE(enabled(c.cmdCommand, 5));
  EXPECT_FALSE(enabled(c.cmdCommand, 1));
  // These three menus can still be opened during a task; for cmdCommand it is the items inside,
  // such as 1 and 5 above, that are off.
  EXPECT_TRUE(c.cmdCommand->isEnabled() && c.cmdPRJ->isEnabled() && c.cmdLOG->isEnabled());
  state.gTaskBusy = false;
  state.gLoaderCount = -1;
  // The count is now negative. A rule that asked for a count other than zero would enable the item
  // here, so the rule has to ask for more than zero.
  main.doSetcmdItems(99);
  EXPECT_FALSE(enabled(c.cmdSettings, 2)) << "a failed scan counts as no loader";
}

TEST_F(WindowTest, RecentProjectsAndRecordItemsFollowTheirRows) {
  // The list is written before open() because its rows are expected as soon as the window is up.
  // The heading line is not counted, which leaves two projects.
  writeProgramFile(QStringLiteral("RecentPRJ.mbf"),
                   "MirabantList\t1\n3\t3\nProject name\tTask type\tFile path\n"
                   "a\tBurn Image\t/x/a.BIP\nb\tBurn Image\t/x/b.BIP\n");
  frmMain& main = open();
  const MainControls& c = main.controls();
  EXPECT_EQ(c.vsPRJ->rowCount(), 2);
  EXPECT_EQ(c.vsPRJ->currentRow(), 0) << "the first project row is current";
  EXPECT_TRUE(enabled(c.cmdPRJ, 1));
  EXPECT_TRUE(enabled(c.cmdPRJ, 2));
  EXPECT_FALSE(enabled(c.cmdLOG, 1));

  // The answers are used up in order: No goes to the first 1102 and Yes to the second, so the row
  // count goes from 2 to 2 and then to 0.
  prompt.messageAnswers = {framework::MessageAnswer::No, framework::MessageAnswer::Yes};
  main.doTask(1102);
  EXPECT_EQ(c.vsPRJ->rowCount(), 2) << "No keeps the list";
  main.doTask(1102);
  EXPECT_EQ(c.vsPRJ->rowCount(), 0);
  EXPECT_FALSE(enabled(c.cmdPRJ, 1));
  EXPECT_EQ(prompt.asked.back().title, QStringLiteral("Confirm"));
}

TEST_F(WindowTest, FileNameBoxesDropInvalidCharactersAndPressNewOnEnter) {
  open();
  for (int page : {1, 5}) {
    auto* name = control<QLineEdit>(QStringLiteral("FileName(%1)").arg(page));
    auto* add = control<QPushButton>(QStringLiteral("PBAdd(%1)").arg(page));
    // The spy is made anew for each page, so its count starts at zero and belongs to this page's
    // button alone.
    QSignalSpy presses(add, &QPushButton::clicked);
    // The ten characters between a and b are dropped, while the hyphen, the underscore and the
    // space are kept. Real key events are sent so that the box sees each character as it is typed.
    QTest::keyClicks(name, QStringLiteral("a./\\:*?\"<>|b-c_1 "));
    EXPECT_EQ(name->text(), QStringLiteral("ab-c_1 ")) << page;
    // Backspace also arrives as a key press, so a filter on typed characters has to let it
    // through. It removes the trailing space here.
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(name->text(), QStringLiteral("ab-c_1")) << page;
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(presses.size(), 1) << page;
  }
}

TEST_F(WindowTest, LinksOpenOnlyTheMakersAddresses) {
  frmMain& main = open();
  main.doTask(302);
  main.doTask(303);
  // ASSERT rather than EXPECT, because the next lines index the list and must not run when a link
  // is missing.
  ASSERT_EQ(openedLinks.size(), 2u);
  EXPECT_EQ(openedLinks[0], QUrl(framework::windows::pressmateWindows().webAddress));
  EXPECT_EQ(openedLinks[1], QUrl(QStringLiteral("mailto:") + frmMain::kSupportMail));
}

// ---- with a simulated loader ------------------------------------------------------------------

class LoaderCommandTest : public WindowTest {
 protected:
  // The loader is attached before the window opens. The frames it has received by the end of
  // activate() are counted, so that the tests see just the traffic of their own commands.
  frmMain& openScanned() {
    attachLoaders(1);
    frmMain& main = open();
    activate();
    sim::SimulatedLoader& loader = system->loader(0);
    framesBefore = loader.receivedFrames().size();
    return main;
  }
  // Returns the frames from the mark to the end. The mark does not move by itself: a second call
  // returns the same frames again plus later ones, and a test that wants a fresh start sets
  // framesBefore. The local copy makes both iterators belong to one container.
  std::vector<std::string> newFrames() {
    const auto frames = system->loader(0).receivedFrames();
    return {frames.begin() + static_cast<std::ptrdiff_t>(framesBefore), frames.end()};
  }
  std::size_t framesBefore = 0;
};

TEST_F(LoaderCommandTest, AdjustLoaderAsksFirstThenReleasesADiscAndResetsTheArm) {
  frmMain& main = openScanned();
  prompt.messageAnswers = {framework::MessageAnswer::Cancel};
  main.doTask(202);
  EXPECT_TRUE(newFrames().empty()) << "Cancel touches nothing";
  // The busy flag has to be down after a cancelled command too, because commands are dropped while
  // it is up and the second 202 below would do nothing.
  EXPECT_FALSE(state.gTaskBusy);

  prompt.asked.clear();
  prompt.messageAnswers = {framework::MessageAnswer::Ok, framework::MessageAnswer::Ok};
  main.doTask(202);
  // The order counts, and !ZRTLFB3 is expected twice. The last two characters of a frame are the
  // low byte, in hex, of the sum of the characters before them: for !ZRTDP that is
  // 21+5A+52+54+44+50 = 1B5, hence B5.
  EXPECT_EQ(newFrames(), (std::vector<std::string>{"!ZRTDPB5", "!ZRTLFB3", "!ZRTLRBF", "!ZRTPGB8",
                                                   "!ZRTPHB9", "!ZRTLFB3", "!ZRTLGB4"}));
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[0].text,
            QStringLiteral("Please make sure the disc input tank is empty before adjusting loader."));
  EXPECT_EQ(prompt.asked[0].title, QStringLiteral("Adjust Loader"));
  EXPECT_EQ(prompt.asked[1].text, QStringLiteral("Adjust loader done."));
  EXPECT_EQ(prompt.asked[1].title, QStringLiteral("Success"));
  EXPECT_FALSE(state.gTaskBusy);
}

TEST_F(LoaderCommandTest, AdjustLoaderReportsAPortItCannotOpenOrALoaderThatDoesNotConfirm) {
  frmMain& main = openScanned();
  system->loader(0).setFault(sim::Fault(sim::FaultKind::PortHeld));
  // The first Ok accepts the question about the input tank and the second closes the error
  // message, so two entries are expected in prompt.asked.
  prompt.messageAnswers = {framework::MessageAnswer::Ok, framework::MessageAnswer::Ok};
  main.doTask(202);
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[1].text, QStringLiteral("Mirabant command error."));
  EXPECT_EQ(prompt.asked[1].title, QStringLiteral("Error"));
  system->loader(0).setFault(sim::Fault(sim::FaultKind::None));
  EXPECT_TRUE(newFrames().empty()) << "a port held elsewhere gets no frame";

  // The release is sent but never confirmed: no "done" for a loader that did not answer.
  system->loader(0).setFault(sim::Fault(sim::FaultKind::Silent, "DP"));
  // Without this the two questions of the first half would still be in the list and the size below
  // would be 4. The fault just set names DP, the two letters after !ZRT in the first frame of the
  // sequence.
  prompt.asked.clear();
  prompt.messageAnswers = {framework::MessageAnswer::Ok, framework::MessageAnswer::Ok};
  main.doTask(202);
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[1].text, QStringLiteral("Mirabant command error."));
  EXPECT_FALSE(state.gTaskBusy);
}

TEST_F(LoaderCommandTest, LoaderCommandsAndLampsGoToTheChosenLoader) {
  frmMain& main = openScanned();
  main.doTask(903);  // eject: the arm takes the tray's disc to the tub
  EXPECT_FALSE(newFrames().empty());
  // Moves the mark past the frames of the eject, so that the comparison below holds the lamp
  // command alone.
  framesBefore = system->loader(0).receivedFrames().size();
  main.doLedGreenFlash();
  EXPECT_EQ(newFrames(), (std::vector<std::string>{"!ZRTLFB3", "!ZRTFGAE"}));
  // The lamp is read from the simulated loader, which shows that the frames had their effect and
  // were not merely sent.
  EXPECT_EQ(system->loader(0).lamp(), sim::Lamp::GreenFlashing);
  main.doLedRedOn();
  EXPECT_EQ(system->loader(0).lamp(), sim::Lamp::Red);
}

}  // namespace
}  // namespace mainwindow::testing
