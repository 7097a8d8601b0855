/*
 * Looks up user-visible texts by section and number in the INI file named by gLangFile, and maps
 * language numbers to such files. ChooseLanguageFile sets that path; each later GetLangText call
 * reads the file anew, decodes the value and puts in the parameter. While no path is set, or when
 * a value is not found, the caller's English text is used instead.
 */
#include "framework/lang_text.h"

#include <QFileInfo>
#include <array>
#include <filesystem>

#include "framework/text_codec.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace framework {
namespace {

// Language number n is entry n - 1, so the order must stay. LegacyCodePageOf compares against
// three of these stems and has to change with them.
constexpr std::array<const char*, 6> kLanguageStems = {
    "Lang_English", "Lang_French", "Lang_TChinese", "Lang_German", "Lang_SChinese",
    "Lang_Japanese"};

QString decodeValue(const std::filesystem::path& file, const std::string& value,
                    const QString& fileName) {
  // The whole file is judged, not the value alone: a short text in a legacy code page can happen
  // to be valid UTF-8 and would then be decoded wrongly.
  const auto whole = platform::readWholeFile(file);
  if (whole && IsValidUtf8(*whole)) return QString::fromStdString(value);
  return DecodeCodePage(value, LegacyCodePageOf(fileName));
}

}  // namespace

QString GetLangText(const QString& section, int number, const QString& fallback,
                    const QString& parameter) {
  const QString& fileName = G().gLangFile;
  // Two digits at least: 7 gives "07", 123 stays "123".
  const QString key = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
  QString text = fallback;
  if (!fileName.isEmpty()) {
    const std::filesystem::path file(fileName.toStdString());
    const std::string value =
        platform::ini::readValue(file, section.toStdString(), key.toStdString());
    if (!value.empty()) text = decodeValue(file, value, fileName);
  }
  if (!parameter.isEmpty()) {
    // Applies to the fallback as well. Only the first '%' is replaced, and the inserted text is
    // not searched again, so a '%' in a path stays.
    if (const qsizetype at = text.indexOf(u'%'); at >= 0) text.replace(at, 1, parameter);
  }
  return text;
}

QString GetLangText(const LangRef& text, const QString& parameter) {
  return GetLangText(text.section, text.number, text.english, parameter);
}

QString GetLangTextWithPaths(const LangRef& text, const QStringList& paths) {
  const QString lineEnd = QStringLiteral("\r\n");
  // "In use: % Close them." with paths a and b gives "In use: a", "b" and "Close them." on three
  // lines; the replace removes the blank left before "Close".
  return GetLangText(text, paths.join(lineEnd) + lineEnd).replace(lineEnd + u' ', lineEnd);
}

QString LanguageFileName(int languageNumber, const QString& suffix) {
  if (languageNumber < 1 || languageNumber > static_cast<int>(kLanguageStems.size())) return {};
  return QLatin1String(kLanguageStems[static_cast<std::size_t>(languageNumber - 1)]) + suffix +
         QStringLiteral(".ini");
}

bool LanguageFileInstalled(int languageNumber, const QString& suffix) {
  const QString name = LanguageFileName(languageNumber, suffix);
  if (name.isEmpty()) return false;
  std::error_code error;
  // The error_code overload makes a failed look count as not installed instead of throwing.
  return std::filesystem::is_regular_file(platform::resourcePath(name.toStdString()), error);
}

void WarnOfMissingLanguageFile(Prompt& prompt, int languageNumber) {
  constexpr int kEnglish = 1;  // built into the programs: its file changes nothing shown
  const AppState& state = G();
  const QString name = LanguageFileName(languageNumber, state.profile.languageSuffix);
  if (name.isEmpty() || languageNumber == kEnglish ||
      LanguageFileInstalled(languageNumber, state.profile.languageSuffix))
    return;
  // Said in English: the file that would hold this text in the user's language is the one missing.
  prompt.showMessage(
      QStringLiteral("The language file %1 is not installed. The texts are shown in English; "
                     "choose an installed language under Language.")
          .arg(name),
      state.gAppTitle, MessageButtons::Ok, MessageIcon::Warning);
}

void ChooseLanguageFile(AppState& state, int languageNumber) {
  const QString name = LanguageFileName(languageNumber, state.profile.languageSuffix);
  if (name.isEmpty()) return;
  // The file's existence is not checked here; WarnOfMissingLanguageFile tells the user about that.
  state.gLangFile = QString::fromStdString(platform::resourcePath(name.toStdString()).string());
}

const char* LegacyCodePageOf(const QString& languageFile) {
  // Only the start of the bare file name counts, so the application's suffix and the folder do not
  // matter.
  const QString name = QFileInfo(languageFile).fileName();
  if (name.startsWith(QLatin1String("Lang_TChinese"), Qt::CaseInsensitive)) return "CP950";
  if (name.startsWith(QLatin1String("Lang_SChinese"), Qt::CaseInsensitive)) return "CP936";
  if (name.startsWith(QLatin1String("Lang_Japanese"), Qt::CaseInsensitive)) return "CP932";
  return "CP1252";
}

}  // namespace framework
