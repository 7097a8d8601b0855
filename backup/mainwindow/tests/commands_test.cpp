// The command entry and its enable rules, the loader commands of the drive strip and the scan
// that lists the loaders' burners by their device names.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

#include "backup/mainwindow/loader_strip.h"
#include "backup/mainwindow/project_list.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/status_lamp.h"
#include "loader/MBAPI3.h"

namespace backup::testing {
namespace {

bool enabled(mainwindow::MenuButton* button, int item) { return button->item(item)->isEnabled(); }

// Each case opens a fresh window, sets the counters in the state by hand and has the window work
// out its items again. No simulated loader is needed, because the rules look at the state and not
// at the hardware.
TEST_F(WindowTest, MenuItemsFollowLoadersTasksProjectsAndTheSearchText) {
  struct Case {
    const char* what;
    int loaders;
    bool taskBusy;
    bool projects;
    bool searchText;
  };
  const Case cases[] = {
      {"nothing", 0, false, false, false},
      {"loaders, no projects", 1, false, false, false},
      {"loaders and projects", 1, false, true, false},
      {"projects and a search text", 0, false, true, true},
      {"a task runs", 2, true, true, true},
  };
  for (const Case& c : cases) {
    // The list is on disk before the window opens, so that the window starts with the project.
    if (c.projects) WriteProjectList({ProjectRow("Mail")});
    frmMain& main = open();
    const MainControls& w = main.controls();
    // The search text goes in as a user would give it: the prompt's queued answer serves the
    // command that follows.
    if (c.searchText) {
      prompt.texts.push_back(QStringLiteral("Mail"));
      main.doTask(203);
    }
    state.gLoaderCount = c.loaders;
    state.gTaskBusy = c.taskBusy;
    main.doSetcmdItems(99);
    // Both conditions count: in the last case two loaders are present, yet the running task makes
    // this false.
    const bool loaderIdle = c.loaders > 0 && !c.taskBusy;
    // The loop relies on the item numbers from kRemoveDisc to kLoadDisc being consecutive, with
    // kReset outside them.
    for (int item = kRemoveDisc; item <= kLoadDisc; ++item)
      EXPECT_EQ(enabled(w.cmdCommand, item), loaderIdle) << c.what << " command " << item;
    EXPECT_EQ(enabled(w.cmdSettings, 2), loaderIdle) << c.what << " adjust loader";
    // Reset and the drive list depend on the task alone, so a scan for loaders can be started when
    // none has been found.
    EXPECT_EQ(enabled(w.cmdCommand, kReset), !c.taskBusy) << c.what;
    EXPECT_EQ(w.DCombo->isEnabled(), !c.taskBusy) << c.what;
    for (QToolButton* button : {w.pbEdit, w.pbDelete, w.pbBackup})
      EXPECT_EQ(button->isEnabled(), c.projects) << c.what << " " << button->objectName().toStdString();
    EXPECT_EQ(enabled(w.cmdFile, 2), c.projects) << c.what << " save as";
    for (int item : {1, 2, 3}) EXPECT_EQ(enabled(w.cmdEdit, item), c.projects) << c.what;
    EXPECT_EQ(enabled(w.cmdEdit, 4), c.projects && c.searchText) << c.what << " find next";
    EXPECT_EQ(enabled(w.cmdTask, 1), c.projects) << c.what << " backup";
    for (QToolButton* button : {w.pbNew, w.pbRestore, w.pbRecord, w.pbExit})
      EXPECT_TRUE(button->isEnabled()) << c.what;
    EXPECT_TRUE(enabled(w.cmdFile, 1) && enabled(w.cmdTask, 2) && enabled(w.cmdSettings, 1) &&
                enabled(w.cmdSettings, 3) && enabled(w.cmdHelp, 4))
        << c.what;
    // The flag, the window and the project file go, so that no case inherits anything from the one
    // before it.
    state.gTaskBusy = false;
    window.reset();
    QFile::remove(ProgramFile(QStringLiteral("BackupProject.mbf")));
  }
}

// Exit is sent twice, first with the busy flag set and at the end without it. The second one
// closes the window, which shows that the flag alone held back the first.
TEST_F(WindowTest, CommandsAreDroppedWhileBusyAndHelpLinksAreOpened) {
  frmMain& main = open();
  main.show();
  state.gCommandBusy = true;
  main.doTask(199);
  EXPECT_TRUE(main.isVisible()) << "Exit during a scan does nothing";
  main.doTask(502);
  EXPECT_TRUE(openedLinks.empty());
  state.gCommandBusy = false;

  main.doTask(501);  // Help, Contents: nothing
  main.doTask(502);
  main.doTask(503);
  main.doTask(504);
  main.doTask(401);
  // The five commands leave two links, one about box and one options dialog; the size is asserted
  // first because the next lines index the list.
  ASSERT_EQ(openedLinks.size(), 2u);
  EXPECT_EQ(openedLinks[0].scheme(), QStringLiteral("https"));
  EXPECT_EQ(openedLinks[1].scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(windows.aboutBoxes, 1);
  EXPECT_EQ(windows.optionDialogs, 1);
  EXPECT_TRUE(prompt.asked.empty());
  main.doTask(199);
  EXPECT_FALSE(main.isVisible());
}

// The first entry is another maker's plain drive and is current once the list is set, so the items
// are checked hidden first and shown after the switch to the second entry.
TEST_F(WindowTest, OnlyALoaderDriveShowsRemoveLoadAndReset) {
  frmMain& main = open();
  const MainControls& w = main.controls();
  // The separator is taken by its place, second in the menu, and has to vanish together with the
  // loader items.
  const QAction* separator = w.cmdCommand->menu()->actions().at(1);
  ASSERT_TRUE(separator->isSeparator());
  main.setDriveList({QStringLiteral("E: OTHERVEN DVD-ROM DRIVE 1.00"),
                     QStringLiteral("F: MIRABANT DVDRW K47B3R KU44")});
  for (int item : {kRemoveDisc, kLoadDisc, kReset})
    EXPECT_FALSE(w.cmdCommand->item(item)->isVisible()) << item;
  EXPECT_FALSE(separator->isVisible());
  EXPECT_TRUE(w.cmdCommand->item(kCloseTray)->isVisible());
  EXPECT_TRUE(w.cmdCommand->item(kEject)->isVisible());
  w.DCombo->setCurrentIndex(1);
  for (int item : {kRemoveDisc, kLoadDisc, kReset})
    EXPECT_TRUE(w.cmdCommand->item(item)->isVisible()) << item;
  EXPECT_TRUE(separator->isVisible());
}

// Two loaders are attached, but the device names hold only the burner on E:, the second loader's.
// The entry at list position 0 must therefore lead to loader 2, which the drive letter decides.
TEST_F(WindowTest, AScanThatListsOneOfTwoBurnersResetsBothArmsAndItsEntryReachesItsLoader) {
  attachLoaders(2, 0);
  // Set before the window is activated, because the activation runs the scan that asks for the
  // names.
  services.deviceNames = [] {
    return QStringList{QStringLiteral("0:1:0,E: MIRABANT DVDRW K47B3R KU44")};
  };
  frmMain& main = open();
  activate();
  EXPECT_EQ(state.gLoaderCount, 2);
  ASSERT_EQ(main.controls().DCombo->count(), 1);
  EXPECT_EQ(main.controls().DCombo->currentText(), QStringLiteral("E: MIRABANT DVDRW K47B3R KU44"));
  EXPECT_EQ(main.lamp().shownBall(), 2) << "yellow all the same";
  // Frames received by both simulated loaders show that the arm reset does not depend on a burner
  // being listed.
  for (std::size_t loader = 0; loader < 2; ++loader)
    EXPECT_FALSE(system->loader(loader).receivedFrames().empty()) << "arm " << loader;
  // The window numbers loaders from 1 and the simulation from 0, so loader 2 here is loader(1)
  // below.
  EXPECT_EQ(main.doGetLoaderIndex(), 2);

  // The frame count is kept so that a command sent to the wrong loader shows even if it leaves
  // that loader's door closed.
  const auto before0 = system->loader(0).receivedFrames().size();
  main.doTask(903);  // Command, Eject: on the entry's loader, the second
  EXPECT_TRUE(system->loader(1).doorOpen());
  EXPECT_FALSE(system->loader(0).doorOpen());
  EXPECT_EQ(system->loader(0).receivedFrames().size(), before0);
  main.doTask(902);
  EXPECT_FALSE(system->loader(1).doorOpen());
}

TEST_F(WindowTest, ScanResultsShowInTheListAndTheLamp) {
  struct Case {
    const char* what;
    sim::SystemSpec spec;
    QString entry;
    int ball;
  };
  // One real loader plus a port that answers like a second one: the ports outnumber the burners,
  // so no pairing can be made and the scan must report an error.
  sim::SystemSpec mispaired = sim::loadersWithDiscs(1, 0);
  sim::ExtraPortSpec port;
  port.answersLikeLoader = true;
  mispaired.extraPorts.push_back(port);
  const Case cases[] = {
      {"no loader", sim::SystemSpec{}, QStringLiteral("Nil"), 0},
      {"drives and ports do not pair", mispaired, QStringLiteral("Error"), 3},
  };
  for (const Case& c : cases) {
    // The new simulation and its root are in place before the window opens, so the window meets
    // this case's hardware from the start.
    system = std::make_unique<sim::SimulatedSystem>(c.spec);
    ::setenv("MIRABANT_SYSROOT", system->root().c_str(), 1);
    frmMain& main = open();
    main.doTask(905);  // Command, Reset
    EXPECT_EQ(main.controls().DCombo->currentText(), c.entry) << c.what;
    EXPECT_EQ(main.lamp().shownBall(), c.ball) << c.what;
    EXPECT_FALSE(main.controls().cmdCommand->item(kEject)->isEnabled()) << c.what;
    // The window goes before the next round replaces the simulated system it works on.
    window.reset();
  }
}

}  // namespace
}  // namespace backup::testing

namespace backup::testing {
namespace {

// MakeEngineDriveList is called directly with the loader count, the device names and the main
// window's entry. The expected value holds the entries, the preselected position and the lamp's
// ball.
TEST_F(WindowTest, AnEngineWindowListsTheBurnersAndPreselectsTheMainWindowsOne) {
  attachLoaders(2, 0);  // loaders on D: and E:
  // This call has to come first: the cases look up burners in the library's table, and no main
  // window has scanned here to fill it.
  ASSERT_EQ(mbDeviceCount(), 2);  // the loader library's table, as the main window's scan left it
  const QStringList names{QStringLiteral("0:1:0,D: MIRABANT DVDRW K47B3R KU44"),
                          QStringLiteral("0:2:0,E: MIRABANT DVDRW K47B3R KU44")};
  struct Case {
    const char* what;
    std::int32_t count;
    QStringList deviceNames;
    QString mainEntry;
    EngineDriveList expected;
  };
  // A count of -1 or 0 gives a single word in place of burners, although names are passed. With
  // burners, the part up to the comma is cut off, and a main entry that is not found falls back to
  // position 0. In the last case E: is at position 0 although it belongs to the second loader.
  const Case cases[] = {
      {"unpaired", -1, names, {}, {{"Error"}, 0, 3}},
      {"no loader", 0, names, {}, {{"Nil"}, 0, 0}},
      {"the second preselected", 2, names, "E: MIRABANT DVDRW K47B3R KU44",
       {{"D: MIRABANT DVDRW K47B3R KU44", "E: MIRABANT DVDRW K47B3R KU44"}, 1, 2}},
      {"an unknown main entry", 2, names, "Scan...",
       {{"D: MIRABANT DVDRW K47B3R KU44", "E: MIRABANT DVDRW K47B3R KU44"}, 0, 2}},
      {"the first burner unknown to the library", 2, {names[1]}, "E: MIRABANT DVDRW K47B3R KU44",
       {{"E: MIRABANT DVDRW K47B3R KU44"}, 0, 2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeEngineDriveList(c.count, c.deviceNames, c.mainEntry), c.expected) << c.what;
}

}  // namespace
}  // namespace backup::testing
