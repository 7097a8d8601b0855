// The English language file of the backup application holds every text its code names, with
// the code's English text.
#include <gtest/gtest.h>

#include "backup/mainwindow/frm_disc2.h"
#include "backup/mainwindow/frm_replace.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/app_profile.h"
#include "framework/settings.h"
#include "framework/shell/language_table.h"
#include "framework/testing/english_file_check.h"

namespace backup::testing {
namespace {

using framework::testing::PassedOver;

// Keys that the code gives two English texts: the file holds the other one, the text of the
// window shown first; these places keep their own default.
const QList<PassedOver> kSecondTexts = {
    {"Task_Result", 3, "Stopped by user"},  // the restore's rows (the backup's is the file's)
};

const QString kEnglishFile = QStringLiteral(MIRABANT_RESOURCE_DIR "/Lang_EnglishB.ini");

TEST(EnglishFile, HoldsEveryTextTheCodeNames) {
  QList<framework::testing::TextReference> references = framework::testing::TextReferencesIn(
      QStringLiteral(MIRABANT_SOURCE_DIR), {QStringLiteral("backup"), QStringLiteral("framework")},
      {QStringLiteral("framework/app_profile.cpp")});
  ASSERT_GT(references.size(), 100) << "the sources were not found";
  references += framework::testing::ProfileReferences(framework::stowmateProfile());
  const QStringList differences = framework::testing::EnglishFileDifferences(
      references, kEnglishFile, kSecondTexts);
  EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

/// The entries of `table` whose design text in `window` does not begin with the English file's
/// text (a caption may be followed by the value the dialog shows after it).
QStringList designDifferences(const QWidget& window, const QList<mainwindow::TextEntry>& table) {
  QStringList differences;
  for (const mainwindow::TextEntry& entry : table) {
    const QString shown = mainwindow::TargetText(window, entry);
    const QString key = QStringLiteral("%1").arg(entry.number, 2, 10, QLatin1Char('0'));
    const QString stored = framework::ReadIniValue(entry.section, key, {}, kEnglishFile);
    if (stored.isEmpty() || !shown.startsWith(stored))
      differences << QStringLiteral("[%1] %2=%3, the file has: %4")
                         .arg(entry.section, key, shown, stored);
  }
  return differences;
}

TEST_F(WindowTest, TheEnglishFileHoldsTheTextsOfTheRestoreQuestions) {
  state.gLangFile.clear();  // the dialogs show their design texts
  const frmDisc2 ready({});
  const frmReplace replace({});
  // Its lines LB(1) to LB(5) are written over by the set's figures under texts of their own.
  QList<mainwindow::TextEntry> readyTexts = frmDisc2::TextTable();
  readyTexts.removeIf(
      [](const mainwindow::TextEntry& entry) { return entry.control.startsWith(QLatin1String("LB")); });
  const QStringList differences = designDifferences(ready, readyTexts) +
                                  designDifferences(replace, frmReplace::TextTable());
  EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

}  // namespace
}  // namespace backup::testing
