// The options dialog: it shows the options, lowers an index beyond its list, stores on OK and
// has the main window write the settings file; Cancel changes nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

#include "backup/mainwindow/frm_options.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/settings.h"

namespace backup::testing {
namespace {

// Runs the options dialog over the state of a live main window. Building a dialog reads the
// options and lowers an index that lies beyond its list; OK copies the choices into the state and
// calls the host, which counts the save and has the main window write the file. The host works
// through the window, so a test calls open() before a dialog can be confirmed. Values a test wants
// shown are set after open(), because the start fills the same fields.
class OptionsTest : public WindowTest {
 protected:
  int saves = 0;
  mainwindow::OptionsWindowHost host{[this] {
                                       ++saves;
                                       window->doSaveInitData();
                                     },
                                     {}};
};

TEST_F(OptionsTest, ShowsTheOptionsAndLowersIndexesBeyondTheirLists) {
  open();
  // Each index lies beyond its list and falls to the last entry: 15 to 10, 20 to 14 and 12 to 9.
  // The two size lists differ in length but both end with 500 MB.
  state.gSplitSize = 15;
  state.gSplitSize2 = 20;
  state.gStopTaskErrors = 12;
  state.gRestoreMode = 2;
  state.gFinalize = true;
  state.gPlaySound = false;
  frmOptions dialog(host);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Default Options"));
  EXPECT_EQ(dialog.FileSize()->currentText(), QStringLiteral("500 MB"));
  EXPECT_EQ(dialog.DiscSize()->currentText(), QStringLiteral("500 MB"));
  EXPECT_EQ(dialog.StopTask()->currentText(), QStringLiteral("10"));
  EXPECT_EQ(state.gSplitSize, 10) << "the option itself is lowered";
  EXPECT_EQ(state.gSplitSize2, 14);
  EXPECT_EQ(state.gStopTaskErrors, 9);
  EXPECT_TRUE(dialog.RestoreOpt(2)->isChecked());
  EXPECT_TRUE(dialog.Opt(2)->isChecked());
  EXPECT_FALSE(dialog.Opt(0)->isChecked());
  EXPECT_EQ(dialog.FileSize()->count(), 11);
  EXPECT_EQ(dialog.DiscSize()->itemText(0), QStringLiteral("1 MB"));

  // The lowering happened when the dialog was built, so Cancel does not take it back; what Cancel
  // leaves out is the save.
  dialog.CMD_Click(frmOptions::kCancel);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(QFileInfo::exists(state.gOptionsFile)) << "Cancel writes nothing";
  EXPECT_EQ(state.gSplitSize, 10) << "and keeps the lowered value";
}

TEST_F(OptionsTest, OkStoresEveryChoiceAndWritesTheSettingsFile) {
  open();
  frmOptions dialog(host);
  // The choices differ from the values a first start gives, such as stop 1, split sizes 1 and 5
  // and both switches on, so a choice that was not carried over would show.
  dialog.RestoreOpt(3)->setChecked(true);
  dialog.StopTask()->setCurrentIndex(4);
  dialog.FileSize()->setCurrentIndex(6);
  // Index 0 is a real choice and must reach the file as "0", not be left out as if it were empty.
  dialog.DiscSize()->setCurrentIndex(0);
  dialog.Opt(1)->setChecked(false);
  dialog.Opt(3)->setChecked(false);
  dialog.CMD_Click(frmOptions::kOk);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(state.gRestoreMode, 3);
  EXPECT_EQ(state.gStopTaskErrors, 4);
  EXPECT_EQ(state.gSplitSize, 6);
  EXPECT_EQ(state.gSplitSize2, 0);
  EXPECT_FALSE(state.gSeparateBadDisc);
  EXPECT_FALSE(state.gAutoErase);
  const auto stored = [&](const char* section, const char* key) {
    return framework::ReadIniValue(QString::fromLatin1(section), QString::fromLatin1(key), {},
                                   state.gOptionsFile);
  };
  EXPECT_EQ(stored("Restore", "Default"), QStringLiteral("3"));
  EXPECT_EQ(stored("Burn", "StopTask"), QStringLiteral("4"));
  EXPECT_EQ(stored("Burn", "SplitSize"), QStringLiteral("6"));
  EXPECT_EQ(stored("Burn", "SplitSize2"), QStringLiteral("0"));
  EXPECT_EQ(stored("Task", "BadDisc"), QStringLiteral("0"));
  EXPECT_EQ(stored("Burn", "AutoErase"), QStringLiteral("0"));
}

TEST_F(OptionsTest, ALongerTranslatedLabelMovesItsListToTheRight) {
  // The file holds one text of the options section, which gives a longer label to measure and
  // leaves the others to show the fallback.
  writeProgramFile(QStringLiteral("Lang_FrenchB.ini"),
                   "[Options]\r\n10=La taille du fichier est plus grande que ce qui suit:\r\n");
  open();
  frmOptions english(host);
  // Kept as a number before the language changes, so that the second dialog can be compared with
  // it.
  const int englishLeft = english.FileSize()->x();
  state.gLangIndex = 2;
  window->doSetLanguage(2);
  frmOptions french(host);
  EXPECT_EQ(french.DESC(6)->text(),
            QStringLiteral("La taille du fichier est plus grande que ce qui suit:"));
  EXPECT_GT(french.FileSize()->x(), englishLeft);
  // The list starts after the label's right edge with a gap of 250 / 15, which is 16 pixels in
  // whole numbers.
  EXPECT_EQ(french.FileSize()->x(), french.DESC(6)->x() + french.DESC(6)->width() + 250 / 15);
  EXPECT_EQ(french.DESC(5)->text(), QStringLiteral("Disc free space is larger than:"))
      << "a text the file lacks stays English";
}

}  // namespace
}  // namespace backup::testing
