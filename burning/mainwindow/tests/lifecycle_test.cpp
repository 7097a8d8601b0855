// The window's life: first start, activation, settings written at close, single instance,
// refused closes.
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>

#include "framework/shell/menu_button.h"
#include "framework/shell/status_lamp.h"
#include "burning/mainwindow/tests/window_fixture.h"
#include "framework/windows/app_main.h"
#include "framework/file_helpers.h"
#include "framework/settings.h"
#include "platform/ini_file.h"

namespace mainwindow::testing {
namespace {

// Reads from the options file rather than from the state, so a test sees what was really written.
// The marker is unlike any value expected below, so a key that was not written cannot pass for
// one.
QString stored(const QString& section, const QString& key) {
  return framework::ReadIniValue(section, key, QStringLiteral("<missing>"),
                                 framework::G().gOptionsFile);
}

// Follows one window from before its first activation to its close. The checks before activate()
// matter as much as those after it: no scan and no language question may happen while the window
// is only being built.
TEST_F(WindowTest, FirstStartScansShowsEnglishAsksForLanguageAndStoresDefaultsAtClose) {
  attachLoaders(1);
  // This scripted answer of the chooser is what the close writes as Default=4 further down.
  windows.chosenLanguage = 4;
  frmMain& main = open();
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Mirabant Pressmate"));
  EXPECT_EQ(main.controls().cmdTask->text(), QStringLiteral("Tas&k"));
  EXPECT_EQ(main.controls().CTAB->tabText(1), QStringLiteral("Burn Data"));
  EXPECT_EQ(main.controls().CTAB->currentIndex(), 0);
  EXPECT_EQ(main.lamp().shownBall(), 0) << "gray before any scan";
  EXPECT_EQ(windows.languageChoosers, 0) << "the chooser waits for the first activation";

  activate();
  EXPECT_EQ(state.gLoaderCount, 1);
  // An assertion and not an expectation, since the next line reads entry 0.
  ASSERT_EQ(main.controls().DCombo->count(), 1);
  EXPECT_EQ(main.controls().DCombo->itemText(0), QStringLiteral("D:"));
  EXPECT_EQ(main.lamp().shownBall(), 2) << "yellow: loaders ready";
  EXPECT_FALSE(main.lamp().blinking());
  EXPECT_EQ(windows.languageChoosers, 1);
  EXPECT_EQ(system->loader(0).armPosition(), sim::ArmPosition::Up);
  EXPECT_FALSE(system->loader(0).receivedFrames().empty()) << "the arm was reset";

  // A later activation neither rescans nor asks again.
  const auto framesBefore = system->loader(0).receivedFrames().size();
  // Hidden first, so that the next activate() brings the window up anew. An unchanged frame count
  // then means that no further command reached the loader.
  main.hide();
  activate();
  EXPECT_EQ(windows.languageChoosers, 1);
  EXPECT_EQ(system->loader(0).receivedFrames().size(), framesBefore);

  // The settings are written on the way out, so the file is read only after close() has returned
  // true. No option was touched before, so the four flags found there are the defaults: three on
  // and Finalize off.
  EXPECT_TRUE(main.close());
  EXPECT_EQ(stored(QStringLiteral("Task"), QStringLiteral("PlaySound")), QStringLiteral("1"));
  EXPECT_EQ(stored(QStringLiteral("Task"), QStringLiteral("BadDisc")), QStringLiteral("1"));
  EXPECT_EQ(stored(QStringLiteral("Burn"), QStringLiteral("Finalize")), QStringLiteral("0"));
  EXPECT_EQ(stored(QStringLiteral("Burn"), QStringLiteral("AutoErase")), QStringLiteral("1"));
  EXPECT_EQ(stored(QStringLiteral("Folder"), QStringLiteral("TEMP")), framework::GetTempFolder());
  EXPECT_EQ(stored(QStringLiteral("Language"), QStringLiteral("Default")), QStringLiteral("4"));
  // Closing also takes the window out of the shared state, so code that goes through gMainForm
  // must expect null from here on.
  EXPECT_EQ(state.gMainForm, nullptr);
}

// A virtual X server without a window manager, or a desktop that opens windows unfocused,
// never activates the main window: the first start runs once the program has shown it.
TEST_F(WindowTest, TheFirstStartRunsWhenTheWindowIsShownThoughNeverActivated) {
  attachLoaders(1);
  windows.chosenLanguage = 4;
  // Has to exist before start() shows the window, and stays in scope to the end so that no
  // activation slips in later.
  const framework::testing::DesktopWithoutFocus desktop;
  frmMain* main = start();
  ASSERT_NE(main, nullptr);
  // The first start is still pending when start() returns. Everything below reads its results, so
  // the test ends here if it does not run in time.
  ASSERT_TRUE(framework::testing::WaitForFirstStart(*main, 300)) << "nothing scanned";
  EXPECT_EQ(state.gLoaderCount, 1);
  ASSERT_EQ(main->controls().DCombo->count(), 1);
  EXPECT_EQ(main->controls().DCombo->itemText(0), QStringLiteral("D:"));
  EXPECT_EQ(main->lamp().shownBall(), 2) << "yellow: loaders ready";
  EXPECT_EQ(system->loader(0).armPosition(), sim::ArmPosition::Up);
  EXPECT_FALSE(system->loader(0).receivedFrames().empty()) << "the arm was reset";
  EXPECT_EQ(windows.languageChoosers, 1);
  EXPECT_TRUE(main->isMaximized());
}

// Root writes anywhere, but not where a file stands in the way of the program folder: the
// folder that cannot be written is said in a box as the window first shows, and only then.
TEST_F(WindowTest, AProgramFolderThatCannotBeWrittenIsSaidInABoxAtTheFirstStart) {
  attachLoaders(1);
  QTemporaryDir top;
  const QString blocker = top.filePath(QStringLiteral("file"));
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The path leads through a regular file, so creating the folder fails whatever rights the user
  // has.
  const QString folder = blocker + QStringLiteral("/mirabant");
  const QByteArray programFolder = qgetenv("MIRABANT_HOME");
  qputenv("MIRABANT_HOME", folder.toLocal8Bit());
  frmMain* main = start();
  ASSERT_NE(main, nullptr);
  const bool started = framework::testing::WaitForFirstStart(*main, 300);
  // Put back before the check of the wait, so that a first start that never came does not leave
  // the variable pointing at the blocked path for later tests.
  qputenv("MIRABANT_HOME", programFolder);
  ASSERT_TRUE(started);
  const QString said = QStringLiteral("The folder %1 cannot be written: settings, lists and "
                                      "records are not kept.").arg(folder);
  // Counted by its exact text: a missing box gives 0 and a repeated one 2.
  EXPECT_EQ(std::count_if(prompt.asked.begin(), prompt.asked.end(),
                          [&](const auto& asked) { return asked.text == said; }),
            1);
  main->doTask(199);  // Task > Close: the settings cannot be written, nothing more is said
  EXPECT_FALSE(main->isVisible());
  // The size covers boxes with other texts too, so neither the first start nor the close may have
  // asked anything else.
  EXPECT_EQ(prompt.asked.size(), 1u);
}

TEST_F(WindowTest, StoredLanguageTenCountsAsEnglishAndOpensNoChooser) {
  writeProgramFile(QStringLiteral("Options.mbf"), "[Language]\r\nDefault=10\r\n");
  frmMain& main = open();
  // The stored 10 becomes 1 as the options are read. A language is thereby known, and the
  // activation has no reason to ask.
  EXPECT_EQ(state.gLangIndex, 1);
  activate();
  EXPECT_EQ(windows.languageChoosers, 0);
  EXPECT_EQ(main.controls().DCombo->itemText(0), QStringLiteral("Nil")) << "no loader attached";
  EXPECT_EQ(main.lamp().shownBall(), 0);
}

// A stored choice whose file is missing falls back to English texts but still counts as a choice:
// the user gets a message naming the file, not the chooser.
TEST_F(WindowTest, AStoredLanguageWhoseFileIsMissingIsNamedAtTheFirstActivation) {
  writeProgramFile(QStringLiteral("Options.mbf"), "[Language]\r\nDefault=2\r\n");
  frmMain& main = open();
  EXPECT_EQ(main.controls().cmdTask->text(), QStringLiteral("Tas&k")) << "English texts";
  EXPECT_TRUE(prompt.asked.empty()) << "nothing is said before the window shows";
  activate();
  EXPECT_EQ(windows.languageChoosers, 0);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_TRUE(prompt.asked[0].text.contains(QStringLiteral("Lang_French.ini")))
      << prompt.asked[0].text.toStdString();

  // Once its file is installed the language is used without a word.
  writeProgramFile(QStringLiteral("Lang_French.ini"), "[Menu]\r\n01=T\xc3\xa2""che\r\n");
  // The second window must find the French choice still stored, so this also shows that closing
  // after the English fallback does not replace it. The boxes are cleared because the check below
  // is about the second window alone.
  main.close();
  prompt.asked.clear();
  frmMain& again = open();
  activate();
  EXPECT_TRUE(prompt.asked.empty());
  // The file holds the accented letter as the UTF-8 bytes C3 A2. The break in its string literal
  // keeps the hex escape from taking the c of "che" as one more digit.
  EXPECT_EQ(again.controls().cmdTask->text(), QStringLiteral("T\u00e2che"));
}

TEST_F(WindowTest, OptionFlagsFollowTheFileAndReachTheBoxes) {
  // The values are chosen to show that a flag is not read as a number: 01 counts as off and 10 as
  // on, while the word yes is off. A leading 1 fits all four results.
  writeProgramFile(QStringLiteral("Options.mbf"),
                   "[Task]\r\nPlaySound=01\r\nBadDisc=10\r\n[Burn]\r\nFinalize=1\r\n"
                   "AutoErase=yes\r\n");
  frmMain& main = open();
  EXPECT_FALSE(state.gPlaySound);
  EXPECT_TRUE(state.gSeparateBadDisc);
  EXPECT_TRUE(state.gFinalize);
  EXPECT_FALSE(state.gAutoErase);
  EXPECT_FALSE(main.controls().OPChk[0]->isChecked());
  EXPECT_TRUE(main.controls().OPChk[1]->isChecked());
  // One flag feeds a box on several pages, so each copy is checked by its page number.
  for (int page : {1, 4, 6})
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("Finalize(%1)").arg(page))->isChecked()) << page;
  for (int page : {1, 6})
    EXPECT_FALSE(control<QCheckBox>(QStringLiteral("AutoErase(%1)").arg(page))->isChecked());
}

// Either busy flag alone must refuse the close. One is tried through the window's own close and
// the other through the task command, so both ways out are covered.
TEST_F(WindowTest, ClosingIsRefusedWhileBusyAndWritesTheSettingsAfterwards) {
  frmMain& main = open();
  main.show();
  state.gTaskBusy = true;
  EXPECT_FALSE(main.close());
  EXPECT_TRUE(main.isVisible());
  state.gTaskBusy = false;
  state.gCommandBusy = true;
  main.doTask(199);
  EXPECT_TRUE(main.isVisible());
  // No options file exists before this test closes the window. Its absence here shows that a
  // refused close writes nothing, and its presence at the end that the accepted one did.
  EXPECT_FALSE(QFile::exists(state.gOptionsFile));
  state.gCommandBusy = false;
  main.doTask(199);
  EXPECT_FALSE(main.isVisible());
  EXPECT_TRUE(QFile::exists(state.gOptionsFile));
}

TEST_F(WindowTest, ASecondStartEndsAtOnce) {
  int windowsMade = 0;
  // Counts the windows asked for: the second start has to give up before it calls the factory, not
  // after building a window.
  auto factory = [&] {
    ++windowsMade;
    return std::make_unique<frmMain>(services);
  };
  // Kept in scope across the second call, so that the second start meets a program that is still
  // running.
  auto first = framework::Main(state, framework::pressmateProfile(), factory);
  ASSERT_NE(first.running, nullptr);
  auto second = framework::Main(state, framework::pressmateProfile(), factory);
  EXPECT_EQ(second.running, nullptr);
  EXPECT_EQ(second.exitStatus, framework::kExitDone) << "ends silently";
  EXPECT_EQ(windowsMade, 1);
  first.running->mainWindow().close();
}

TEST_F(WindowTest, StartOptionBoxesSetBothFlagsOnEveryClick) {
  frmMain& main = open();
  state.gPlaySound = false;
  state.gSeparateBadDisc = false;
  // setChecked does not emit clicked, so the one click below is the only one. It must copy both
  // boxes: the flag of box 1 turns true although that box itself was not clicked.
  main.controls().OPChk[0]->setChecked(true);
  main.controls().OPChk[1]->setChecked(true);
  main.controls().OPChk[0]->click();  // unticks box 0; box 1 stays ticked
  EXPECT_FALSE(state.gPlaySound);
  EXPECT_TRUE(state.gSeparateBadDisc);
}

}  // namespace
}  // namespace mainwindow::testing
