#pragma once
// The browser's file list as the add work sees it while the browser hands it over (the other
// system's gBrowseSelection held the file list control itself). Items are numbered from 1.
// Changes made through this interface never count as the user's selection.
// Thread: UI only.
#include <QString>

namespace framework::windows {

class BrowseItems {
 public:
  virtual ~BrowseItems() = default;
  virtual int itemCount() const = 0;
  virtual QString itemPath(int item) const = 0;
  virtual bool isFolder(int item) const = 0;
  virtual bool isSelected(int item) const = 0;
  virtual void setSelected(int item, bool selected) = 0;
  /// False once the item was handed over; the browser then skips it in Select All.
  virtual bool isAvailable(int item) const = 0;
  virtual void clearAvailable(int item) = 0;
};

/// The list being handed over (gBrowseSelection), or nullptr outside a hand-over.
BrowseItems* CurrentBrowseSelection();

/// Publishes `items` as the current selection for its own lifetime; nests.
class BrowseSelectionScope {
 public:
  explicit BrowseSelectionScope(BrowseItems& items);
  ~BrowseSelectionScope();
  BrowseSelectionScope(const BrowseSelectionScope&) = delete;
  BrowseSelectionScope& operator=(const BrowseSelectionScope&) = delete;

 private:
  BrowseItems* previous_;
};

}  // namespace framework::windows
