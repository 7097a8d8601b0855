/*
 * Fills the choice lists of the backup options and turns chosen positions back into values. List
 * texts and values are derived from the same constants and arrays, so a position means the same in
 * both. A new project's settings are built from the options only after their indexes are fitted to
 * those arrays.
 */
#include "backup/engine/backup_options.h"

#include <algorithm>

namespace backup {
namespace {

constexpr int kDvdFirstFactor = 22;
constexpr int kLastFactor = 2;

// The first factor itself is not listed: from 22 the entries after the maximum text run 20x, 18x
// and so on to 2x. An odd first factor would end the list at 3x.
QStringList speedItems(const QString& maxText, int firstFactor) {
  QStringList items{maxText};
  for (int factor = firstFactor - 2; factor >= kLastFactor; factor -= 2)
    items << QString::number(factor) + u'x';
  return items;
}

// Must mirror the list's steps: with first factor 22, index 3 gives 22 - 6 = 16, the entry "16x".
// Index 0, the maximum entry, and indexes out of range give 0.
int speedFactor(int index, int lastIndex, int firstFactor) {
  return index >= 1 && index <= lastIndex ? firstFactor - 2 * index : 0;
}

int cdFirstFactor() { return framework::stowmateProfile().cdSpeedFactorBase; }

template <std::size_t N>
QStringList megabyteItems(const std::array<int, N>& sizes) {
  QStringList items;
  for (const int mb : sizes) items << QString::number(mb) + QStringLiteral(" MB");
  return items;
}

int lastIndexOf(const auto& list) { return static_cast<int>(list.size()) - 1; }

framework::LangRef burnBackupText(int number, const char* english) {
  return {QStringLiteral("Burn_Backup"), number, QString::fromLatin1(english)};
}

}  // namespace

QStringList DiscTypeItems() { return {QStringLiteral("CD 700 MB"), QStringLiteral("DVD 4.7 GB")}; }

QStringList DvdSpeedItems(const QString& maxText) { return speedItems(maxText, kDvdFirstFactor); }
QStringList CdSpeedItems(const QString& maxText) { return speedItems(maxText, cdFirstFactor()); }

int DvdSpeedFactor(int index) { return speedFactor(index, kLastDvdSpeedIndex, kDvdFirstFactor); }
int CdSpeedFactor(int index) { return speedFactor(index, kLastCdSpeedIndex, cdFirstFactor()); }

// The text is one more than the index, so index 0 shows "1".
QStringList StopTaskItems() {
  QStringList items;
  for (int count = 1; count <= kLastStopTaskIndex + 1; ++count) items << QString::number(count);
  return items;
}

QStringList FileSizeItems() { return megabyteItems(kSplitFileSizesMb); }
QStringList DiscSizeItems() { return megabyteItems(kSplitFreeSpacesMb); }

QStringList IncludeMaskItems() {
  return {QStringLiteral("*"), QStringLiteral("*.doc;*.xls"),
          QStringLiteral("*.bmp;*.gif;*.jpg,*.pgn;*.ico"), QStringLiteral("*.wav;*.wma;*.mp3;*.ogg"),
          QStringLiteral("*.zip;*.arj")};
}

QStringList ExcludeMaskItems() {
  return {QStringLiteral("*.exe;*.com"), QStringLiteral("*.lnk;*.url;*.db"),
          QStringLiteral("*.exe;*.com;*.pif;*.scr;*.bat;*.cmd;*.lnk;*.url;*.db"),
          QStringLiteral("*.zip;*.arj;*.bwt")};
}

// An index outside its list moves to the nearest end, so -1 becomes 0.
void FitOptionIndexes(BackupOptions& options) {
  options.stopTaskErrors = std::clamp(options.stopTaskErrors, 0, kLastStopTaskIndex);
  options.splitSize = std::clamp(options.splitSize, 0, lastIndexOf(kSplitFileSizesMb));
  options.splitSize2 = std::clamp(options.splitSize2, 0, lastIndexOf(kSplitFreeSpacesMb));
}

ProjectSettings NewProjectSettings(BackupOptions& options) {
  // Has to come before the array reads below, which check no bounds; it also corrects the caller's
  // options.
  FitOptionIndexes(options);
  ProjectSettings settings;
  settings.discType = DiscType::Dvd;
  settings.finalize = options.finalize ? 1 : 0;
  settings.autoErase = options.autoErase ? 1 : 0;
  settings.stopTaskIndex = options.stopTaskErrors;
  // The sizes are kept in megabytes, not as list positions, unlike the stop-task index.
  settings.fileSizeMb = kSplitFileSizesMb[static_cast<std::size_t>(options.splitSize)];
  settings.discSizeMb = kSplitFreeSpacesMb[static_cast<std::size_t>(options.splitSize2)];
  return settings;
}

std::array<framework::LangRef, 7> ContentsTitleTexts() {
  const framework::LangRef name = burnBackupText(13, "Name on Disc");
  // The first two columns share one title.
  return {name,
          name,
          burnBackupText(14, "Size"),
          burnBackupText(15, "Type"),
          burnBackupText(16, "Modified"),
          burnBackupText(17, "Subfolder"),
          burnBackupText(18, "Source Folder/File")};
}

}  // namespace backup
