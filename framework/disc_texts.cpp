/*
 * Turns block counts, medium codes, the last error number and file-system figures into display
 * texts and yes/no answers. No result is kept between calls, so each call that needs a disc figure
 * asks the library again. Sizes pass through one table of capacity classes, which serves both the
 * class a data size needs and the class of the loaded disc; the latter first goes through a wider
 * single-layer DVD limit.
 */
#include "framework/disc_texts.h"

#include <sys/statvfs.h>

#include <array>
#include <filesystem>

#include "disclib/disclib.h"
#include "framework/lang_text.h"
#include "framework/number_format.h"

namespace framework {
namespace fs = std::filesystem;
namespace {

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = kKiB * kKiB;
constexpr std::int64_t kGiB = kMiB * kKiB;

struct CapacityClass {
  std::int64_t upToBytes;
  const char* discType;
  const char* capacity;
};
// Must stay in ascending order, because the search takes the first entry that fits.
// loadedDiscClassOf also relies on the positions: 0 is the CD class and 1 the single-layer DVD.
constexpr std::array<CapacityClass, 3> kCapacityClasses = {{
    {737'280'000, "CD 700MB", "700MB"},
    {4'706'080'000, "DVD 4.7GB", "4.7GB"},
    {8'500'000'000, "DVD 8.5GB", "8.5GB"},
}};

// The limits are inclusive: 737,280,000 bytes is still a CD, one byte more a DVD. The result is
// null above the last limit, so callers test it before use.
const CapacityClass* capacityClassOf(std::int64_t bytes) {
  for (const CapacityClass& entry : kCapacityClasses)
    if (bytes <= entry.upToBytes) return &entry;
  return nullptr;
}

/// A single-layer DVD holds up to 2,298,496 blocks, a little more than the data-size class of
/// 4.7GB allows: the loaded disc is classed by what it is, not by what fits on it.
constexpr std::int64_t kSingleLayerDvdBytes = std::int64_t{2'298'496} * kBlockBytes;

// A full single-layer disc has 2,298,496 * 2,048 = 4,707,319,808 bytes, above the table's
// 4,706,080,000; the plain search would class it as 8.5GB. Sizes outside this range go through the
// table unchanged.
const CapacityClass* loadedDiscClassOf(std::int64_t bytes) {
  if (bytes > kCapacityClasses[0].upToBytes && bytes <= kSingleLayerDvdBytes)
    return &kCapacityClasses[1];
  return capacityClassOf(bytes);
}

// The products are formed in 64 bits, since a DVD's byte count does not fit in 32.
std::int64_t discBytes(std::int16_t mode) {
  switch (mode) {
    case kSizeFree: return do_GetFreeBlocksOnDisc() * kBlockBytes;
    case kSizeUsed:
      return (std::int64_t{do_GetTotalBlocksOnDisc()} - do_GetFreeBlocksOnDisc()) * kBlockBytes;
    case kSizeTotal: return std::int64_t{do_GetTotalBlocksOnDisc()} * kBlockBytes;
    default: return 0;
  }
}

// Code 0 and unknown codes are not in this list, so IsWritableMedia answers true for them.
bool isReadOnlyMedium(std::int16_t code) {
  return code == disclib::kMediumCdRom || code == disclib::kMediumDvdRom ||
         code == disclib::kMediumDdcdRom;
}

const QString kTaskResultSection = QStringLiteral("Task_Result");

}  // namespace

QString FormatSize(std::int16_t mode, bool autoUnit, std::int64_t size) {
  // A size of 0 cannot be told from "no size given": a caller that passes 0 gets the disc figure
  // chosen by `mode`.
  const std::int64_t bytes = size > 0 ? size : discBytes(mode);
  // The larger unit is tested first; otherwise the MB line would catch every size from 1 GiB on as
  // well.
  if (autoUnit && bytes >= kGiB) return FormatOneDecimal(bytes, kGiB) + QStringLiteral(" GB");
  if (autoUnit && bytes >= kMiB) return FormatOneDecimal(bytes, kMiB) + QStringLiteral(" MB");
  // Adding half a unit before the division rounds half up: 1,536 bytes give (1,536 + 512) / 1,024
  // = 2 KB, 1,535 bytes give 1 KB.
  if (bytes > kKiB) return FormatGrouped((bytes + kKiB / 2) / kKiB) + QStringLiteral(" KB");
  return bytes == 0 ? QStringLiteral("0 KB") : QStringLiteral("1 KB");
}

QString DiscTypeBySize(std::int64_t size) {
  const CapacityClass* entry = capacityClassOf(size);
  return entry ? QString::fromLatin1(entry->discType) : QString();
}

QString DiscCapacityText(std::int16_t mediumCode, bool addBlank) {
  // Tested before the block count is read, so a read-only medium costs no query to the drive.
  if (isReadOnlyMedium(mediumCode)) return {};
  const CapacityClass* entry =
      loadedDiscClassOf(std::int64_t{do_GetTotalBlocksOnDisc()} * kBlockBytes);
  if (!entry) return {};
  const QString text = QString::fromLatin1(entry->capacity);
  return addBlank ? u' ' + text : text;
}

QString MediaTypeName(std::int16_t mediumCode) {
  switch (mediumCode) {
    case 1: case 13: return QStringLiteral("CD-ROM");
    case 2: case 14: return QStringLiteral("CD-R");
    case 3: case 15: return QStringLiteral("CD-RW");
    case 4: return QStringLiteral("DVD-ROM");
    case 5: return QStringLiteral("DVD-R");
    case 6: return QStringLiteral("DVD-RAM");
    case 7: case 8: case 9: return QStringLiteral("DVD-RW");
    case 10: return QStringLiteral("DVD+RW");
    case 11: return QStringLiteral("DVD+R");
    case 12: return QStringLiteral("DVD+R DL");
    default: return {};
  }
}

bool IsWritableMedia(std::int16_t mediumCode) { return !isReadOnlyMedium(mediumCode); }

bool IsDiscEmpty() {
  const std::int32_t total = do_GetTotalBlocksOnDisc();
  const std::int32_t free = do_GetFreeBlocksOnDisc();
  // Used blocks alone do not make the disc count as filled; the number of sessions decides.
  if (total != free) return do_SessionsOnDisc() == 0;
  // Equal counts can also mean that both are 0, as when there are no figures for a disc; that is
  // not reported as empty.
  return do_GetFreeBlocksOnDisc() > 0;
}

QString GetTaskErrorText() {
  // Read once into a local: reading clears the number, so a second call in the test below would no
  // longer see the error.
  const std::int32_t error = do_GetErrorNumber();
  if (error != disclib::kErrorNone && error != disclib::kErrorMedium)
    return GetLangText(kTaskResultSection, 37, QStringLiteral("Device function error."));
  return GetLangText(kTaskResultSection, 36, QStringLiteral("Disc corrupted."));
}

std::int64_t GetDriveSpace(const QString& path) {
  if (path.isEmpty()) return 0;
  std::error_code error;
  // Made absolute so that the climb through the parents ends at the root, which exists, and not at
  // an empty path.
  fs::path at = fs::absolute(fs::path(path.toStdString()), error);
  if (error) return 0;
  while (!fs::exists(at, error) && at.has_relative_path()) at = at.parent_path();
  struct statvfs facts {};
  if (::statvfs(at.c_str(), &facts) != 0) return 0;
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize, not of f_bsize.
  return static_cast<std::int64_t>(facts.f_bavail) * static_cast<std::int64_t>(facts.f_frsize);
}

bool GetVolumeInfo(const QString& path, QString& volumeLabel, QString& fileSystem) {
  volumeLabel.clear();
  fileSystem.clear();
  // Two characters are the drive alone: "E:\" and "E:" both give "E:".
  const auto info = disclib::readVolumeInfo(path.left(2).toStdString());
  if (!info) return false;
  volumeLabel = QString::fromStdString(info->label);
  fileSystem = QString::fromStdString(info->fileSystem);
  return true;
}

QString FormatDuration(std::int32_t seconds) {
  if (seconds == 0) return QStringLiteral("1\"");
  const std::int32_t minutes = seconds / 60;
  // 125 seconds give 2 minutes and a rest of 5, shown as 2'5"; the seconds are not padded with a
  // zero.
  const std::int32_t rest = seconds - 60 * minutes;
  QString text = minutes > 0 ? QString::number(minutes) + u'\'' : QString();
  return text + QString::number(rest) + u'"';
}

}  // namespace framework
