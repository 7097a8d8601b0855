/*
 * Carries the option globals between TunemateState and the settings file, both ways by one table,
 * so that an option added there is read and written alike. The kind of member pointer in an entry
 * decides whether its text is a flag or a number. The rip folder and the language index are
 * handled outside the table. gOptionsFile must be set before either call, and loading belongs
 * before saving, which overwrites the stored options with whatever the state holds.
 */
#include "audio/mainwindow/settings_file.h"

#include <variant>

#include "framework/file_helpers.h"
#include "framework/settings.h"

namespace tunemate {
namespace {

using audio::TunemateState;
using Flag = bool TunemateState::*;
using Number = std::int16_t TunemateState::*;

// Saving writes a number in full but loading evaluates `digits` characters, so `digits` must cover
// the longest value: with 1, a stored 23 would come back as 2.
struct Setting {
  const char* section;
  const char* key;
  const char* fallback;
  int digits;  // leading characters evaluated
  // The alternative held here selects the conversion in both directions.
  std::variant<Flag, Number> global;
};

// In the order they are read and written. "AudioErrorRetry" keeps 0 to 10, so two characters
// count for it: one would read a stored 10 back as 1.
const Setting kSettings[] = {
    {"Task", "PlaySound", "1", 1, Flag{&TunemateState::gPlaySound}},
    {"Task", "BadDisc", "1", 1, Flag{&TunemateState::gSeparateBadDisc}},
    {"Burn", "Finalize", "0", 1, Flag{&TunemateState::gFinalize}},
    {"Burn", "AudioWriteMethod", "0", 1, Number{&TunemateState::gAudioWriteMethod}},
    {"Rip", "AudioFileFormat", "0", 1, Number{&TunemateState::gAudioFileFormat}},
    {"Rip", "AudioReadMode", "0", 1, Number{&TunemateState::gAudioReadMode}},
    {"Rip", "AudioErrorRetry", "1", 2, Number{&TunemateState::gAudioErrorRetry}},
    {"Rip", "AudioErrorAction", "0", 1, Number{&TunemateState::gAudioErrorAction}},
    {"Rip", "MP3SampleRate", "6", 2, Number{&TunemateState::gMP3SampleRate}},
    {"Rip", "MP3Channel", "1", 1, Number{&TunemateState::gMP3Channel}},
    {"Rip", "MP3Bitrate", "9", 2, Number{&TunemateState::gMP3Bitrate}},
    {"Rip", "MP3Quality", "5", 2, Number{&TunemateState::gMP3Quality}},
    {"Rip", "OGGSampleRate", "6", 2, Number{&TunemateState::gOGGSampleRate}},
    {"Rip", "OGGChannel", "1", 1, Number{&TunemateState::gOGGChannel}},
    {"Rip", "OGGBitrate", "9", 2, Number{&TunemateState::gOGGBitrate}},
    {"Rip", "OGGQuality", "5", 2, Number{&TunemateState::gOGGQuality}},
    {"Rip", "OGGQualityEnabled", "0", 1, Flag{&TunemateState::gOGGQualityEnabled}},
    {"Rip", "WMAFormat", "23", 2, Number{&TunemateState::gWMAFormat}},
};

// The folder is text, which the table's flags and numbers cannot hold.
const QString kFolder = QStringLiteral("Folder");
const QString kTemp = QStringLiteral("TEMP");

}  // namespace

void LoadAudioSettings(TunemateState& state) {
  for (const Setting& setting : kSettings) {
    const double value = framework::ReadIniNumber(
        QLatin1String(setting.section), QLatin1String(setting.key),
        QLatin1String(setting.fallback), state.gOptionsFile, setting.digits);
    if (const Flag* flag = std::get_if<Flag>(&setting.global)) {
      // Any number but 1 turns the flag off, a stored 2 included.
      state.*(*flag) = value == 1;
    } else {
      state.*std::get<Number>(setting.global) = static_cast<std::int16_t>(value);
    }
  }
  // A folder that is gone is cleared in the state alone; the file still names it until the next
  // save writes the empty text.
  state.gTempFolder = framework::ReadIniValue(kFolder, kTemp, QString(), state.gOptionsFile);
  if (!state.gTempFolder.isEmpty() && !framework::FolderExists(state.gTempFolder))
    state.gTempFolder.clear();
}

void SaveAudioSettings(const TunemateState& state) {
  const auto write = [&](const QString& section, const QString& key, const QString& value) {
    framework::WriteIniValue(section, key, value, state.gOptionsFile);
  };
  for (const Setting& setting : kSettings) {
    const QString section = QLatin1String(setting.section);
    const QString key = QLatin1String(setting.key);
    if (const Flag* flag = std::get_if<Flag>(&setting.global)) {
      // "1" is the text that loading takes for on.
      write(section, key, state.*(*flag) ? QStringLiteral("1") : QStringLiteral("0"));
    } else {
      write(section, key, QString::number(state.*std::get<Number>(setting.global)));
    }
  }
  write(kFolder, kTemp, state.gTempFolder);
  // Written from the state although loading leaves it unread, so gLangIndex must be set before a
  // save.
  write(QStringLiteral("Language"), QStringLiteral("Default"), QString::number(state.gLangIndex));
}

}  // namespace tunemate
