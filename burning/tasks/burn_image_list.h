#pragma once
// The Burn Disc Image page's list: the image files that the Burn Image task burns, in order,
// each onto a disc of its own, the whole list once per copy. Each row carries what was measured
// when it entered the list (size, size text, the disc class it needs); the engine measures the
// file again before each burn. The page's grid shows this model.
// Thread: UI. Sizes are whole bytes in 64 bits.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace burning {

/// One image of the list (BurnImageRow). Its Disc # is its position (1-based).
struct BurnImageRow {
  QString path;          // full path of the image file
  std::int64_t size = 0; // bytes
  QString sizeText;      // FormatSize(3, true, size)
  QString discRequired;  // "CD 700MB", "DVD 4.7GB" or "DVD 8.5GB"
  bool operator==(const BurnImageRow&) const = default;
};

/// The disc class an image of `size` bytes needs, with the margin burners want beyond the
/// image (24 MiB below 737,280,000 bytes, 1 MiB from there on); empty when no disc holds it.
QString imageDiscClass(std::int64_t size);

/// True when `path` names an existing regular file (a link to one counts): folders, devices,
/// pipes and sockets are no images.
bool isRegularFile(const QString& path);

/// The size of the file at `path` in bytes; 0 when it is missing or not a regular file.
std::int64_t imageFileSize(const QString& path);

enum class ImageCheck { Accepted, Missing, TooLarge };

/// The row an image file would get, measured now; `check` says whether it may enter the list.
struct MeasuredImage {
  ImageCheck check = ImageCheck::Missing;
  BurnImageRow row;
};
MeasuredImage measureImage(const QString& path);

class BurnImageList {
 public:
  void append(BurnImageRow row) { rows_.push_back(std::move(row)); }
  /// Removes row `position` (1-based); the rows after it move up. False outside the list.
  bool remove(int position);
  void clear() { rows_.clear(); }
  /// Replaces the whole list (a project that was opened).
  void replace(std::vector<BurnImageRow> rows) { rows_ = std::move(rows); }

  int count() const { return static_cast<int>(rows_.size()); }
  /// The row at `position`, 1 to count().
  const BurnImageRow& row(int position) const { return rows_.at(position - 1); }
  const std::vector<BurnImageRow>& rows() const { return rows_; }

 private:
  std::vector<BurnImageRow> rows_;
};

}  // namespace burning
