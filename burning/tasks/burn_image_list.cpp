/*
 * Turns a path into what the list must know about an image, and removes rows by 1-based position.
 * measureImage drives the rest: it rejects what is no regular file, then derives size text and
 * disc class from one measured size, so the three agree.
 */
#include "burning/tasks/burn_image_list.h"

#include <filesystem>

#include "framework/disc_texts.h"

namespace burning {
namespace {

constexpr std::int64_t kCdLimit = 737'280'000;
constexpr std::int64_t kCdMargin = 24'117'248;
constexpr std::int64_t kDvdMargin = 1'048'576;
constexpr std::int16_t kSizeOnly = 3;

std::filesystem::path pathOf(const QString& path) { return std::filesystem::path(path.toStdString()); }

}  // namespace

QString imageDiscClass(std::int64_t size) {
  // An image of 700,000,000 bytes is looked up as 724,117,248; one of exactly 737,280,000 already
  // takes the small margin and is looked up as 738,328,576.
  return framework::DiscTypeBySize(size + (size < kCdLimit ? kCdMargin : kDvdMargin));
}

bool isRegularFile(const QString& path) {
  std::error_code ec;
  return !path.isEmpty() && std::filesystem::is_regular_file(pathOf(path), ec);
}

std::int64_t imageFileSize(const QString& path) {
  if (!isRegularFile(path)) return 0;
  std::error_code ec;
  const auto size = std::filesystem::file_size(pathOf(path), ec);
  // The file can vanish between the two queries; the failure value of file_size is then replaced
  // by 0.
  return ec ? 0 : static_cast<std::int64_t>(size);
}

MeasuredImage measureImage(const QString& path) {
  MeasuredImage image;
  if (!isRegularFile(path)) return image;
  BurnImageRow& row = image.row;
  row.path = path;
  row.size = imageFileSize(path);
  row.sizeText = framework::FormatSize(kSizeOnly, true, row.size);
  row.discRequired = imageDiscClass(row.size);
  image.check = row.discRequired.isEmpty() ? ImageCheck::TooLarge : ImageCheck::Accepted;
  return image;
}

bool BurnImageList::remove(int position) {
  if (position < 1 || position > count()) return false;
  rows_.erase(rows_.begin() + (position - 1));
  return true;
}

}  // namespace burning
