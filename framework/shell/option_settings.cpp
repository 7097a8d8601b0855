/*
 * Moves the shared options between the application state and the settings file. Loading is split
 * into separate calls for flags, temporary folder and language, and the latter two return their
 * value for the caller to store. Saving takes everything from the state, and SaveOptions joins the
 * parts. Both directions use the same key constants, so a renamed key stays consistent but no
 * longer finds values stored earlier.
 */
#include "framework/shell/option_settings.h"

#include "framework/file_helpers.h"
#include "framework/settings.h"

namespace mainwindow {
namespace {

const QString kTask = QStringLiteral("Task");
const QString kBurn = QStringLiteral("Burn");
const QString kPlaySound = QStringLiteral("PlaySound");
const QString kBadDisc = QStringLiteral("BadDisc");
const QString kFinalize = QStringLiteral("Finalize");
const QString kAutoErase = QStringLiteral("AutoErase");
const QString kFolder = QStringLiteral("Folder");
const QString kTemp = QStringLiteral("TEMP");
const QString kLanguage = QStringLiteral("Language");
const QString kDefault = QStringLiteral("Default");
constexpr int kFirstCharacterOnly = 1;

}  // namespace

bool ReadFlag(const QString& section, const QString& key, bool fallbackOn, const QString& file) {
  const QString fallback = fallbackOn ? QStringLiteral("1") : QStringLiteral("0");
  // Only one character is read, so "10" counts as 1 and is on, while "2" is off. The fallback is
  // passed as text, in the form a stored value has.
  return framework::ReadIniNumber(section, key, fallback, file, kFirstCharacterOnly) == 1;
}

void WriteFlag(const QString& section, const QString& key, bool on, const QString& file) {
  framework::WriteIniValue(section, key, on ? QStringLiteral("1") : QStringLiteral("0"), file);
}

void LoadOptionFlags(framework::AppState& state) {
  const QString& file = state.gOptionsFile;
  state.gPlaySound = ReadFlag(kTask, kPlaySound, true, file);
  state.gSeparateBadDisc = ReadFlag(kTask, kBadDisc, true, file);
  // The cast gives null for a state that does not keep the burn flags, and the [Burn] keys are
  // then left unread.
  if (auto* burn = dynamic_cast<framework::BurnFlags*>(&state)) {
    burn->gFinalize = ReadFlag(kBurn, kFinalize, false, file);
    burn->gAutoErase = ReadFlag(kBurn, kAutoErase, true, file);
  }
}

QString LoadTempFolder(const QString& optionsFile, const QString& programFolder) {
  QString folder = framework::ReadIniValue(kFolder, kTemp, QString(), optionsFile);
  // A stored folder that has since disappeared is treated like a missing entry, so the next line
  // replaces it with the system's folder.
  if (!folder.isEmpty() && !framework::FolderExists(folder)) folder.clear();
  if (folder.isEmpty()) folder = framework::GetTempFolder();
  return framework::EnsureTempFolder(folder, programFolder);
}

int LoadLanguageIndex(const QString& optionsFile) {
  return static_cast<int>(framework::ReadIniNumber(kLanguage, kDefault, QStringLiteral("0"),
                                                   optionsFile, kFirstCharacterOnly));
}

void SaveOptionFlags(const framework::AppState& state) {
  const QString& file = state.gOptionsFile;
  WriteFlag(kTask, kPlaySound, state.gPlaySound, file);
  WriteFlag(kTask, kBadDisc, state.gSeparateBadDisc, file);
  // The same test as in loading, so a state without burn flags writes no [Burn] keys.
  if (const auto* burn = dynamic_cast<const framework::BurnFlags*>(&state)) {
    WriteFlag(kBurn, kFinalize, burn->gFinalize, file);
    WriteFlag(kBurn, kAutoErase, burn->gAutoErase, file);
  }
}

void SaveLanguageIndex(const framework::AppState& state) {
  // The whole number is written but LoadLanguageIndex reads back one character, so the index must
  // stay a single digit: 12 would return as 1.
  framework::WriteIniValue(kLanguage, kDefault, QString::number(state.gLangIndex),
                           state.gOptionsFile);
}

void SaveOptions(const framework::AppState& state) {
  SaveOptionFlags(state);
  framework::WriteIniValue(kFolder, kTemp, state.gTempFolder, state.gOptionsFile);
  SaveLanguageIndex(state);
}

}  // namespace mainwindow
