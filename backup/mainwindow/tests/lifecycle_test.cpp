// The main window's life: the settings it reads at start and writes at close, its work and
// projects folders, the first activation, and the refused closes.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTableWidget>

#include "backup/engine/project_file.h"
#include "backup/mainwindow/project_list.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/list_file.h"
#include "framework/settings.h"
#include "framework/testing/names_seen.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/status_lamp.h"

namespace backup::testing {
namespace {

// Starts and ends the main window over prepared settings and folders and checks what passes
// between the options file and the shared state. Opening the window reads the file into the state
// and an accepted close writes it back, so a test writes the file before open(), compares the
// state after it and reads the file again after close(). The helper here returns a marker for an
// absent key, which tells a key that was not written from one written empty. Opening and the first
// activation are separate steps: the loader scan and the language question belong to the second.
QString stored(const QString& section, const QString& key) {
  return framework::ReadIniValue(section, key, QStringLiteral("<missing>"),
                                 framework::G().gOptionsFile);
}

TEST_F(WindowTest, FirstStartTakesTheDefaultsAsksForTheLanguageAndStoresThemAtClose) {
  // The loader and the chooser's answer are set up before the start, because the first activation
  // uses both.
  attachLoaders(1);
  windows.chosenLanguage = 4;
  frmMain& main = open();
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Mirabant Stowmate"));
  EXPECT_TRUE(state.gPlaySound);
  EXPECT_TRUE(state.gSeparateBadDisc);
  EXPECT_FALSE(state.gFinalize);
  EXPECT_TRUE(state.gAutoErase);
  EXPECT_EQ(state.gStopTaskErrors, 1);
  EXPECT_EQ(state.gSplitSize, 1);
  EXPECT_EQ(state.gSplitSize2, 5);
  EXPECT_EQ(state.gRestoreMode, 0);
  // Index 0 means that no language has been chosen yet. The window shows English with it, and the
  // index becomes 4 once the chooser has been answered.
  EXPECT_EQ(state.gLangIndex, 0);
  EXPECT_EQ(main.controls().cmdFile->text(), QStringLiteral("&File")) << "English meanwhile";
  EXPECT_EQ(windows.languageChoosers, 0) << "the chooser waits for the first activation";

  activate();
  EXPECT_EQ(state.gLoaderCount, 1);
  ASSERT_EQ(main.controls().DCombo->count(), 1);
  EXPECT_EQ(main.controls().DCombo->itemText(0), QStringLiteral("D: MIRABANT DVDRW K47B3R KU44"));
  EXPECT_EQ(main.lamp().shownBall(), 2) << "yellow: loaders ready";
  EXPECT_FALSE(main.lamp().blinking()) << "this application never blinks its lamp";
  EXPECT_EQ(windows.languageChoosers, 1);
  EXPECT_EQ(state.gLangIndex, 4);

  EXPECT_TRUE(main.close());
  // Switches are stored as 1 or 0 and numbers as their digits. The language is the one chosen
  // during the run, 4, and not the 0 the program started with.
  const std::pair<const char*, const char*> expected[] = {
      {"Task/PlaySound", "1"}, {"Task/BadDisc", "1"},    {"Burn/Finalize", "0"},
      {"Burn/AutoErase", "1"}, {"Burn/StopTask", "1"},   {"Burn/SplitSize", "1"},
      {"Burn/SplitSize2", "5"}, {"Restore/Default", "0"}, {"Language/Default", "4"}};
  for (const auto& [key, value] : expected) {
    // "Task/PlaySound" becomes section Task and key PlaySound.
    const QStringList parts = QString::fromLatin1(key).split(u'/');
    EXPECT_EQ(stored(parts[0], parts[1]), QString::fromLatin1(value)) << key;
  }
  EXPECT_EQ(stored(QStringLiteral("Folder"), QStringLiteral("TEMP")), QStringLiteral("<missing>"))
      << "the work folder is worked out at every start, never stored";
}

// A virtual X server without a window manager, or a desktop that opens windows unfocused,
// never activates the main window: the first start runs once the program has shown it.
TEST_F(WindowTest, TheFirstStartRunsWhenTheWindowIsShownThoughNeverActivated) {
  attachLoaders(1);
  windows.chosenLanguage = 4;
  // Has to exist before start(), and as a local object it lasts until the test ends, so the window
  // is shown and scanned under it.
  const framework::testing::DesktopWithoutFocus desktop;
  frmMain* main = start();
  ASSERT_NE(main, nullptr);
  // The first start has not necessarily run when start() returns, so the checks below must wait
  // for it.
  ASSERT_TRUE(framework::testing::WaitForFirstStart(*main, 300)) << "nothing scanned";
  EXPECT_EQ(state.gLoaderCount, 1);
  ASSERT_EQ(main->controls().DCombo->count(), 1);
  EXPECT_EQ(main->controls().DCombo->itemText(0), QStringLiteral("D: MIRABANT DVDRW K47B3R KU44"));
  EXPECT_EQ(main->lamp().shownBall(), 2) << "yellow: loaders ready";
  EXPECT_EQ(windows.languageChoosers, 1);
  EXPECT_EQ(state.gLangIndex, 4);
  EXPECT_TRUE(main->isMaximized());
}

// The number of digits read depends on the key: "143" gives 14 where two digits count, and "12"
// gives 1 where one does. A restore mode of 7 is out of range and becomes 1, while an empty value
// gives the default and a text that is no number gives 0.
TEST_F(WindowTest, StoredValuesAreReadByTheirDigitRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    // A pointer to member lets one loop check a different option in each case.
    std::int16_t StowmateState::*field;
    int expected;
  };
  const Case cases[] = {
      {"Burn", "SplitSize", "12", &StowmateState::gSplitSize, 12},     // two digits
      {"Burn", "SplitSize2", "143", &StowmateState::gSplitSize2, 14},  // two digits only
      {"Burn", "StopTask", "12", &StowmateState::gStopTaskErrors, 1},  // one digit
      {"Restore", "Default", "7", &StowmateState::gRestoreMode, 1},    // above 3: confirm
      {"Restore", "Default", "2", &StowmateState::gRestoreMode, 2},
      {"Restore", "Default", "", &StowmateState::gRestoreMode, 0},     // empty: the default
      {"Burn", "SplitSize", "x", &StowmateState::gSplitSize, 0},       // not a number
  };
  for (const Case& c : cases) {
    // A fresh file for each case, so that a key written by an earlier case cannot take part in
    // this one.
    QFile::remove(state.gOptionsFile);
    framework::WriteIniValue(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                             QString::fromLatin1(c.value), state.gOptionsFile);
    open();
    EXPECT_EQ(state.*c.field, c.expected) << c.section << "/" << c.key << "=" << c.value;
    // Ends this run of the program, so that the next open() is a new start that reads the file
    // again.
    window.reset();
  }
}

// The options dialog lowers an index beyond the end of its list, and 12 is beyond the list for
// this option, which ends at 10. Starting and closing the main window without that dialog must
// leave the stored value alone.
TEST_F(WindowTest, AStoredSplitSizeOfTwelveIsWrittenBackAsItWas) {
  framework::WriteIniValue(QStringLiteral("Burn"), QStringLiteral("SplitSize"),
                           QStringLiteral("12"), state.gOptionsFile);
  framework::WriteIniValue(QStringLiteral("Language"), QStringLiteral("Default"),
                           QStringLiteral("1"), state.gOptionsFile);
  frmMain& main = open();
  EXPECT_TRUE(main.close());
  EXPECT_EQ(stored(QStringLiteral("Burn"), QStringLiteral("SplitSize")), QStringLiteral("12"));
}

// An unknown index is treated like no choice: English is shown and the chooser comes up, but the
// number itself stays in the state until then.
TEST_F(WindowTest, ALanguageBeyondSixShowsEnglishAndAsksOnFirstActivation) {
  attachLoaders(1, 0);
  framework::WriteIniValue(QStringLiteral("Language"), QStringLiteral("Default"),
                           QStringLiteral("9"), state.gOptionsFile);
  frmMain& main = open();
  EXPECT_EQ(state.gLangIndex, 9) << "left as read";
  EXPECT_EQ(QFileInfo(state.gLangFile).fileName(), QStringLiteral("Lang_EnglishB.ini"));
  EXPECT_EQ(main.controls().pbNew->text(), QStringLiteral("New"));
  activate();
  EXPECT_EQ(windows.languageChoosers, 1);
}

TEST_F(WindowTest, WorkFolderIsPrivateAndTheProjectsFolderIsMade) {
  open();
  const QFileInfo work(state.gTempFolder);
  EXPECT_TRUE(state.gTempFolder.endsWith(u'/'));
  EXPECT_TRUE(work.isDir());
  // The mask keeps the group and other bits for reading and writing, so the comparison with the
  // empty set ignores what the owner may do.
  EXPECT_EQ(work.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                  QFile::WriteOther),
            QFile::Permissions()) << "nobody else may read or write the work files";
  // The work folder has to be one of the program's own and not the shared temporary folder, since
  // it is removed at the end.
  EXPECT_NE(work.absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
  EXPECT_EQ(state.gProjectsFolder, ProgramFile(QStringLiteral("Projects")));
  EXPECT_TRUE(QFileInfo(state.gProjectsFolder).isDir());
  EXPECT_EQ(state.gOutputLogFile, ProgramFile(QStringLiteral("OutputLog.mbf")));
  // Copied while the window still exists, as the path is needed after the program has ended.
  const QString folder = state.gTempFolder;
  window.reset();
  EXPECT_FALSE(QFileInfo::exists(folder)) << "the work folder goes with the program";
}

// Saves killed just before their last step leave their files under the names they took on the
// way: the start removes those, in the program folder and in the projects folder, and leaves
// every file a user named alike.
TEST_F(WindowTest, StartRemovesWhatKilledSavesLeftAndNothingElse) {
  const QString projects = ProgramFile(QStringLiteral("Projects"));
  ASSERT_TRUE(QDir().mkpath(projects));
  const auto path = [](const QString& file) { return std::filesystem::path(file.toStdString()); };
  const QString options = ProgramFile(QStringLiteral("Options.mbf"));
  const QString list = ProgramFile(QStringLiteral("BackupProject.mbf"));
  const QString project = QDir(projects).filePath(QStringLiteral("Office.bpf"));
  // Three kinds of save in two folders: the settings and the project list lie in the program
  // folder, the project file in the projects folder. An ASSERT inside one of these functions
  // leaves that function only, not the test.
  const std::pair<QString, std::function<void()>> saves[] = {
      {options, [&] { framework::WriteIniValue(QStringLiteral("Task"), QStringLiteral("PlaySound"),
                                               QStringLiteral("1"), options); }},
      {list, [&] { ASSERT_TRUE(framework::WriteListFile(list, {QStringList(13), QStringList(13)})); }},
      {project, [&] { ASSERT_TRUE(WriteProjectFile(project, BackupProject(), QStringList(7))); }},
  };
  std::vector<std::filesystem::path> leftovers;
  for (const auto& [file, save] : saves) {
    save();  // the file exists: the next save replaces it
    // The names come back without a folder, so the saved file's own folder is put in front of
    // them.
    for (const std::string& name : framework::testing::LeaveNamesOfAKilledSave(path(file), save))
      leftovers.push_back(path(file).parent_path() / name);
  }
  // Without this count the loop over the leftovers could pass by having nothing to look at.
  EXPECT_EQ(leftovers.size(), 3u) << "each replacing save names its file once on its way";
  // These names come close to a saved file's name, with a suffix after it, or begin with
  // ".mirabant-". A clean-up that matched names too loosely would delete them.
  const QStringList usersFiles = {
      QDir(projects).filePath(QStringLiteral("Office.bpf.backup")),
      QDir(projects).filePath(QStringLiteral("Office.bpf.a1B2c3")),
      ProgramFile(QStringLiteral("Options.mbf.backup")),
      ProgramFile(QStringLiteral("BackupProject.mbf.a1B2c3")),
      ProgramFile(QStringLiteral(".mirabant-Budget")),
  };
  for (const QString& file : usersFiles) {
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write("the user's");
  }
  open();
  for (const auto& leftover : leftovers) EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
  for (const QString& file : usersFiles) EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
  EXPECT_TRUE(QFileInfo::exists(project));
}

TEST_F(WindowTest, ClosingIsRefusedWhileACommandOrATaskRuns) {
  frmMain& main = open();
  main.show();
  // One flag is set at a time and cleared again before the next turn, so each of them has to
  // refuse the close on its own.
  for (bool StowmateState::*flag : {&StowmateState::gCommandBusy, &StowmateState::gTaskBusy}) {
    state.*flag = true;
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    state.*flag = false;
  }
  // The busy check must come before the settings are saved. Two closes have been tried by now, and
  // the file must still not exist.
  EXPECT_FALSE(QFileInfo::exists(state.gOptionsFile)) << "nothing written by a refused close";
  EXPECT_TRUE(main.close());
  EXPECT_TRUE(QFileInfo::exists(state.gOptionsFile));
}

}  // namespace
}  // namespace backup::testing
