#pragma once
// The check that an application's English language file holds every text its code names, with
// the code's English text: the references found in its sources and the texts of its profile.
// Each application names the references its file rightly does not match: a key that the code
// gives two English texts (the file holds the one the window shows first), or a text of shared
// code that this application never shows.
#include <QList>
#include <QString>
#include <QStringList>

#include "framework/app_profile.h"
#include "framework/testing/text_references.h"

namespace framework::testing {

struct PassedOver {
  const char* section;
  int number;
  const char* english;
};

/// The texts of `profile` that the application reads.
QList<TextReference> ProfileReferences(const AppProfile& profile);

/// The differences of `references` from `languageFile`, less those in `passedOver`, and one
/// line for each entry of `passedOver` that no reference names any more.
QStringList EnglishFileDifferences(const QList<TextReference>& references,
                                   const QString& languageFile,
                                   const QList<PassedOver>& passedOver);

}  // namespace framework::testing
