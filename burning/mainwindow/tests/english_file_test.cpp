// The English language file of the burning application and the loader controller holds every
// text their code names, with the code's English text.
#include <gtest/gtest.h>

#include "framework/app_profile.h"
#include "framework/testing/english_file_check.h"

namespace mainwindow::testing {
namespace {

using framework::testing::PassedOver;

// Keys that the code gives two English texts: the file holds the other one, the text of the
// window shown first; these places keep their own default.
const QList<PassedOver> kSecondTexts = {
    {"Task_Result", 14, "Disc not writable"},         // Copy Disc (Burn Data's is the file's)
    {"Task_Result", 14, "Disc not rewritable."},      // Erase
    {"Task_Result", 26, "Unable to get disc image."},  // Grab Image (Build ISO's is the file's)
    {"Task_Result", 33, "Disc empty"},                // Test Disc
    {"Event_Message", 11, "Remove disc #%..."},       // all but Burn Data
    {"Event_Message", 24, "% disc(s) image grabbed."},  // Grab Image (Build ISO's is the file's)
    {"Event", 18, "Number of discs:"},  // the grab summary (Copy Disc's "disc" comes first)
    {"Start_Page", 14, "Burn Image"},   // the image page's title (the start page's task first)
    {"Burn_Data", 3, "Step-3. Burn"},   // the step tab after the page was left in Build mode
    {"Burn_Data", 17, "Disc content:"},  // the label while the list has no disc
    {"Burn_Data", 45, "File or folder name duplicated!"},  // a dropped item (an edited name first)
};

// Texts of shared windows that only the backup application shows.
const QList<PassedOver> kBackupOnly = {
    {"Add_Files", 4, "Unsupported Unicode file name, Ignore?"},
    {"Add_Files", 5, "Ignore File"},
    {"Add_Files", 6, "Analyze backup source data"},
};

TEST(EnglishFile, HoldsEveryTextTheCodeNames) {
  QList<framework::testing::TextReference> references = framework::testing::TextReferencesIn(
      QStringLiteral(MIRABANT_SOURCE_DIR), {QStringLiteral("burning"), QStringLiteral("controller"),
                                            QStringLiteral("framework")},
      {QStringLiteral("framework/app_profile.cpp")});
  ASSERT_GT(references.size(), 100) << "the sources were not found";
  references += framework::testing::ProfileReferences(framework::pressmateProfile());
  const QStringList differences = framework::testing::EnglishFileDifferences(
      references, QStringLiteral(MIRABANT_RESOURCE_DIR "/Lang_English.ini"),
      kSecondTexts + kBackupOnly);
  EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

}  // namespace
}  // namespace mainwindow::testing
