#pragma once
// The user-visible texts in the chosen language. A language file is an INI file per language
// ("Lang_English.ini" plus the application's suffix); its sections group the texts of one
// window or routine, keyed by the text number written with two digits. Files are UTF-8 (with
// or without BOM); a file that is not valid UTF-8 is read in its language's legacy code page.
// Thread: UI. Nothing is cached: the file is read for each text.
#include <QString>
#include <QStringList>

#include "framework/app_state.h"
#include "framework/prompt.h"

namespace framework {

/// Text `number` of `section` in gLangFile; `fallback` (the English text) when the file, the
/// section or the key is missing or the value is empty. When `parameter` is not empty, the
/// first '%' of the text is replaced by it; the text is never used as a format otherwise.
QString GetLangText(const QString& section, int number, const QString& fallback,
                    const QString& parameter = {});
QString GetLangText(const LangRef& text, const QString& parameter = {});
/// `text` with `paths` in place of its first '%', each path on a line of its own: the text
/// after them begins a new line (the blank that follows '%' in the text does not start it).
QString GetLangTextWithPaths(const LangRef& text, const QStringList& paths);

/// "Lang_English", "Lang_French", "Lang_TChinese", "Lang_German", "Lang_SChinese",
/// "Lang_Japanese" for 1..6, then `suffix` and ".ini"; empty for any other number.
QString LanguageFileName(int languageNumber, const QString& suffix);

/// True when the language file of `languageNumber` is in the program folder or among the
/// installed resources.
bool LanguageFileInstalled(int languageNumber, const QString& suffix);

/// Tells the user through `prompt` that the file of `languageNumber`, the language the settings
/// hold, is not installed, so the texts show in English; does nothing when it is installed, for
/// English, or when the number names no language.
void WarnOfMissingLanguageFile(Prompt& prompt, int languageNumber);

/// Sets gLangFile to the language file of `languageNumber` (looked up in the program folder,
/// then among the installed resources); any number outside 1..6 leaves it unchanged.
void ChooseLanguageFile(AppState& state, int languageNumber);

/// The legacy code page of a language file, told by its name: CP950 Traditional Chinese,
/// CP936 Simplified Chinese, CP932 Japanese, CP1252 otherwise.
const char* LegacyCodePageOf(const QString& languageFile);

}  // namespace framework
