/*
 * Checks the English texts that code names against a language file, leaving out the references a
 * list of exceptions excuses. That list is checked both ways: an entry silences every reference
 * equal to it, and an entry equal to none is reported as a difference itself, so exceptions cannot
 * outlive their cause.
 */
#include "framework/testing/english_file_check.h"

#include <algorithm>

namespace framework::testing {
namespace {

// The reference's place is not compared, so one entry excuses the same text wherever it is named,
// while a changed English text ends the excuse.
bool names(const PassedOver& entry, const TextReference& reference) {
  return reference.section == QLatin1String(entry.section) && reference.number == entry.number &&
         reference.english == QString::fromUtf8(entry.english);
}

}  // namespace

QList<TextReference> ProfileReferences(const AppProfile& profile) {
  QList<TextReference> references;
  for (const LangRef* text :
       {&profile.commandError, &profile.saveTextTitle, &profile.saveTextFilter,
        &profile.saveTextFailed, &profile.folderNotWritable, &profile.writeSpeedLabel,
        &profile.readSpeedLabel})
    references.append({text->section, text->number, text->english, QStringLiteral("profile")});
  return references;
}

QStringList EnglishFileDifferences(const QList<TextReference>& references,
                                   const QString& languageFile,
                                   const QList<PassedOver>& passedOver) {
  QList<TextReference> checked;
  for (const TextReference& reference : references) {
    const bool passed = std::any_of(passedOver.begin(), passedOver.end(),
                                    [&](const PassedOver& entry) { return names(entry, reference); });
    if (!passed) checked.append(reference);
  }
  QStringList differences = DifferencesFromLanguageFile(checked, languageFile);
  for (const PassedOver& entry : passedOver) {
    // Searches all references, not `checked`: the matching ones are gone from there, and every
    // working entry would be reported.
    const bool named = std::any_of(references.begin(), references.end(),
                                   [&](const TextReference& reference) { return names(entry, reference); });
    if (!named)
      differences << QStringLiteral("passed over but named nowhere: [%1] %2 %3")
                         .arg(QLatin1String(entry.section))
                         .arg(entry.number)
                         .arg(QString::fromUtf8(entry.english));
  }
  return differences;
}

}  // namespace framework::testing
