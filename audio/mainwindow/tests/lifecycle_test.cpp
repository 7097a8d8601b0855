// The window's life and its settings file: defaults, the digits each key is read with, the
// forgotten rip folder, the language at start, the settings written at close, refused closes.
#include <QCheckBox>
#include <QRegularExpression>
#include <QComboBox>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "audio/mainwindow/encoder_tabs.h"
#include "audio/mainwindow/tests/window_fixture.h"
#include "framework/settings.h"
#include "framework/shell/grid.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/status_lamp.h"
#include "framework/shell/task_pane.h"

namespace tunemate::testing {
namespace {

// Reads a key back from the settings file. The default "<missing>" equals no value the tests
// expect, so an absent key cannot pass for a stored one.
QString stored(const QString& section, const QString& key) {
  return framework::ReadIniValue(section, key, QStringLiteral("<missing>"),
                                 framework::G().gOptionsFile);
}

// An empty value reads as the reader's default, so an emptied key is looked for in the text.
bool storedEmpty(const QString& key) {
  // An unreadable file counts as not holding the key, so a failed write cannot pass as an emptied
  // value.
  QFile file(framework::G().gOptionsFile);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QStringList lines =
      QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\\r?\\n")));
  // The whole line has to match: "TEMP=" is found, "TEMP=/music" is not. The section is not looked
  // at, so the key's name must be unique in the file.
  return lines.contains(key + QLatin1Char('='));
}

// Follows one window through its first life: the defaults after open(), the scan and the chooser
// at the first activation, and the file written at close. The language chosen on the way, 4, is
// the last value expected in that file.
TEST_F(WindowTest, WithoutASettingsFileEveryOptionHasItsDefaultAndTheChooserOpens) {
  attachLoaders(1);
  windows.chosenLanguage = 4;
  frmMain& main = open();
  EXPECT_TRUE(state.gPlaySound);
  EXPECT_TRUE(state.gSeparateBadDisc);
  EXPECT_FALSE(state.gFinalize);
  const struct {
    const char* global;
    int value;
    int expected;
  } numbers[] = {{"write method", state.gAudioWriteMethod, 0},
                 {"file format", state.gAudioFileFormat, 0},
                 {"read mode", state.gAudioReadMode, 0},
                 {"read attempts", state.gAudioErrorRetry, 1},
                 {"error action", state.gAudioErrorAction, 0},
                 {"MP3 sample rate", state.gMP3SampleRate, 6},
                 {"MP3 channel", state.gMP3Channel, 1},
                 {"MP3 bitrate", state.gMP3Bitrate, 9},
                 {"MP3 quality", state.gMP3Quality, 5},
                 {"OGG sample rate", state.gOGGSampleRate, 6},
                 {"OGG channel", state.gOGGChannel, 1},
                 {"OGG bitrate", state.gOGGBitrate, 9},
                 {"OGG quality", state.gOGGQuality, 5},
                 {"WMA format", state.gWMAFormat, 23}};
  for (const auto& n : numbers) EXPECT_EQ(n.value, n.expected) << n.global;
  EXPECT_FALSE(state.gOGGQualityEnabled);
  EXPECT_TRUE(state.gTempFolder.isEmpty());
  EXPECT_TRUE(main.controls().OPChk[0]->isChecked());
  EXPECT_TRUE(main.controls().OPChk[1]->isChecked());
  EXPECT_EQ(main.windowTitle(), state.profile.title);
  EXPECT_EQ(main.controls().CTAB->tabText(2), QStringLiteral("Rip Audio CD"));
  EXPECT_EQ(main.lamp().shownBall(), 0) << "gray before any scan";
  EXPECT_EQ(windows.languageChoosers, 0) << "the chooser waits for the first activation";

  // The first activation does the work that open() left: it scans the loader, lists its drive,
  // leaves the arm up and opens the language chooser.
  activate();
  EXPECT_EQ(state.gLoaderCount, 1);
  EXPECT_EQ(main.controls().DCombo->itemText(0), QStringLiteral("D:"));
  EXPECT_EQ(windows.languageChoosers, 1);
  EXPECT_EQ(system->loader(0).armPosition(), sim::ArmPosition::Up);
  // Hiding the window and activating it again makes a second activation, which must not repeat the
  // first start.
  main.hide();
  activate();
  EXPECT_EQ(windows.languageChoosers, 1) << "a later activation asks nothing";

  EXPECT_TRUE(main.close());
  const char* const keys[][2] = {
      {"Task", "PlaySound"},         {"Task", "BadDisc"},          {"Burn", "Finalize"},
      {"Burn", "AudioWriteMethod"},  {"Rip", "AudioFileFormat"},   {"Rip", "AudioReadMode"},
      {"Rip", "AudioErrorRetry"},    {"Rip", "AudioErrorAction"},  {"Rip", "MP3SampleRate"},
      {"Rip", "MP3Channel"},         {"Rip", "MP3Bitrate"},        {"Rip", "MP3Quality"},
      {"Rip", "OGGSampleRate"},      {"Rip", "OGGChannel"},        {"Rip", "OGGBitrate"},
      {"Rip", "OGGQuality"},         {"Rip", "OGGQualityEnabled"}, {"Rip", "WMAFormat"},
      {"Language", "Default"}};
  // Each value belongs to the key at the same index: the tenth key, MP3Channel, expects "1". The
  // loop below counts the keys only, so a key added above needs its value here at the same place,
  // or the later pairs shift and the last one reads past the end.
  const char* const values[] = {"1", "1", "0", "0", "0", "0", "1", "0", "6", "1",
                                "9", "5", "6", "1", "9", "5", "0", "23", "4"};
  for (std::size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(stored(QLatin1String(keys[i][0]), QLatin1String(keys[i][1])), QLatin1String(values[i]))
        << keys[i][1];
  // The folder was never set, yet its key is written with an empty value rather than left out.
  EXPECT_TRUE(storedEmpty(QStringLiteral("TEMP")));
}

// A virtual X server without a window manager, or a desktop that opens windows unfocused,
// never activates the main window: the first start runs once the program has shown it.
TEST_F(WindowTest, TheFirstStartRunsWhenTheWindowIsShownThoughNeverActivated) {
  attachLoaders(1);
  windows.chosenLanguage = 4;
  // The object has to exist before the window is started and lives to the end of the test, so no
  // activation can trigger the first start in its place.
  const framework::testing::DesktopWithoutFocus desktop;
  frmMain* main = start();
  ASSERT_NE(main, nullptr);
  // The first start comes after the window is shown and not within start(), so the test waits for
  // it before looking at the drives.
  ASSERT_TRUE(framework::testing::WaitForFirstStart(*main, 300)) << "nothing scanned";
  EXPECT_EQ(state.gLoaderCount, 1);
  ASSERT_EQ(main->controls().DCombo->count(), 1);
  EXPECT_EQ(main->controls().DCombo->itemText(0), QStringLiteral("D:"));
  EXPECT_EQ(system->loader(0).armPosition(), sim::ArmPosition::Up);
  EXPECT_EQ(windows.languageChoosers, 1);
  EXPECT_EQ(state.gLangIndex, 4);
  EXPECT_TRUE(main->isMaximized());
}

// A value is cut to the width of its key and then read as a number. With one digit "21" gives 2;
// with two, "130" gives 13 and "305" gives 30. A value shorter than the width, such as "7", is
// read whole.
TEST_F(WindowTest, EachKeyIsReadWithItsOwnNumberOfDigits) {
  struct Case {
    const char* stored;
    int read;
  };
  writeProgramFile(QStringLiteral("OptionsA.mbf"),
                   "[Task]\r\nPlaySound=12\r\nBadDisc=2\r\n"
                   "[Burn]\r\nFinalize=1x\r\nAudioWriteMethod=21\r\n"
                   "[Rip]\r\nMP3Bitrate=130\r\nMP3Quality=7\r\nAudioErrorRetry=10\r\n"
                   "OGGSampleRate=x5\r\nWMAFormat=305\r\nOGGQualityEnabled=\r\n");
  open();
  EXPECT_TRUE(state.gPlaySound) << "only the first character of \"12\" counts";
  EXPECT_FALSE(state.gSeparateBadDisc) << "\"2\" is not 1";
  EXPECT_TRUE(state.gFinalize);
  // The value "x5" reads as 0 and not as the default sample rate 6: text that is no number does
  // not bring the default back, while an empty value does.
  const std::pair<int, Case> numbers[] = {
      {state.gAudioWriteMethod, {"21", 2}}, {state.gMP3Bitrate, {"130", 13}},
      {state.gMP3Quality, {"7", 7}},        {state.gAudioErrorRetry, {"10", 10}},
      {state.gOGGSampleRate, {"x5", 0}},    {state.gWMAFormat, {"305", 30}}};
  for (const auto& [value, c] : numbers) EXPECT_EQ(value, c.read) << c.stored;
  EXPECT_FALSE(state.gOGGQualityEnabled) << "an empty value takes the default";
}

TEST_F(WindowTest, ADeletedRipFolderIsForgottenAndWrittenBackEmpty) {
  QTemporaryDir kept;
  // The path lies in a folder that exists but is itself never created, which is how a deleted rip
  // folder looks to the window.
  const QString gone = kept.path() + QStringLiteral("/gone");
  writeProgramFile(QStringLiteral("OptionsA.mbf"),
                   "[Folder]\r\nTEMP=" + gone.toUtf8() + "\r\n");
  frmMain& main = open();
  EXPECT_TRUE(state.gTempFolder.isEmpty());
  EXPECT_TRUE(mainwindow::CellText(*main.pages().rip.vsPH, 0, 0).isEmpty());
  main.close();
  EXPECT_TRUE(storedEmpty(QStringLiteral("TEMP")));

  // The old window has already written its settings at close, so the file can now be replaced. It
  // is destroyed first so that open() builds a new window, which reads the new file.
  window.reset();
  writeProgramFile(QStringLiteral("OptionsA.mbf"),
                   "[Folder]\r\nTEMP=" + kept.path().toUtf8() + "\r\n");
  frmMain& again = open();
  // The counterpart of the first half: a folder that still exists is kept and shown on the rip
  // page.
  EXPECT_EQ(mainwindow::CellText(*again.pages().rip.vsPH, 0, 0), kept.path());
}

TEST_F(WindowTest, AStoredLanguageOutsideOneToSixShowsEnglishAndOpensTheChooser) {
  struct Case {
    const char* stored;
    bool chooserOpens;
  };
  const Case cases[] = {{"7", true}, {"0", true}, {"3", false}};
  for (const Case& c : cases) {
    // Each case needs a window of its own, as the language is read at the start and the chooser
    // opens only at the first activation. The counter outlives the window and is set back by hand.
    window.reset();
    windows.languageChoosers = 0;
    windows.chosenLanguage = 1;
    writeProgramFile(QStringLiteral("OptionsA.mbf"),
                     QByteArray("[Language]\r\nDefault=") + c.stored + "\r\n");
    frmMain& main = open();
    // Checked before the activation, so the text is what the stored value alone leads to, not the
    // chooser's answer. For the valid "3" the test writes no language file, and the English text
    // stays.
    EXPECT_EQ(main.controls().cmdTask->text(), QStringLiteral("Tas&k")) << c.stored;
    activate();
    EXPECT_EQ(windows.languageChoosers, c.chooserOpens ? 1 : 0) << c.stored;
    // No loader is attached in this test, so the scan leaves the drive list with its entry for
    // none.
    EXPECT_EQ(main.controls().DCombo->currentText(), QStringLiteral("Nil")) << c.stored;
  }
}

TEST_F(WindowTest, ClosingIsRefusedWhileBusyAndWritesTheSettingsAfterwards) {
  frmMain& main = open();
  main.show();
  // The flags are raised one at a time, which shows that either alone is enough to refuse both
  // ways of closing: the window's own close and task 199.
  for (bool* busy : {&state.gTaskBusy, &state.gCommandBusy}) {
    *busy = true;
    EXPECT_FALSE(main.close());
    main.doTask(199);
    EXPECT_TRUE(main.isVisible());
    *busy = false;
  }
  // A refused close must not write the settings either; the file appears only with the close that
  // succeeds below.
  EXPECT_FALSE(QFile::exists(state.gOptionsFile));
  main.doTask(199);
  EXPECT_FALSE(main.isVisible());
  EXPECT_TRUE(QFile::exists(state.gOptionsFile));
}

TEST_F(WindowTest, TheRipPagesFolderFormatAndSlidersAreWhatTheFileReceives) {
  QTemporaryDir folder;
  frmMain& main = open();
  const RipPageControls& rip = main.pages().rip;
  // The values are set on the controls only, and doSaveInitData() is called without closing the
  // window, so what is stored must have been gathered from the rip page.
  mainwindow::SetCellText(*rip.vsPH, 0, 0, folder.path());
  rip.AudioFormat->setCurrentIndex(3);
  rip.CCTAB->ctSlideMP3Bitrate->setValue(14);
  rip.CCTAB->ctSlideOGGQuality->setValue(8);
  main.doSaveInitData();
  EXPECT_EQ(stored(QStringLiteral("Folder"), QStringLiteral("TEMP")), folder.path());
  EXPECT_EQ(stored(QStringLiteral("Rip"), QStringLiteral("AudioFileFormat")), QStringLiteral("3"));
  // The slider's position is stored, not the bitrate it stands for: position 14 is written as
  // "14". The file format is likewise the index in its list.
  EXPECT_EQ(stored(QStringLiteral("Rip"), QStringLiteral("MP3Bitrate")), QStringLiteral("14"));
  EXPECT_EQ(stored(QStringLiteral("Rip"), QStringLiteral("OGGQuality")), QStringLiteral("8"));
}

TEST_F(WindowTest, StartOptionBoxesSetBothFlagsOnEveryClick) {
  frmMain& main = open();
  // Both boxes are checked first so that the click is sure to uncheck the first one, since click()
  // toggles. The second flag must then follow its own box, which is still checked, and not the box
  // that was clicked.
  main.controls().OPChk[0]->setChecked(true);
  main.controls().OPChk[1]->setChecked(true);
  main.controls().OPChk[0]->click();
  EXPECT_FALSE(state.gPlaySound);
  EXPECT_TRUE(state.gSeparateBadDisc);
}

}  // namespace
}  // namespace tunemate::testing
