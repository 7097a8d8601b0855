/*
 * Checks the splash, about and language windows by building them and reading back their widgets.
 * The windows take their input from the fixture's `state` and from language files on disk, so a
 * test sets both before it constructs a window. The language tests put real files into the program
 * folder through an object whose lifetime bounds them, then compare the options shown, the one
 * checked and the number left in `gLangIndex` after closing.
 */
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "framework/lang_text.h"
#include "framework/settings.h"
#include "framework/wait.h"
#include "framework/windows/frm_about.h"
#include "framework/windows/frm_flash.h"
#include "framework/windows/frm_language.h"
#include "framework/windows/pictures.h"
#include "framework/windows/tests/windows_fixture.h"
#include "platform/program_folder.h"

namespace framework::windows {
namespace {

using testing::WindowsTest;
using SmallWindows = WindowsTest;

// One clock started before both splashes times the pair. The QPointers turn null when the windows
// are destroyed, which is how the test sees that each closed itself; the splash without a logo
// must go too, although it never became visible.
TEST_F(SmallWindows, theSplashClosesItselfWithOrWithoutItsLogo) {
  WindowsProfile withoutLogo = profile;
  withoutLogo.logoFile = QStringLiteral("Bin/NoSuchLogo.png");
  QElapsedTimer clock;
  clock.start();
  QPointer<frmFlash> shown = ShowSplash(profile);
  QPointer<frmFlash> unseen = ShowSplash(withoutLogo);
  ASSERT_TRUE(shown && unseen);
  EXPECT_TRUE(shown->isVisible());  // showing it returned at once
  EXPECT_FALSE(unseen->isVisible());
  EXPECT_LT(clock.elapsed(), frmFlash::kShownMs);
  // The 6000 ms limit ends the wait if a splash stays, so the null checks below fail instead of
  // the test hanging.
  WaitUntil([&] { return (shown.isNull() && unseen.isNull()) || clock.elapsed() > 6000; });
  EXPECT_TRUE(shown.isNull());
  EXPECT_TRUE(unseen.isNull());
  // Guards against a splash that vanishes early; the 50 ms allow for timer inaccuracy.
  EXPECT_GE(clock.elapsed(), frmFlash::kShownMs - 50);
}

TEST_F(SmallWindows, theAboutCaptionNamesTheApplication) {
  frmAbout plain(profile, ResourcePicture(profile.logoFile));
  EXPECT_EQ(plain.windowTitle(), QStringLiteral("About Mirabant Pressmate"));
  EXPECT_EQ(plain.findChild<QPushButton*>(QStringLiteral("CMD0"))->text(), QStringLiteral("&OK"));
  EXPECT_EQ(plain.findChild<QLabel*>(QStringLiteral("LBVersion"))->text(),
            QStringLiteral("Version " MIRABANT_VERSION));

  const QString file = folder.filePath(QStringLiteral("Lang_French.ini"));
  WriteIniValue(QStringLiteral("About_Window"), QStringLiteral("01"),
                QStringLiteral("\u00C0 propos de %"), file);
  // Must be set before `french` is constructed, since the texts are checked without any later
  // refresh. The "%" in entry 01 gives way to the application name, that in entry 03 to the
  // version.
  state.gLangFile = file;
  WriteIniValue(QStringLiteral("About_Window"), QStringLiteral("03"), QStringLiteral("Version : %"),
                file);
  frmAbout french(profile, QPixmap());
  EXPECT_EQ(french.windowTitle(), QStringLiteral("\u00C0 propos de Mirabant Pressmate"));
  EXPECT_EQ(french.findChild<QLabel*>(QStringLiteral("LBVersion"))->text(),
            QStringLiteral("Version : " MIRABANT_VERSION));
  french.findChild<QPushButton*>(QStringLiteral("CMD0"))->click();
  EXPECT_FALSE(french.isVisible());
}

/// Language files of the burning application in the program folder, for the life of the object.
class InstalledLanguages {
 public:
  // Writing a single entry is enough to make each file exist. The full paths are kept so that the
  // destructor removes exactly these names.
  explicit InstalledLanguages(const QList<int>& numbers) {
    const QDir program(QString::fromStdString(platform::programFolder().string()));
    for (int number : numbers) {
      files_ << program.filePath(LanguageFileName(number, {}));
      WriteIniValue(QStringLiteral("Menu"), QStringLiteral("01"), QStringLiteral("Task"), files_.last());
    }
  }
  ~InstalledLanguages() {
    for (const QString& file : files_) QFile::remove(file);
  }

 private:
  QStringList files_;
};

/// The language numbers of the options offered, from the top.
QList<int> offeredFromTop(const frmLanguage& chooser) {
  // The tests call this on a chooser that was not shown, where isVisible() would be false for
  // every option; isVisibleTo() tells which ones would appear with it.
  QList<QRadioButton*> options;
  for (int number = 1; number <= frmLanguage::kLanguages; ++number)
    if (chooser.option(number)->isVisibleTo(&chooser)) options << chooser.option(number);
  std::sort(options.begin(), options.end(),
            [](QRadioButton* a, QRadioButton* b) { return a->y() < b->y(); });
  QList<int> numbers;
  // The object name is three characters followed by a number counted from 0, so a name ending in 5
  // there gives language 6.
  for (QRadioButton* option : options) numbers << option->objectName().mid(3).toInt() + 1;
  return numbers;
}

// One run of the chooser. For {9, 1, 0, 1} it opens with 9, finds option 1 checked, closes without
// OK and still expects 1 to be stored.
struct ChooserCase {
  std::int16_t before;  // gLangIndex when the chooser opens
  int checked;          // language number whose option is checked then
  int choose;           // language number the user picks; 0: closes without OK
  std::int16_t after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChooserCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const ChooserCase& c, std::ostream* out) {
  *out << "from " << c.before << " choose " << c.choose << " gives " << c.after;
}

class LanguageChooser : public WindowsTest, public ::testing::WithParamInterface<ChooserCase> {};

TEST_P(LanguageChooser, storesTheChosenNumber) {
  // All six files are in place before the chooser is built, so that the result depends on
  // `gLangIndex` alone.
  const InstalledLanguages all({1, 2, 3, 4, 5, 6});
  const ChooserCase& c = GetParam();
  state.gLangIndex = c.before;
  frmLanguage chooser;
  EXPECT_TRUE(chooser.option(c.checked)->isChecked());
  if (c.choose) {
    chooser.option(c.choose)->click();
    chooser.findChild<QPushButton*>(QStringLiteral("cmdXPStyle0"))->click();
  } else {
    chooser.reject();
  }
  EXPECT_EQ(state.gLangIndex, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChooser,
    ::testing::Values(ChooserCase{0, 1, 0, 1},   // never chosen: English, also without OK
                      ChooserCase{9, 1, 0, 1},   // out of range: English
                      ChooserCase{-3, 1, 0, 1},
                      ChooserCase{4, 4, 0, 4},   // German stays when closed
                      ChooserCase{1, 1, 6, 6},   // Japanese
                      ChooserCase{1, 1, 3, 3},   // Traditional Chinese
                      ChooserCase{5, 5, 2, 2}));

TEST_F(SmallWindows, theChoosersOptionsStandInTheirOrder) {
  const InstalledLanguages all({1, 2, 3, 4, 5, 6});
  frmLanguage chooser;
  // The order on screen is not the numeric one: 3 comes last and 6 stands before 5.
  EXPECT_EQ(offeredFromTop(chooser), (QList<int>{1, 2, 4, 6, 5, 3}));
  EXPECT_EQ(chooser.option(3)->text(), QStringLiteral("Traditional Chinese"));
  EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Language"));
}

TEST_F(SmallWindows, theChooserOffersOnlyTheLanguagesWhoseFileIsInstalled) {
  struct Case {
    QList<int> installed;
    std::int16_t before;  // gLangIndex when the chooser opens
    QList<int> offered;   // from the top
    int checked;
  };
  const Case cases[] = {
      {{1}, 1, {1}, 1},
      {{}, 1, {1}, 1},             // English is offered even without its file
      {{1}, 2, {1}, 1},            // French chosen before its file went away
      {{1, 4, 3}, 4, {1, 4, 3}, 4},  // German, then Traditional Chinese, closed up
      {{1, 4, 3}, 5, {1, 4, 3}, 1},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so the files of one case are gone before the next case
    // installs its own.
    const InstalledLanguages files(c.installed);
    state.gLangIndex = c.before;
    frmLanguage chooser;
    EXPECT_EQ(offeredFromTop(chooser), c.offered) << c.before;
    EXPECT_TRUE(chooser.option(c.checked)->isChecked()) << c.before;
    auto* ok = chooser.findChild<QPushButton*>(QStringLiteral("cmdXPStyle0"));
    EXPECT_LE(ok->geometry().bottom(), chooser.height()) << c.before;
    // `offered` runs from the top, so its last entry is the lowest option, and OK has to lie below
    // it and still inside the window however many options are hidden.
    EXPECT_GT(ok->y(), chooser.option(c.offered.last())->geometry().bottom()) << c.before;
    ok->click();
    // OK without a new choice stores the checked option: in the last case 5 has no file, so 1 is
    // checked and replaces it.
    EXPECT_EQ(state.gLangIndex, c.checked) << c.before;
  }
}

TEST_F(SmallWindows, screenshots) {
  const InstalledLanguages all({1, 2, 3, 4, 5, 6});
  state.gLangIndex = 4;
  frmLanguage chooser;
  chooser.show();
  // Lets the event loop run so that the window is laid out and painted before it is grabbed. The
  // test only checks that the pictures could be saved, not what they show.
  QTest::qWait(50);
  EXPECT_TRUE(chooser.grab().save(QDir(testing::OutputFolder()).filePath(QStringLiteral("language.png"))));
  frmAbout about(profile, ResourcePicture(profile.logoFile));
  about.show();
  QTest::qWait(50);
  EXPECT_TRUE(about.grab().save(QDir(testing::OutputFolder()).filePath(QStringLiteral("about.png"))));
}

}  // namespace
}  // namespace framework::windows
