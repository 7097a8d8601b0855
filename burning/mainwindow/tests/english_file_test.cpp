// The English language file of the burning application and the loader controller holds every
// text their code names, with the code's English text.
#include <gtest/gtest.h>

#include "framework/app_profile.h"
#include "framework/settings.h"
#include "framework/testing/english_file_check.h"

namespace mainwindow::testing {
namespace {

using framework::testing::PassedOver;

// Keys that the code gives two English texts alike in meaning: the file holds the text of
// the window shown first; these places keep their own default.
const QList<PassedOver> kSecondTexts = {
    {"Event_Message", 11, "Remove disc #%..."},  // all but Burn Data
    {"Event", 18, "Number of discs:"},  // the grab summary (Copy Disc's "disc" comes first)
    {"Start_Page", 14, "Burn Image"},   // the image page's title (the start page's task first)
    {"Burn_Data", 17, "Disc content:"},  // the label while the list has no disc
    {"Burn_Data", 45, "File or folder name duplicated!"},  // a dropped item (an edited name first)
};

// Keys whose texts differ in meaning from task to task: the file leaves them out (a comment
// there names them), so that each task shows its own.
const QList<PassedOver> kOwnTexts = {
    {"Task_Result", 14, "Disc not writable."},
    {"Task_Result", 14, "Disc not writable"},
    {"Task_Result", 14, "Disc not rewritable."},
    {"Task_Result", 26, "Write data to ISO file..."},
    {"Task_Result", 26, "Unable to get disc image."},
    {"Event_Message", 24, "Build file #%:"},
    {"Event_Message", 24, "% disc(s) image grabbed."},
};

// Texts of shared windows that only the backup application shows.
const QList<PassedOver> kBackupOnly = {
    {"Add_Files", 4, "Unsupported Unicode file name, Ignore?"},
    {"Add_Files", 5, "Ignore File"},
    {"Add_Files", 6, "Analyze backup source data"},
};

const QString kEnglishFile = QStringLiteral(MIRABANT_RESOURCE_DIR "/Lang_English.ini");

TEST(EnglishFile, HoldsEveryTextTheCodeNames) {
  QList<framework::testing::TextReference> references = framework::testing::TextReferencesIn(
      QStringLiteral(MIRABANT_SOURCE_DIR), {QStringLiteral("burning"), QStringLiteral("controller"),
                                            QStringLiteral("framework")},
      {QStringLiteral("framework/app_profile.cpp")});
  ASSERT_GT(references.size(), 100) << "the sources were not found";
  references += framework::testing::ProfileReferences(framework::pressmateProfile());
  const QStringList differences = framework::testing::EnglishFileDifferences(
      references, kEnglishFile,
      kSecondTexts + kOwnTexts + kBackupOnly);
  EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
  for (const PassedOver& own : kOwnTexts)
    EXPECT_TRUE(framework::ReadIniValue(QLatin1String(own.section),
                                        QStringLiteral("%1").arg(own.number, 2, 10, QLatin1Char('0')),
                                        {}, kEnglishFile)
                    .isEmpty())
        << own.section << " " << own.number << " would show one task's text in another";
}

}  // namespace
}  // namespace mainwindow::testing
