// The controller window: scan, drive list and buttons, language texts, placement, the folding
// task pane, closing and the tray icon.
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "controller/command_pane.h"
#include "controller/tests/controller_fixture.h"
#include "framework/windows/twips.h"

namespace controller::testing {
namespace {

using framework::windows::Twips;
using sim::Command;

// Reads the entries in list order, so comparing the result with an expected list checks count,
// order and text at once.
QStringList entriesOf(const QComboBox& box) {
  QStringList entries;
  for (int i = 0; i < box.count(); ++i) entries << box.itemText(i);
  return entries;
}

/// A loader drive whose loader has no serial port: drives and ports do not pair up.
sim::SystemSpec unpairedSpec() {
  // One loader that has both a drive and a port, plus one drive more without a port. The counts
  // disagree, and a scan reports that as -1 loaders instead of serving the half that fits.
  sim::SystemSpec spec = sim::loadersWithDiscs(1, 1);
  spec.extraDrives.push_back({1, "MIRABANT", "DVDRW K47B3R", "KU44", true, 5});
  return spec;
}

// What a loader receives last in a scan with arm reset. GreenOn closes the sequence and occurs in
// it once, so counting GreenOn counts the resets.
const std::vector<Command> kResetSequence = {Command::LedOff, Command::RedOn,  Command::ArmDownP1,
                                             Command::ArmUp,  Command::LedOff, Command::GreenOn};

TEST_F(ControllerTest, ScanListsWhatItFoundAndEnablesTheLoaderButtons) {
  // The flag `buttons` is also the expected value of gLoaderFound. The unpaired case shows that a
  // count of -1 must not pass for a found loader, although it is not zero, and that the tip prints
  // the number as it is.
  const struct {
    const char* name;
    sim::SystemSpec spec;
    QStringList entries;
    bool buttons;
    const char* tip;
  } cases[] = {
      {"two loaders",
       sim::loadersWithDiscs(2, 1),
       {"D:", "E:"},
       true,
       "Mirabant - 2 drive(s) detected"},
      {"none", {}, {"Nil"}, false, "Mirabant - 0 drive(s) detected"},
      {"unpaired", unpairedSpec(), {"Error"}, false, "Mirabant - -1 drive(s) detected"},
  };
  // One window serves all the cases, so each scan has to replace what the one before left: "D:"
  // and "E:" must give way to "Nil", and the buttons switched on by the first case must go off
  // again.
  open();
  for (const auto& c : cases) {
    attach(c.spec);
    window->doGetMirabant(false);
    EXPECT_EQ(entriesOf(*controls().DCombo), c.entries) << c.name;
    EXPECT_EQ(controls().DCombo->currentIndex(), 0) << c.name;
    for (QPushButton* button :
         {controls().PBEject, controls().PBClose, controls().PBLoad, controls().PBRemove})
      EXPECT_EQ(button->isEnabled(), c.buttons) << c.name;
    // Reset stays on even when no loader was found, unlike the four buttons above.
    EXPECT_TRUE(controls().PBReset->isEnabled()) << c.name;
    EXPECT_EQ(state.gLoaderFound, c.buttons) << c.name;
    EXPECT_EQ(tray.lastTip(), QString::fromLatin1(c.tip)) << c.name;
    // The flag has to be down after a scan that found nothing usable as well. Left up, it would
    // make the next doGetMirabant() return at once.
    EXPECT_FALSE(state.gCommandBusy) << c.name;
  }
}

TEST_F(ControllerTest, ScanWithArmResetResetsEveryLoaderAndTouchesNoDisc) {
  attachLoaders(2, 2);
  open();
  window->doGetMirabant(true);
  for (std::size_t n = 0; n < 2; ++n) {
    std::vector<Command> commands = CommandsOf(loader(n));
    // Must stop the test when it fails: with fewer commands than the sequence has, the subtraction
    // below would point before the start of the vector.
    ASSERT_GE(commands.size(), kResetSequence.size()) << n;
    // Only the tail is compared, because the scan's own commands, such as Detect, come before the
    // reset.
    EXPECT_TRUE(std::equal(kResetSequence.begin(), kResetSequence.end(),
                           commands.end() - static_cast<long>(kResetSequence.size())))
        << "loader " << n;
    EXPECT_EQ(CountOf(commands, Command::LoadDisc), 0);
    EXPECT_EQ(loader(n).lamp(), sim::Lamp::Green);
    EXPECT_EQ(loader(n).tankCount(), 2u);
  }

  // A scan asked for while one runs returns at once.
  const auto before = CommandsOf(loader(0)).size();
  // Setting the flag by hand stands in for a running scan, so that no second one has to be timed
  // against it.
  state.gCommandBusy = true;
  window->doGetMirabant(true);
  state.gCommandBusy = false;
  EXPECT_EQ(CommandsOf(loader(0)).size(), before);
  // The refused scan leaves the list as it was: it returns before it clears or refills anything.
  EXPECT_EQ(entriesOf(*controls().DCombo), (QStringList{"D:", "E:"}));
}

TEST_F(ControllerTest, ButtonsActOnTheLoaderSelectedInTheDriveList) {
  attachLoaders(2, 2);
  open();
  window->doGetMirabant(false);
  const auto loaderOneBefore = CommandsOf(loader(0)).size();

  // List positions and loader(n) both count from 0, so position 1 is the second loader. Everything
  // below must reach that one alone.
  controls().DCombo->setCurrentIndex(1);
  controls().PBLoad->click();
  EXPECT_EQ(loader(1).trayDisc(), "disc-1");
  EXPECT_FALSE(loader(1).doorOpen());
  // Eject drops the disc into the tub and leaves the tray out, which gives the Close button below
  // something to do.
  controls().PBEject->click();
  EXPECT_EQ(loader(1).tubDiscs(), std::vector<std::string>{"disc-1"});
  controls().PBClose->click();
  EXPECT_FALSE(loader(1).doorOpen());
  EXPECT_EQ(CommandsOf(loader(0)).size(), loaderOneBefore) << "loader 1 stays still";

  // Pressed while another command or a scan runs: refused, nothing moves.
  const auto loaderTwoBefore = CommandsOf(loader(1)).size();
  state.gCommandBusy = true;
  controls().PBLoad->click();
  state.gCommandBusy = false;
  EXPECT_EQ(CommandsOf(loader(1)).size(), loaderTwoBefore);
}

TEST_F(ControllerTest, RemoveDiscClosesTheTrayOnlyWhenTheRemovalSucceeded) {
  // The removal lowers the arm with ArmDownP2, so a wrong reply to that one command makes it fail.
  // The tray must then stay out, since the disc has not been taken away.
  const struct {
    const char* name;
    sim::Fault fault;
    bool doorOpenAfter;
  } cases[] = {
      {"removed", sim::Fault(), false},
      {"arm refused",
       sim::Fault(sim::FaultKind::WrongReply, std::string(sim::codeOf(Command::ArmDownP2))), true},
  };
  for (const auto& c : cases) {
    attachLoaders(1, 2);
    open();
    window->doGetMirabant(false);
    controls().PBLoad->click();
    ASSERT_EQ(loader().trayDisc(), "disc-1") << c.name;
    // Set only after the disc is in the tray, so that loading it runs undisturbed; the first case
    // sets an empty fault.
    loader().setFault(c.fault);
    controls().PBRemove->click();
    EXPECT_EQ(loader().doorOpen(), c.doorOpenAfter) << c.name;
  }
}

TEST_F(ControllerTest, LanguageFileFollowsTheSettingsNumber) {
  const struct {
    // Number and file are checked apart, since an unknown number is kept while its file falls back
    // to English: 7 gives index 7 with Lang_English.ini. Text that does not start with a digit,
    // such as "x3", gives 0.
    const char* settings;  // the settings file; nullptr: none
    const char* file;
    int index;
  } cases[] = {
      {nullptr, "Lang_English.ini", 0},
      {"[Language]\r\nDefault=0\r\n", "Lang_English.ini", 0},
      {"[Language]\r\nDefault=7\r\n", "Lang_English.ini", 7},
      {"[Language]\r\nDefault=x3\r\n", "Lang_English.ini", 0},
      {"[Language]\r\nDefault=3\r\n", "Lang_TChinese.ini", 3},
      {"[Language]\r\nDefault=12\r\n", "Lang_English.ini", 1},  // one character is read
      {"[Language]\r\nDefault=6\r\n", "Lang_Japanese.ini", 6},
  };
  for (const auto& c : cases) {
    // Clears what an earlier case or the set-up may have left, so that a null `settings` really
    // means no file.
    QFile::remove(state.gOptionsFile);
    if (c.settings) writeProgramFile(QStringLiteral("Options.mbf"), c.settings);
    open();
    // The slash in front makes the whole file name count, while the folder remains free.
    EXPECT_TRUE(state.gLangFile.endsWith(QLatin1String("/") + QLatin1String(c.file)))
        << c.index << " " << state.gLangFile.toStdString();
    EXPECT_EQ(state.gLangIndex, c.index) << (c.settings ? c.settings : "none");
  }
}

TEST_F(ControllerTest, LanguageTextsReplaceTheCaptions) {
  writeProgramFile(QStringLiteral("Options.mbf"), "[Language]\r\nDefault=4\r\n");
  // The literals are split after \xbc and \x9f because a hex escape takes in every hex digit that
  // follows: the c of "cksetzen" and the e of "en" would otherwise become part of the number.
  writeProgramFile(QStringLiteral("Lang_German.ini"),
                   "[Command]\r\n02=Suche...\r\n05=&Zur\xc3\xbc"
                   "cksetzen\r\n06=&Laden\r\n"
                   "07=&Auswerfen\r\n08=&Schlie\xc3\x9f"
                   "en\r\n09=&Entfernen\r\n"
                   "[Mirabant_Controller]\r\n02=&Beenden\r\n03=Laufwerk:\r\n"
                   "04=Steuerung\r\n05=% Laufwerk(e) gefunden\r\n");
  open();
  EXPECT_EQ(controls().PBEject->text(), QStringLiteral("&Auswerfen"));
  EXPECT_EQ(controls().PBClose->text(), QString::fromUtf8("&Schlie\xc3\x9f"
                                                          "en"));
  EXPECT_EQ(controls().PBLoad->text(), QStringLiteral("&Laden"));
  EXPECT_EQ(controls().PBReset->text(), QString::fromUtf8("&Zur\xc3\xbc"
                                                          "cksetzen"));
  EXPECT_EQ(controls().PBRemove->text(), QStringLiteral("&Entfernen"));
  EXPECT_EQ(controls().LB->text(), QStringLiteral("Laufwerk:"));
  EXPECT_EQ(controls().mnExit->text(), QStringLiteral("&Beenden"));
  // Only the second word comes from text 04; "Mirabant " is put in front of it by the program.
  EXPECT_EQ(controls().EXBar->groupTitle(), QStringLiteral("Mirabant Steuerung"));
  // No text 01: the menu entry is made from the window's caption, in every language the same.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Mirabant Controller  "));
  EXPECT_EQ(controls().mnCommander->text(), QStringLiteral("&Mirabant Mirabant Controller  "));

  window->doGetMirabant(false);
  // The % in text 05 is where the count goes; no loader is attached here, hence 0.
  EXPECT_EQ(tray.lastTip(), QStringLiteral("Mirabant - 0 Laufwerk(e) gefunden"));
  // "Nil" stays the same with the German texts in force.
  EXPECT_EQ(entriesOf(*controls().DCombo), QStringList{"Nil"});
}

TEST_F(ControllerTest, EnglishDefaultsWithoutALanguageFile) {
  open();
  EXPECT_EQ(controls().PBRemove->text(), QStringLiteral("Re&move Disc"));
  EXPECT_EQ(controls().LB->text(), QStringLiteral("Drive:"));
  EXPECT_EQ(controls().EXBar->groupTitle(), QStringLiteral("Mirabant Control Panel"));
  EXPECT_EQ(controls().mnExit->text(), QStringLiteral("E&xit"));
  EXPECT_EQ(entriesOf(*controls().DCombo), QStringList{"Nil"});
}

TEST_F(ControllerTest, WindowSitsAtTheBottomRightAndFoldsItsPane) {
  open();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Lengths are given in twips, 1/1440 of an inch, and converted to pixels before they are
  // compared.
  EXPECT_EQ(window->size(), QSize(Twips(5280), Twips(3030)));
  // The gaps are 100 twips to the right and 500 below, measured from the full screen: geometry()
  // includes the strip a taskbar may cover.
  EXPECT_EQ(window->pos(), QPoint(screen.width() - Twips(5280) - Twips(100),
                                  screen.height() - Twips(3030) - Twips(500)));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->windowFlags() & Qt::Tool);  // no taskbar button
  // The full height is remembered here, since unfolding the pane later restores the window from
  // it.
  EXPECT_EQ(window->savedHeight(), Twips(3030));

  CommandPane& pane = *controls().EXBar;
  pane.toggleGroup();
  EXPECT_EQ(window->height(), Twips(1300));
  // isHidden() is asked because the window itself is never shown in this test: isVisible() would
  // be false for the pane in either state.
  EXPECT_TRUE(controls().ETCMD->isHidden());

  // Opened again low on the screen: the window keeps its height and is pulled up.
  window->move(window->x(), screen.height() - Twips(1300));
  // With its top 1300 twips above the screen's lower edge, a window 3030 high would reach 1730
  // below it. Unfolding therefore moves it up to the same gap of 500 it had when opened.
  pane.toggleGroup();
  EXPECT_EQ(window->height(), window->savedHeight());
  EXPECT_EQ(window->y(), screen.height() - window->savedHeight() - Twips(500));
  EXPECT_FALSE(controls().ETCMD->isHidden());
}

// With a tray icon the close box only hides the window, busy or not, and the unload is refused.
// Without one nothing could bring a hidden window back, so the close box counts as an exit, which
// a running command refuses.
TEST_F(ControllerTest, CloseBoxHidesWhileExitIsRefusedDuringACommand) {
  const struct {
    const char* name;
    CloseReason reason;
    bool trayPresent;
    bool busy;
    bool allowed;
    bool visibleAfter;
  } cases[] = {
      {"close box", CloseReason::CloseBox, true, false, false, false},
      {"close box while busy", CloseReason::CloseBox, true, true, false, false},
      {"exit while busy", CloseReason::Other, true, true, false, true},
      {"exit", CloseReason::Other, true, false, true, true},
      {"close box without a tray", CloseReason::CloseBox, false, false, true, true},
      {"close box without a tray, busy", CloseReason::CloseBox, false, true, false, true},
  };
  for (const auto& c : cases) {
    tray.present = c.trayPresent;
    open();
    window->show();
    state.gCommandBusy = c.busy;
    // QueryUnload() only answers whether the window may go: after a permitted exit it is still
    // visible.
    EXPECT_EQ(window->QueryUnload(c.reason), c.allowed) << c.name;
    EXPECT_EQ(window->isVisible(), c.visibleAfter) << c.name;
    state.gCommandBusy = false;
  }
}

TEST_F(ControllerTest, ExitUnloadsRemovesTheIconAndStopsServing) {
  open();
  // Without this check the last look at isListening() would also hold if the window had never
  // listened.
  ASSERT_TRUE(platform::bus::isListening(framework::ControllerWindowTitle));
  bool unloaded = false;
  QObject::connect(window.get(), &frmCommander::unloaded, [&] { unloaded = true; });

  state.gCommandBusy = true;
  controls().mnExit->trigger();
  EXPECT_FALSE(unloaded);
  state.gCommandBusy = false;
  controls().mnExit->trigger();
  EXPECT_TRUE(unloaded);
  EXPECT_FALSE(platform::bus::isListening(framework::ControllerWindowTitle));
  ASSERT_FALSE(tray.calls.empty());
  // The removal names the id the icon was added with; afterwards the window holds 0, meaning no
  // icon.
  EXPECT_EQ(tray.calls.back().kind, TrayCall::Remove);
  EXPECT_EQ(tray.calls.back().record.id, 1);
  EXPECT_EQ(window->trayIconId(), 0);
}

TEST_F(ControllerTest, TrayIconIsAddedOnceAndItsTipFollowsTheScans) {
  attachLoaders(2, 1);
  open();
  ASSERT_EQ(tray.calls.size(), 1u);
  // A copy, so that it stays valid however the list of calls changes when later scans add to it.
  const TrayRecord added = tray.calls[0].record;
  EXPECT_EQ(tray.calls[0].kind, TrayCall::Add);
  EXPECT_EQ(added.id, 1);
  EXPECT_EQ(added.flags, kTrayMessage | kTrayIcon | kTrayTip);
  EXPECT_EQ(added.callbackMessage, kTrayCallbackMessage);
  EXPECT_EQ(added.tip, QStringLiteral("Mirabant"));
  EXPECT_FALSE(added.icon.isNull());

  window->doGetMirabant(false);
  ASSERT_EQ(tray.calls.size(), 2u);
  EXPECT_EQ(tray.calls[1].kind, TrayCall::Modify);
  // Only the tip is flagged, so the change leaves icon and callback message alone; owner tells
  // which icon is meant.
  EXPECT_EQ(tray.calls[1].record.flags, kTrayTip);
  EXPECT_EQ(tray.calls[1].record.owner, added.owner);
  EXPECT_EQ(tray.calls[1].record.tip, QStringLiteral("Mirabant - 2 drive(s) detected"));

  // A tip and its end mark fit 64 characters.
  writeProgramFile(QStringLiteral("Lang_English.ini"),
                   "[Mirabant_Controller]\r\n05=" + QByteArray(80, 'x') + " %\r\n");
  // The file was written after the window had opened and still counts, so a scan reads its text
  // anew.
  window->doGetMirabant(false);
  // "Mirabant - " takes 11 characters and 52 follow, 63 in all, which leaves one for the end mark.
  // The count after the 80 x's is cut off.
  EXPECT_EQ(tray.lastTip(), QStringLiteral("Mirabant - ") + QString(52, u'x'));
}

TEST_F(ControllerTest, TrayClicksShowTheWindowAndOpenTheMenu) {
  attachLoaders(1, 1);
  open();
  TrayIconOwner* owner = tray.calls.at(0).record.owner;
  ASSERT_NE(owner, nullptr);

  // Left click while hidden: shown, and scanned with arm reset since no loader was found.
  owner->onTrayMouse(kTrayCallbackMessage, kMouseLeftUp);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(state.gLoaderFound);
  const auto commands = CommandsOf(loader());
  EXPECT_EQ(CountOf(commands, Command::GreenOn), 1);
  // Shown already: nothing happens; other mouse events are ignored.
  owner->onTrayMouse(kTrayCallbackMessage, kMouseLeftUp);
  owner->onTrayMouse(kTrayCallbackMessage, kMouseLeftDoubleClick);
  // Compared with the number taken after the first click, so neither a second click nor a double
  // click may have started another scan.
  EXPECT_EQ(CommandsOf(loader()).size(), commands.size());

  // Right click: the menu opens; its first entry is offered only while the window is hidden.
  for (const bool hidden : {false, true}) {
    window->setVisible(!hidden);
    // Starts empty, so that a menu which never opened fails the comparison below for both values
    // of `hidden`.
    std::optional<bool> entryEnabled;
    // Queued before the click because onTrayMouse() returns only when the menu has closed. The
    // timer fires in the menu's own event loop, reads the entry and closes the menu; without it
    // the test would hang.
    QTimer::singleShot(0, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        entryEnabled = controls().mnCommander->isEnabled();
        menu->close();
      }
    });
    owner->onTrayMouse(kTrayCallbackMessage, kMouseRightUp);
    EXPECT_EQ(entryEnabled, hidden);
  }
  // The loop's last round left the window hidden, so the entry is enabled and can be triggered.
  controls().mnCommander->trigger();  // hidden: shows the window
  EXPECT_TRUE(window->isVisible());
}

TEST_F(ControllerTest, WithoutANotificationAreaTheIconIsQuietlyMissing) {
  DesktopNotificationArea desktop;
  ASSERT_FALSE(desktop.available()) << "the offscreen platform has no notification area";
  // Replaces any window made on the test tray by one that uses the desktop's real notification
  // area.
  window = std::make_unique<frmCommander>(desktop);
  window->load();
  window->doGetMirabant(false);
  EXPECT_EQ(window->trayIconId(), 1);  // handed out all the same
  window->show();
  EXPECT_TRUE(window->QueryUnload(CloseReason::CloseBox)) << "the close box ends the program";
  // Must go before the test ends: `window` belongs to the fixture and would outlive `desktop`,
  // which it refers to.
  window.reset();
}

}  // namespace
}  // namespace controller::testing
