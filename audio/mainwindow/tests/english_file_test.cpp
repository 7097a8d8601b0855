// The English language file of the audio application holds every text its code names, with
// the code's English text; a window text with a suffix ("Bitrate" + " (kbit)") is held without
// it.
#include <gtest/gtest.h>

#include "audio/mainwindow/language_texts.h"
#include "framework/app_profile.h"
#include "framework/testing/english_file_check.h"

namespace tunemate::testing {
namespace {

using framework::testing::PassedOver;
using framework::testing::TextReference;

// Keys that the code gives two English texts: the file holds the other one, the text of the
// window shown first; these places keep their own default.
const QList<PassedOver> kSecondTexts = {
    {"Event_Message", 8, "Remove disc #%..."},  // Rip and Erase (Burn's is the file's)
    {"Burn_AudioCD", 44, "Add CD Content"},     // the duplicate-track question
};

// Texts of shared code that the audio application never shows: it has no add-files window,
// and its engines label the drive speed with texts of their own.
const QList<PassedOver> kNotShown = {
    {"Add_Files", 3, "&Abort"},
    {"Add_Files", 4, "Unsupported Unicode file name, Ignore?"},
    {"Add_Files", 5, "Ignore File"},
    {"Add_Files", 6, "Analyze backup source data"},
    {"Default", 20, "Write speed:"},
    {"Default", 21, "Read speed:"},
};

/// The window texts whose English default the table gives itself rather than the control.
QList<TextReference> tableDefaults() {
  QList<TextReference> references;
  for (const mainwindow::TextEntry& entry : LanguageTable())
    if (entry.literal)
      references.append({entry.section, entry.number, *entry.literal, entry.control});
  return references;
}

TEST(EnglishFile, HoldsEveryTextTheCodeNames) {
  QList<TextReference> references = framework::testing::TextReferencesIn(
      QStringLiteral(MIRABANT_SOURCE_DIR), {QStringLiteral("audio"), QStringLiteral("framework")},
      {QStringLiteral("framework/app_profile.cpp")});
  ASSERT_GT(references.size(), 100) << "the sources were not found";
  references += framework::testing::ProfileReferences(framework::tunemateProfile());
  references += tableDefaults();
  const QStringList differences = framework::testing::EnglishFileDifferences(
      references, QStringLiteral(MIRABANT_RESOURCE_DIR "/Lang_EnglishA.ini"),
      kSecondTexts + kNotShown);
  EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

}  // namespace
}  // namespace tunemate::testing
