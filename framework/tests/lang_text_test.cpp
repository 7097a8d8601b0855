/*
 * Checks how interface texts are looked up in a language file and how that file is chosen. The
 * fixture writes raw bytes into a temporary folder, and a test points state.gLangFile at the
 * result before it calls GetLangText, which takes no path of its own. The expected texts pin down
 * the fallback to English, the replacement of '%' and the decoding of UTF-8 and legacy files.
 */
#include "framework/lang_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app_state_fixture.h"
#include "platform/program_folder.h"

namespace framework {
namespace {

class LangTextTest : public testing::AppStateTest {
 protected:
  // Takes bytes, not text, so that a test decides the encoding itself. The file is closed by its
  // destructor on return, so the content is on disk before the lookup. EXPECT is used because
  // ASSERT needs a function that returns void.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  QTemporaryDir folder_;
};

TEST_F(LangTextTest, LooksUpTwoDigitKeysWithEnglishFallback) {
  // The number is looked up as two digits, so 5 finds "05". The key "123" is a decoy: number 12
  // must give "Douze" and not "Trop".
  state.gLangFile = writeFile(
      "Lang_French.ini",
      "[Command]\r\n05=Scan en cours\r\n12=Douze\r\n07=\r\n123=Trop\r\n"
      "[Burn_Data]\r\n01=Disque n°% vide !\r\n02=% et %\r\n03=Aucun paramètre\r\n");
  // The parameter replaces the first '%' of the file's text or of the fallback: "% et %" with "x"
  // gives "x et %". An empty parameter leaves the '%' standing, and "%s%n" goes in as plain text.
  struct Case {
    const char* section;
    int number;
    const char* fallback;
    const char* parameter;
    QString expected;
  } cases[] = {
      {"Command", 5, "Scan...", "", QStringLiteral("Scan en cours")},  // key "05"
      {"command", 12, "Twelve", "", QStringLiteral("Douze")},
      {"Command", 7, "Seven", "", QStringLiteral("Seven")},  // empty value: the default
      {"Command", 9, "Nine", "", QStringLiteral("Nine")},    // missing key
      {"Other", 5, "Five", "", QStringLiteral("Five")},      // missing section
      {"Burn_Data", 1, "Disc #% content empty!", "3", QStringLiteral("Disque n°3 vide !")},
      {"Burn_Data", 1, "Disc #% content empty!", "", QStringLiteral("Disque n°% vide !")},
      {"Burn_Data", 2, "", "x", QStringLiteral("x et %")},  // only the first '%'
      {"Burn_Data", 3, "", "x", QStringLiteral("Aucun paramètre")},
      {"Missing", 4, "Disc #% of %", "%s%n", QStringLiteral("Disc #%s%n of %")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetLangText(c.section, c.number, c.fallback, c.parameter), c.expected)
        << c.section << " " << c.number;
}

TEST_F(LangTextTest, MissingFileShowsEnglish) {
  // Only the path is set; no file is written there, so the lookup has nothing to read.
  state.gLangFile = folder_.filePath("Lang_German.ini");
  EXPECT_EQ(GetLangText("Command", 2, "Scan..."), "Scan...");
  state.gLangFile.clear();
  EXPECT_EQ(GetLangText("Command", 3, "Nil"), "Nil");
}

TEST_F(LangTextTest, ReadsUtf8AndLegacyCodePageFiles) {
  // "スキャン中" in CP932 (Shift JIS with the Windows extensions).
  state.gLangFile = writeFile("Lang_JapaneseB.ini",
                              "[Command]\r\n02=\x83\x58\x83\x4C\x83\x83\x83\x93\x92\x86\r\n");
  EXPECT_EQ(GetLangText("Command", 2, "Scan..."), QStringLiteral("スキャン中"));

  // The byte order mark stands directly before "[Command]" and must not hide that section.
  state.gLangFile = writeFile("Lang_Japanese.ini",
                              "\xEF\xBB\xBF[Command]\r\n02=スキャン中\r\n");
  EXPECT_EQ(GetLangText("Command", 2, "Scan..."), QStringLiteral("スキャン中"));

  // "Télécharger" in CP1252 for a western language.
  state.gLangFile = writeFile("Lang_French.ini", "[A]\r\n01=T\xE9l\xE9\x63harger\r\n");
  // In the literal above, the letter after the second \xE9 is written \x63 because a plain 'c' is
  // a hex digit and would be taken into the escape.
  EXPECT_EQ(GetLangText("A", 1, ""), QStringLiteral("Télécharger"));
}

TEST_F(LangTextTest, LanguageFilesByNumberAndSuffix) {
  EXPECT_EQ(LanguageFileName(1, ""), "Lang_English.ini");
  EXPECT_EQ(LanguageFileName(3, "B"), "Lang_TChineseB.ini");
  EXPECT_EQ(LanguageFileName(6, "A"), "Lang_JapaneseA.ini");
  // 0 and 7 lie just outside the languages and give an empty name.
  EXPECT_EQ(LanguageFileName(0, ""), "");
  EXPECT_EQ(LanguageFileName(7, ""), "");
  EXPECT_STREQ(LegacyCodePageOf("/x/Lang_TChineseA.ini"), "CP950");
  EXPECT_STREQ(LegacyCodePageOf("/x/Lang_SChinese.ini"), "CP936");
  EXPECT_STREQ(LegacyCodePageOf("/x/Lang_German.ini"), "CP1252");

  // With this profile language 4 gets the suffix B and a path in the program folder.
  state.profile = stowmateProfile();
  ChooseLanguageFile(state, 4);
  const QString german =
      QString::fromStdString((platform::programFolder() / "Lang_GermanB.ini").string());
  EXPECT_EQ(state.gLangFile, german);
  ChooseLanguageFile(state, 0);  // not a language: unchanged
  EXPECT_EQ(state.gLangFile, german);
}

}  // namespace
}  // namespace framework
