#pragma once
// The backup application's option lists and what their indexes mean: disc types, write
// speeds, failed discs that stop a backup, the two split thresholds and the mask suggestions;
// the settings of a new project taken from the application's options; the titles of the
// project contents list. Pure values; thread: any.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "framework/app_profile.h"

namespace backup {

enum class DiscType : std::int16_t { Cd = 0, Dvd = 1 };

/// "CD 700 MB", "DVD 4.7 GB": the disc-type list, in index order.
QStringList DiscTypeItems();

inline constexpr int kLastDvdSpeedIndex = 10;
inline constexpr int kLastCdSpeedIndex = 26;
inline constexpr int kLastStopTaskIndex = 9;

/// The speed lists: `maxText` ([Default] 3, "Max.") for index 0, then 20x .. 2x (DVD) or
/// 52x .. 2x (CD) in steps of 2.
QStringList DvdSpeedItems(const QString& maxText);
QStringList CdSpeedItems(const QString& maxText);

/// The factor ("x") that speed index `index` stands for: DVD (22 - 2k)x, CD (54 - 2k)x;
/// 0 (the drive's maximum) for index 0 and any index outside the list.
int DvdSpeedFactor(int index);
int CdSpeedFactor(int index);

/// "1" .. "10": index k stops the backup once k + 1 discs have failed.
QStringList StopTaskItems();
inline int FailedDiscLimit(int stopTaskIndex) { return stopTaskIndex + 1; }

/// Split thresholds in MB (1,048,576 bytes), in list order.
inline constexpr std::array<int, 11> kSplitFileSizesMb = {5, 10, 20, 30, 40, 50,
                                                          100, 200, 300, 400, 500};
inline constexpr std::array<int, 15> kSplitFreeSpacesMb = {1, 2, 3, 4, 5, 10, 20, 30,
                                                           40, 50, 100, 200, 300, 400, 500};
inline constexpr std::int64_t kBytesPerMb = 1048576;

/// "5 MB" .. "500 MB" and "1 MB" .. "500 MB".
QStringList FileSizeItems();
QStringList DiscSizeItems();

/// The mask suggestions: "*" first for the include list; the exclude list starts empty.
QStringList IncludeMaskItems();
QStringList ExcludeMaskItems();

/// A project's options as its file stores them: list indexes, check-box values (0 off, 1 on,
/// 2 grayed) and the two thresholds in MB.
struct ProjectSettings {
  DiscType discType = DiscType::Dvd;
  int dvdSpeedIndex = 0;
  int cdSpeedIndex = 0;
  int finalize = 0;
  int autoErase = 0;
  int stopTaskIndex = 0;
  int fileSizeMb = 10;
  int discSizeMb = 10;
  bool operator==(const ProjectSettings&) const = default;
};

/// The application's options that a new project starts from (gFinalize, gAutoErase and the
/// list indexes gStopTaskErrors, gSplitSize, gSplitSize2).
struct BackupOptions {
  bool finalize = false;
  bool autoErase = false;
  int stopTaskErrors = 1;
  int splitSize = 1;
  int splitSize2 = 5;
};

/// Brings each of the three list indexes into its list: an index above the end becomes the
/// last one, a negative one the first. The options keep the corrected values.
void FitOptionIndexes(BackupOptions& options);

/// The settings of a new project: DVD, both speeds at the maximum, finalize and auto erase
/// as the options say, the failed-disc index and the two thresholds of the options' indexes
/// (which FitOptionIndexes corrects first).
ProjectSettings NewProjectSettings(BackupOptions& options);

/// The titles of contents columns 1 to 7 ([Burn_Backup] 13 to 18; column 1 repeats the
/// title of column 2, so that icon and name stand under one title).
std::array<framework::LangRef, 7> ContentsTitleTexts();

}  // namespace backup
