/*
 * Keeps the folders left as a stack in a fixed array, with newest_ as its top.
 */
#include "framework/windows/browse_history.h"

#include <algorithm>

namespace framework::windows {

void BrowseHistory::record(const QString& folderLeft) {
  ++newest_;
  if (newest_ >= kEntries) {
    // From newest_ 101, entries 10 to 100 move to 0 to 90, leaving 91 for the new one.
    std::move(entries_.begin() + kDroppedWhenFull, entries_.end(), entries_.begin());
    newest_ = kEntries - kDroppedWhenFull;
  }
  entries_[static_cast<std::size_t>(newest_)] = folderLeft;
}

QString BrowseHistory::takeNewest() {
  QString folder = entries_[static_cast<std::size_t>(newest_)];
  --newest_;
  return folder;
}

void BrowseHistory::clear() {
  entries_.fill(QString());
  newest_ = -1;
}

}  // namespace framework::windows
