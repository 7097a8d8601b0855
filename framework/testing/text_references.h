#pragma once
// The language texts that an application's code names: every section, text number and English
// default written in its sources, found by reading the sources themselves, so that a text added
// anywhere is checked against the English language file without being listed by hand.
//
// The forms read: a section, a number and an English text side by side (the arguments of
// GetLangText, a LangRef, a table row), where the section is written out or is a named constant
// of the sources; and calls of a helper that takes a number and an English text and hands them
// on with a section of its own. Adjacent string literals are joined. Test, bench and fuzz
// sources are passed over.
#include <QList>
#include <QString>
#include <QStringList>

namespace framework::testing {

struct TextReference {
  QString section;
  int number = 0;
  QString english;
  QString where;  // "folder/file.cpp:line"
};

/// The references in the C++ sources under each of `folders` (relative to `sourceRoot`), less
/// those of the files named in `skippedFiles` (relative paths).
QList<TextReference> TextReferencesIn(const QString& sourceRoot, const QStringList& folders,
                                      const QStringList& skippedFiles = {});

/// One line for each reference whose text number in `section` of `languageFile` is missing or
/// holds another text: "[section] NN=english (where), the file has: ...".
QStringList DifferencesFromLanguageFile(const QList<TextReference>& references,
                                        const QString& languageFile);

}  // namespace framework::testing
