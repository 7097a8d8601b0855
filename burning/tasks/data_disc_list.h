#pragma once
// The data discs of the Burn Data page: one row per disc to produce, each with the files and
// folders of its content. Burn Data burns the rows, Build ISO writes one image file per row.
// The page's grids show this model; the engines only read it.
// Thread: UI. Sizes are whole bytes in 64 bits.
#include <QHash>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace burning {

/// Longest title a disc may carry (the volume id of its disc or the name of its image).
inline constexpr int kMaxDiscTitleLength = 16;

/// What the class of a data size keeps free for the file system's own structures.
enum class CapacitySelector : std::int16_t { Capacity = 0, Reserve = 1 };

/// The capacity (selector Capacity) or the reserve (Reserve) of the class that holds
/// `byteTotal`; 0 for any other selector value.
std::int64_t doGetDiscCapacity(std::int16_t selector, std::int64_t byteTotal);

/// The disc a data size needs, with the reserve of its class added: "CD 700MB", "DVD 4.7GB",
/// "DVD 8.5GB", or "Not supported" (language text) with `notSupported` set.
struct DiscRequirement {
  QString discRequired;
  bool notSupported = false;
};
DiscRequirement discRequirementFor(std::int64_t byteTotal);

/// One file or folder of a data disc: it lies at the root of the disc under `name`.
struct DiscContentRow {
  int discKey = 0;
  bool isFolder = false;
  QString name;          // the name on the disc
  QString sourcePath;    // the full local path
  std::int64_t byteTotal = 0;  // the item's bytes plus its 4,096-byte allowance
};

/// One data disc. Its Disc # is its position in the list (1-based).
struct DataDiscRow {
  int discKey = 0;
  QString title;
  std::int64_t byteTotal = 0;  // the sum of its content rows' byte totals
  QString dataSizeText;        // FormatSize(3, true, byteTotal)
  DiscRequirement requirement;
};

class DataDiscList {
 public:
  /// Appends a disc with the next key and returns its position. The title is cut to
  /// kMaxDiscTitleLength characters; two discs may have the same title.
  int doNewDisc(const QString& title);
  /// Removes the disc at `position` (1-based) with its content; the newest key is given back.
  /// Positions outside the list change nothing.
  void removeDisc(int position);
  /// Empties the list and its content; keys start again from 1.
  void clear();

  /// Appends one content row to the disc with `item.discKey` and adds its byte total to the
  /// disc's. False (nothing changed) when no disc has that key.
  bool addContent(const DiscContentRow& item);
  /// Gives content row `index` (0-based, into contentRows()) the name `name`; the source stays.
  void renameContent(std::size_t index, const QString& name);
  /// Removes content row `index` and takes its byte total off its disc's. Outside: nothing.
  void removeContent(std::size_t index);
  /// Removes every content row of the disc with `discKey`; its byte total becomes 0.
  void clearContentOf(int discKey);
  /// The title of the disc at `position`, cut to kMaxDiscTitleLength characters.
  void setTitle(int position, const QString& title);
  /// Whether a content row of the disc with `discKey`, other than row `skipIndex`, has exactly
  /// the name `name` (letter case counts). Takes the same time however many rows there are.
  bool hasContentNamed(int discKey, const QString& name,
                       std::size_t skipIndex = static_cast<std::size_t>(-1)) const;

  int discCount() const { return static_cast<int>(discs_.size()); }
  /// The disc at `position`, 1 to discCount().
  const DataDiscRow& disc(int position) const { return discs_.at(position - 1); }
  /// Every content row, of all discs, in list order.
  const std::vector<DiscContentRow>& contentRows() const { return content_; }
  /// The content rows of one disc, in list order.
  std::vector<DiscContentRow> contentOf(int discKey) const;
  int lastDiscKey() const { return lastDiscKey_; }

 private:
  void refreshSize(DataDiscRow& disc);
  DataDiscRow* discWithKey(int discKey);
  void countName(const DiscContentRow& item, int change);
  void eraseContentOf(int discKey);

  std::vector<DataDiscRow> discs_;
  std::vector<DiscContentRow> content_;
  // How many content rows of each disc carry each name: an add of thousands of items asks for
  // every item whether its name is taken.
  QHash<std::pair<int, QString>, int> nameCounts_;
  int lastDiscKey_ = 0;
};

}  // namespace burning
