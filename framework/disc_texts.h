#pragma once
// Texts and tests about discs, drives and durations, over the disc library's figures for the
// drive selected there. Thread: UI. Blocks: while the drive answers. None shows a message or
// fails: a library failure gives the neutral result stated (0 bytes, empty text, false).
#include <QString>
#include <cstdint>

namespace framework {

inline constexpr std::int64_t kBlockBytes = 2048;

/// Which disc figure FormatSize shows when it is given no size.
enum SizeMode : std::int16_t { kSizeFree = 0, kSizeUsed = 1, kSizeTotal = 2 };

/// `size` bytes (when above 0; else the selected disc's free, used or total bytes by `mode`,
/// 0 for any other mode) as kilobytes rounded half up with " KB" ("0 KB" for 0, "1 KB" up to
/// 1,024); with `autoUnit` from 1 MiB on in MB, from 1 GiB on in GB, with one decimal.
QString FormatSize(std::int16_t mode, bool autoUnit, std::int64_t size);

/// The disc class a data size needs: "CD 700MB" up to 737,280,000 bytes (and for 0 or less),
/// "DVD 4.7GB" up to 4,706,080,000, "DVD 8.5GB" up to 8,500,000,000, else empty.
QString DiscTypeBySize(std::int64_t size);

/// The capacity class of the selected disc ("700MB", "4.7GB", "8.5GB", by its total blocks and
/// the limits of DiscTypeBySize, except that every single-layer DVD, up to 2,298,496 blocks, is
/// "4.7GB"; empty above them and for a read-only medium), with a blank in front when `addBlank`
/// and not empty.
QString DiscCapacityText(std::int16_t mediumCode, bool addBlank);

/// The name of a medium code of the disc library; empty for 0 and unknown codes.
QString MediaTypeName(std::int16_t mediumCode);

/// False only for the read-only media (CD-ROM, DVD-ROM, double-density CD-ROM).
bool IsWritableMedia(std::int16_t mediumCode);

/// True when the selected disc holds no data: with some blocks used, when it has no complete
/// session; with none used, when it has free blocks.
bool IsDiscEmpty();

/// The text for a failed burn, erase or image operation, by the disc library's last error
/// number (read, which clears it): "Disc corrupted." for none or a medium error, else
/// "Device function error.".
QString GetTaskErrorText();

/// Free bytes on the file system holding `path` (or its nearest existing parent folder);
/// 0 for an empty path or when it cannot be read.
std::int64_t GetDriveSpace(const QString& path);

/// The volume label and file-system name of the disc in the drive whose letter begins `path`
/// ("E:\" or "E:"). Both are emptied first; true when the disc's information could be read.
bool GetVolumeInfo(const QString& path, QString& volumeLabel, QString& fileSystem);

/// Minutes, an apostrophe (left out with the minutes when 0), seconds and a double quote;
/// 0 seconds show as 1". Minutes never turn into hours.
QString FormatDuration(std::int32_t seconds);

}  // namespace framework
