// File dialog filters in the form Qt reads, and the suffix a save dialog gives a typed name.
#include <gtest/gtest.h>

#include "framework/prompt.h"

namespace framework {
namespace {

// The blank after "WAV files " is dropped before the parenthesis is added. FilterPatterns reads
// the first entry alone: its *.wav comes from that entry's second pattern, not from the WAV entry,
// and a text without patterns gives an empty list.
TEST(FileFilter, PatternsAreSeparatedBySpacesAndTheFirstEntryLeads) {
  const QString filter = NameFilters(
      {NameFilter(QStringLiteral("All supported files"),
                  {QStringLiteral("*.mp3"), QStringLiteral("*.wav")}),
       NameFilter(QStringLiteral("WAV files "), {QStringLiteral("*.wav")})});
  EXPECT_EQ(filter, QStringLiteral("All supported files (*.mp3 *.wav);;WAV files (*.wav)"));
  EXPECT_EQ(FilterPatterns(filter), (QStringList{"*.mp3", "*.wav"}));
  EXPECT_EQ(FilterPatterns(QStringLiteral("Nothing")), QStringList());
}

// The suffix is compared without regard to case, so Party.BCP stays as typed. A dot elsewhere in
// the name, or another ending, does not count: notes.txt becomes notes.txt.bcp. An empty name
// stays empty.
TEST(FileFilter, ASavedNameWithoutTheFiltersSuffixGetsIt) {
  const QString project = NameFilter(QStringLiteral("Burn Audio CD Project"), {"*.bcp"});
  const QString text = NameFilter(QStringLiteral("Text File"), {"*.txt"});
  const struct {
    const char* typed;
    const QString& filter;
    const char* saved;
  } cases[] = {
      {"/d/Party", project, "/d/Party.bcp"},
      {"/d/Party.bcp", project, "/d/Party.bcp"},
      {"/d/Party.BCP", project, "/d/Party.BCP"},
      {"/d/Best.of 2020", project, "/d/Best.of 2020.bcp"},
      {"/d/notes.txt", project, "/d/notes.txt.bcp"},
      {"/d.x/record-export", text, "/d.x/record-export.txt"},
      {"", text, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithFilterSuffix(QString::fromUtf8(c.typed), c.filter), QString::fromUtf8(c.saved))
        << c.typed;
  // The pattern * names no suffix, so there is nothing to add.
  EXPECT_EQ(WithFilterSuffix(QStringLiteral("/d/a"), QStringLiteral("All files (*)")),
            QStringLiteral("/d/a"));
}

}  // namespace
}  // namespace framework
