/*
 * Keeps discs and their content in two flat vectors joined by discKey, and holds derived values in
 * step with them: a disc's byte total, its size text and requirement, and the number of rows per
 * disc and name. Changes to content rows go through countName, and a changed byte total is
 * followed by refreshSize. Positions shift when a disc is removed but keys do not, so content
 * refers to keys.
 */
#include "burning/tasks/data_disc_list.h"

#include <algorithm>
#include <array>

#include "framework/disc_texts.h"
#include "framework/lang_text.h"

namespace burning {
namespace {

struct CapacityClass {
  std::int64_t upToBytes;
  std::int64_t capacity;
  std::int64_t reserve;
};
constexpr std::int64_t kCdReserve = 24'117'248;
constexpr std::int64_t kDvdReserve = 1'048'576;
// Upper bounds are inclusive and the entries must stay in rising order, since the first match
// wins: 686,600,000 bytes belong to the first class, 686,600,001 to the second.
constexpr std::array<CapacityClass, 4> kCapacityClasses = {{
    {686'600'000, 686'600'000, kCdReserve},
    {737'280'000, 737'280'000, kCdReserve},
    {4'706'080'000, 4'706'080'000, kDvdReserve},
    {INT64_MAX, 8'500'000'000, kDvdReserve},
}};

const CapacityClass& capacityClassOf(std::int64_t byteTotal) {
  // The last bound is INT64_MAX, so a match is found for any total and the iterator can be
  // dereferenced.
  return *std::find_if(kCapacityClasses.begin(), kCapacityClasses.end(),
                       [&](const CapacityClass& entry) { return byteTotal <= entry.upToBytes; });
}

constexpr std::int16_t kSizeOnly = 3;

}  // namespace

std::int64_t doGetDiscCapacity(std::int16_t selector, std::int64_t byteTotal) {
  const CapacityClass& entry = capacityClassOf(byteTotal);
  switch (static_cast<CapacitySelector>(selector)) {
    case CapacitySelector::Capacity: return entry.capacity;
    case CapacitySelector::Reserve: return entry.reserve;
  }
  return 0;
}

DiscRequirement discRequirementFor(std::int64_t byteTotal) {
  const std::int64_t reserve =
      doGetDiscCapacity(static_cast<std::int16_t>(CapacitySelector::Reserve), byteTotal);
  // Saturates instead of overflowing when the total is near INT64_MAX. In the normal case
  // 700,000,000 bytes ask for 724,117,248.
  const std::int64_t need = byteTotal > INT64_MAX - reserve ? INT64_MAX : byteTotal + reserve;
  const QString type = framework::DiscTypeBySize(need);
  if (type.isEmpty())
    return {framework::GetLangText(QStringLiteral("Burn_Data"), 41, QStringLiteral("Not supported")),
            true};
  return {type, false};
}

int DataDiscList::doNewDisc(const QString& title) {
  DataDiscRow disc;
  disc.discKey = ++lastDiscKey_;
  disc.title = title.left(kMaxDiscTitleLength);
  refreshSize(disc);
  discs_.push_back(std::move(disc));
  return discCount();
}

void DataDiscList::removeDisc(int position) {
  if (position < 1 || position > discCount()) return;
  const int key = discs_[position - 1].discKey;
  eraseContentOf(key);
  discs_.erase(discs_.begin() + (position - 1));
  // Giving the newest key back cannot create a duplicate, as the remaining discs have smaller
  // keys. With keys 1, 2 and 3, removing key 3 lets the next disc take 3 again, while removing key
  // 2 leaves the counter at 3.
  if (key == lastDiscKey_) --lastDiscKey_;
  if (discs_.empty()) lastDiscKey_ = 0;
}

void DataDiscList::clear() {
  discs_.clear();
  content_.clear();
  nameCounts_.clear();
  lastDiscKey_ = 0;
}

bool DataDiscList::addContent(const DiscContentRow& item) {
  // Looked up first so that an unknown key leaves rows, counts and totals untouched.
  DataDiscRow* disc = discWithKey(item.discKey);
  if (!disc) return false;
  content_.push_back(item);
  countName(item, 1);
  disc->byteTotal += item.byteTotal;
  refreshSize(*disc);
  return true;
}

void DataDiscList::renameContent(std::size_t index, const QString& name) {
  if (index >= content_.size()) return;
  // The old name must be counted off before it is overwritten, because countName builds its key
  // from the row.
  countName(content_[index], -1);
  content_[index].name = name;
  countName(content_[index], 1);
}

void DataDiscList::removeContent(std::size_t index) {
  if (index >= content_.size()) return;
  if (DataDiscRow* disc = discWithKey(content_[index].discKey)) {
    disc->byteTotal -= content_[index].byteTotal;
    refreshSize(*disc);
  }
  countName(content_[index], -1);
  content_.erase(content_.begin() + static_cast<std::ptrdiff_t>(index));
}

void DataDiscList::clearContentOf(int discKey) {
  eraseContentOf(discKey);
  if (DataDiscRow* disc = discWithKey(discKey)) {
    disc->byteTotal = 0;
    refreshSize(*disc);
  }
}

void DataDiscList::setTitle(int position, const QString& title) {
  if (position >= 1 && position <= discCount())
    discs_[position - 1].title = title.left(kMaxDiscTitleLength);
}

bool DataDiscList::hasContentNamed(int discKey, const QString& name, std::size_t skipIndex) const {
  const int rows = nameCounts_.value({discKey, name});
  // Two or more rows settle the answer, since at most one of them can be skipped; a single one has
  // to be compared with the skipped row. The default skipIndex lies past the end and skips
  // nothing.
  if (rows != 1 || skipIndex >= content_.size()) return rows > 0;
  const DiscContentRow& skipped = content_[skipIndex];
  return skipped.discKey != discKey || skipped.name != name;
}

void DataDiscList::countName(const DiscContentRow& item, int change) {
  const std::pair<int, QString> key{item.discKey, item.name};
  const int rows = nameCounts_.value(key) + change;
  if (rows > 0) {
    nameCounts_.insert(key, rows);
  } else {
    nameCounts_.remove(key);
  }
}

void DataDiscList::eraseContentOf(int discKey) {
  // The predicate runs once per row, so a removed row is counted off once, while its name is still
  // there to read.
  std::erase_if(content_, [&](const DiscContentRow& item) {
    if (item.discKey != discKey) return false;
    countName(item, -1);
    return true;
  });
}

DataDiscRow* DataDiscList::discWithKey(int discKey) {
  const auto disc = std::find_if(discs_.begin(), discs_.end(),
                                 [&](const DataDiscRow& row) { return row.discKey == discKey; });
  return disc == discs_.end() ? nullptr : &*disc;
}

std::vector<DiscContentRow> DataDiscList::contentOf(int discKey) const {
  std::vector<DiscContentRow> rows;
  std::copy_if(content_.begin(), content_.end(), std::back_inserter(rows),
               [&](const DiscContentRow& item) { return item.discKey == discKey; });
  return rows;
}

void DataDiscList::refreshSize(DataDiscRow& disc) {
  disc.dataSizeText = framework::FormatSize(kSizeOnly, true, disc.byteTotal);
  disc.requirement = discRequirementFor(disc.byteTotal);
}

}  // namespace burning
