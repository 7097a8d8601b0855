#pragma once
// The browser's history of folders left, for its Back button: 101 entries numbered 0 to 100,
// oldest first. When a 102nd entry comes, the ten oldest are dropped and the new one is stored
// as number 91. An empty entry stands for a place outside the file system. There is no
// Forward: what Back leaves is not recorded. Thread: UI.
#include <QString>
#include <array>

namespace framework::windows {

class BrowseHistory {
 public:
  static constexpr int kEntries = 101;
  static constexpr int kDroppedWhenFull = 10;

  /// Stores `folderLeft` as the newest entry.
  void record(const QString& folderLeft);
  bool canGoBack() const { return newest_ >= 0; }
  /// The newest entry, which is removed; call only when canGoBack().
  QString takeNewest();
  /// Number of the newest entry; -1 when empty.
  int newestIndex() const { return newest_; }
  QString entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  void clear();

 private:
  std::array<QString, kEntries> entries_;
  int newest_ = -1;
};

}  // namespace framework::windows
