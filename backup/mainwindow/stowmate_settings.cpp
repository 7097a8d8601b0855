/*
 * Moves the backup application's settings between the state object and its options file, and picks
 * the folder for work files. Loading and saving mirror each other key by key; the option flags and
 * the language index go through the shell's shared functions. The file path comes from the state
 * itself, so gOptionsFile must be set before any of the calls. The work folder touches neither the
 * state nor the options file.
 */
#include "backup/mainwindow/stowmate_settings.h"

#include <QDir>

#include "backup/engine/stowmate_state.h"
#include "framework/file_helpers.h"
#include "framework/settings.h"
#include "framework/shell/option_settings.h"

namespace backup {
namespace {

const QString kBurn = QStringLiteral("Burn");
const QString kRestore = QStringLiteral("Restore");
const QString kDefault = QStringLiteral("Default");
const QString kStopTask = QStringLiteral("StopTask");
const QString kSplitSize = QStringLiteral("SplitSize");
const QString kSplitSize2 = QStringLiteral("SplitSize2");
constexpr int kOneDigit = 1;
constexpr int kTwoDigits = 2;
constexpr int kLastRestoreMode = kSkipExisting;

// The digit limit cuts the stored text before it becomes a number: "125" under SplitSize reads as
// 12, which also keeps the value within 16 bits.
std::int16_t readIndex(const QString& section, const QString& key, const char* fallback,
                       int digits, const QString& file) {
  return static_cast<std::int16_t>(
      framework::ReadIniNumber(section, key, QString::fromLatin1(fallback), file, digits));
}

void writeNumber(const QString& section, const QString& key, int value, const QString& file) {
  framework::WriteIniValue(section, key, QString::number(value), file);
}

}  // namespace

void LoadStowmateSettings(StowmateState& state) {
  const QString& file = state.gOptionsFile;
  mainwindow::LoadOptionFlags(state);
  state.gStopTaskErrors = readIndex(kBurn, kStopTask, "1", kOneDigit, file);
  state.gSplitSize = readIndex(kBurn, kSplitSize, "1", kTwoDigits, file);
  state.gSplitSize2 = readIndex(kBurn, kSplitSize2, "5", kTwoDigits, file);
  state.gRestoreMode = readIndex(kRestore, kDefault, "0", kOneDigit, file);
  // One digit can still be 4 to 9, which is no restore mode: a stored 7 becomes kConfirmReplace,
  // while 0 to 3 stay.
  if (state.gRestoreMode > kLastRestoreMode) state.gRestoreMode = kConfirmReplace;
}

void SaveStowmateSettings(const StowmateState& state) {
  const QString& file = state.gOptionsFile;
  mainwindow::SaveOptionFlags(state);
  writeNumber(kBurn, kStopTask, state.gStopTaskErrors, file);
  writeNumber(kBurn, kSplitSize, state.gSplitSize, file);
  writeNumber(kBurn, kSplitSize2, state.gSplitSize2, file);
  writeNumber(kRestore, kDefault, state.gRestoreMode, file);
  mainwindow::SaveLanguageIndex(state);
}

int LoadStowmateLanguage(const StowmateState& state) {
  return mainwindow::LoadLanguageIndex(state.gOptionsFile);
}

WorkFolder::WorkFolder(const QString& programFolder) {
  auto own = std::make_unique<QTemporaryDir>(
      QDir(framework::GetTempFolder()).filePath(QStringLiteral("mirabant-stowmate-XXXXXX")));
  // own_ is set only for a folder made here; in the other branch it stays null, so the destructor
  // leaves the fallback folder in place.
  if (own->isValid()) {
    own_ = std::move(own);
    path_ = own_->path() + u'/';
  } else {
    path_ = framework::EnsureTempFolder(QString(), programFolder);
  }
}

WorkFolder::~WorkFolder() = default;

}  // namespace backup
