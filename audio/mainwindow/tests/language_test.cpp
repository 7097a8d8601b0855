// The window's language texts: a language file changes them in place, a change of language
// refills the lists without piling entries up, and the shipped English file holds every text.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "audio/mainwindow/encoder_tabs.h"
#include "audio/mainwindow/frm_options.h"
#include "audio/mainwindow/language_texts.h"
#include "audio/mainwindow/tests/window_fixture.h"
#include "framework/settings.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/task_pane.h"

namespace tunemate::testing {
namespace {

// The texts are UTF-8 bytes written as hex escapes. A literal is split where the next letter is
// itself a hex digit: in "T\xc3\xa2" "che" the c would otherwise be read as part of the escape,
// and so would the b of "bit". No key is given for the project button, which the first test relies
// on.
const QByteArray kFrench =
    "[Menu]\r\n01=T\xc3\xa2""che\r\n"
    "[Start_Page]\r\n04=Graver un CD audio\r\n"
    "[Rip_AudioCD]\r\n22=MP3 (MPEG couche 3)\r\n"
    "[Options]\r\n16=St\xc3\xa9r\xc3\xa9o\r\n20=D\xc3\xa9""bit\r\n"
    "[Default]\r\n01=D\xc3\xa9tection\r\n03=Maxi\r\n";

class LanguageTest : public WindowTest {
 protected:
  // Both files have to be in the program folder before open(), which reads the stored language:
  // Default=2 selects Lang_FrenchA.ini.
  frmMain& openInFrench() {
    writeProgramFile(QStringLiteral("Lang_FrenchA.ini"), kFrench);
    writeProgramFile(QStringLiteral("OptionsA.mbf"), "[Language]\r\nDefault=2\r\n");
    return open();
  }
};

TEST_F(LanguageTest, ALanguageFileChangesItsTextsInPlace) {
  frmMain& main = openInFrench();
  const MainControls& c = main.controls();
  const RipPageControls& rip = main.pages().rip;
  EXPECT_EQ(c.cmdTask->text(), QStringLiteral("T\u00e2che"));
  EXPECT_EQ(c.CTAB->tabText(1), QStringLiteral("Graver un CD audio"));
  EXPECT_EQ(c.EXBar->item(QStringLiteral("TASK01"))->text(), QStringLiteral("Graver un CD audio"));
  EXPECT_EQ(rip.AudioFormat->itemText(1), QStringLiteral("MP3 (MPEG couche 3)"));
  EXPECT_EQ(rip.CCTAB->cbMP3Channel->itemText(1), QStringLiteral("St\u00e9r\u00e9o"));
  // The title is put together from two parts: the file's text for key 20, "Débit", and the
  // window's suffix with the kbit of the slider in it. The settings file names no bitrate, so the
  // slider stands at its default.
  EXPECT_EQ(rip.CCTAB->gpMP3Bitrate->title(), QStringLiteral("D\u00e9bit (128 kbit)"));
  EXPECT_EQ(main.pages().erase.DiscNum->itemText(0), QStringLiteral("D\u00e9tection"));
  EXPECT_EQ(main.pages().burn.WriteSpeedCD->itemText(0), QStringLiteral("Maxi"));
  EXPECT_EQ(c.cmdProject->text(), QStringLiteral("&Project")) << "a missing key keeps the text";
}

TEST_F(LanguageTest, ChangingTheLanguageTwiceLeavesEachListWithItsEntries) {
  frmMain& main = openInFrench();
  // The window starts in French, goes to language 1 and comes back to 2, so each list is filled
  // again twice after the start. Task 203 opens the chooser, which answers with chosenLanguage.
  for (int language : {1, 2}) {
    windows.chosenLanguage = language;
    main.doTask(203);
  }
  EXPECT_EQ(windows.languageChoosers, 2);
  const PageContents& pages = main.pages();
  // The counts are those of a single filling. A refill that appended without clearing would show
  // up here as a multiple, such as 300 instead of 100 for the disc numbers of the burn page.
  const std::pair<const QComboBox*, int> lists[] = {
      {pages.burn.DiscNum, 100},
      {pages.erase.DiscNum, 101},
      {pages.burn.WriteSpeedCD, 25},
      {pages.rip.retry, 11},
      {pages.rip.AudioFormat, 4},
      {pages.rip.CCTAB->cbMP3SampleRate, 8},
      {pages.rip.CCTAB->cbMP3Channel, 5},
      {pages.rip.CCTAB->cbOGGChannel, 2},
  };
  for (const auto& [list, count] : lists)
    EXPECT_EQ(list->count(), count) << list->objectName().toStdString();
  EXPECT_EQ(main.controls().EXBar->itemKeys(),
            (QStringList{"TASK01", "TASK02", "TASK03", "OPTIONS", "MORE"}))
      << "the pane is not duplicated";
  // The counts alone would also hold if the lists were never touched again; the French first entry
  // shows that the last change reached them.
  EXPECT_EQ(pages.burn.WriteSpeedCD->itemText(0), QStringLiteral("Maxi"));
}

TEST_F(LanguageTest, EastAsianLanguagesShowTheTaskPaneWithoutTips) {
  writeProgramFile(QStringLiteral("Lang_JapaneseA.ini"), "[Start_Page]\r\n02=Task\r\n");
  writeProgramFile(QStringLiteral("OptionsA.mbf"), "[Language]\r\nDefault=6\r\n");
  frmMain& main = open();
  mainwindow::TaskPane& pane = *main.controls().EXBar;
  for (const char* key : {"TASK01", "TASK02", "TASK03", "MORE"})
    EXPECT_TRUE(pane.item(QLatin1String(key))->toolTip().isEmpty()) << key;
  EXPECT_TRUE(pane.groupTip(QStringLiteral("TASK")).isEmpty());
  // The language is changed both in the shared state and in the argument, so the two agree while
  // the texts are set. The test writes no file for language 4, and the tip expected is the English
  // one.
  state.gLangIndex = 4;
  main.doSetLanguage(4);
  EXPECT_TRUE(pane.item(QStringLiteral("TASK02"))->toolTip().contains(
      QStringLiteral("Rip audio CD and save audio tracks on your hard disk.")));
  EXPECT_FALSE(pane.groupTip(QStringLiteral("TASK")).isEmpty());
}

// The window is opened without a stored language, and each row of the language table is checked
// against the shipped file. Differences are collected rather than asserted one by one, so a single
// run names them all.
TEST_F(LanguageTest, TheEnglishFileHoldsEveryWindowTextAsDesigned) {
  const QString english = QStringLiteral(MIRABANT_RESOURCE_DIR "/Lang_EnglishA.ini");
  ASSERT_TRUE(QFile::exists(english));
  frmMain& main = open();
  QStringList missing;
  for (const mainwindow::TextEntry& row : LanguageTable()) {
    bool found = false;
    // The text is taken from the live control. A row whose control is not found ends the test,
    // since its text could not be compared.
    QString shown = mainwindow::TargetText(main, row, &found);
    ASSERT_TRUE(found) << row.control.toStdString() << " " << row.index;
    if (shown.isEmpty()) continue;  // a progress caption, shown only while a task runs
    if (!row.suffix.isEmpty()) {
      // The window writes the suffix after the file's text, a bitrate frame with the kbit of
      // its slider in it ("Bitrate" + " (128 kbit)"): a file text that holds it already shows
      // it twice.
      QString pattern = QRegularExpression::escape(row.suffix);
      // Makes the number optional after the opening bracket, so the suffix " (kbit)" matches both
      // " (kbit)" and " (128 kbit)". For "Bitrate (128 kbit)" the match is 11 characters long, and
      // chopping them leaves "Bitrate", the text the file should hold.
      pattern.replace(QStringLiteral("\\("), QStringLiteral("\\((\\d+ )?"));
      const QRegularExpressionMatch tail =
          QRegularExpression(pattern + QLatin1Char('$')).match(shown);
      // Without the suffix there is nothing to cut off, so the row is reported and its comparison
      // with the file skipped.
      if (!tail.hasMatch()) {
        missing << QStringLiteral("%1 lacks %2: %3").arg(row.control, row.suffix, shown);
        continue;
      }
      shown.chop(tail.capturedLength());
    }
    // A text with a default of its own is held as that default.
    if (row.literal) shown = *row.literal;
    // Keys have at least two digits, padded with a zero: number 4 is looked up as "04".
    const QString key = QStringLiteral("%1").arg(row.number, 2, 10, QLatin1Char('0'));
    const QString stored = framework::ReadIniValue(row.section, key, {}, english);
    // A missing key reads as the empty default and so is reported too. Only the window's text is
    // trimmed.
    if (stored != shown.trimmed())
      missing << QStringLiteral("[%1] %2=%3").arg(row.section, key, shown);
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LanguageTest, TheEnglishFileGivesEachBitrateFrameItsKbitOnceAndTheOptionsTheirTitle) {
  QFile english(QStringLiteral(MIRABANT_RESOURCE_DIR "/Lang_EnglishA.ini"));
  ASSERT_TRUE(english.open(QIODevice::ReadOnly));
  // The shipped file is copied into the program folder, so the window reads the real texts and not
  // its built-in ones.
  writeProgramFile(QStringLiteral("Lang_EnglishA.ini"), english.readAll());
  writeProgramFile(QStringLiteral("OptionsA.mbf"), "[Language]\r\nDefault=1\r\n");
  frmMain& main = open();
  main.doSetLanguage(1);
  const EncoderTabs& tabs = *main.pages().rip.CCTAB;
  EXPECT_EQ(tabs.gpMP3Bitrate->title(), QStringLiteral("Bitrate (128 kbit)"));
  tabs.ctSlideOGGBitrate->setValue(11);
  EXPECT_EQ(tabs.gpOGGBitrate->title(), QStringLiteral("Bitrate (192 kbit)"));
  // The callback stands in for showing the options window: it builds the real dialog on the host
  // it is given and checks it there. In this dialog the frame's title carries the suffix without a
  // number.
  windows.options = [](const mainwindow::OptionsWindowHost& host) {
    frmOptions dialog(host);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Default Options"));
    EXPECT_EQ(dialog.tabs().gpMP3Bitrate->title(), QStringLiteral("Bitrate (kbit)"));
  };
  main.doTask(201);
  // Without this count, a callback that never ran would leave its checks unmade and the test would
  // still pass.
  EXPECT_EQ(windows.optionDialogs, 1);
}

}  // namespace
}  // namespace tunemate::testing
