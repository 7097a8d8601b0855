#pragma once
// Images composed from layouts, kept for the next preparation of the same layout. A task that
// burns a disc title again (its next copy) prepares the same recipe, and listing and composing
// a large tree again would cost more than the write itself. A kept image serves only while
// every source folder it listed is unchanged, and never once a write found one of its files
// changed or unreadable (the write then composed afresh, or left the file out).
// Thread: the calls' (UI) thread. Memory: the kept images together hold at most
// kKeptFilesBudget files; the oldest go first.
#include <cstddef>
#include <memory>
#include <vector>

#include "disclib/disc_jobs.h"

namespace disclib::detail {

class KeptImages {
 public:
  static constexpr std::size_t kKeptFilesBudget = 250'000;

  /// The kept image of exactly this recipe, when it can still serve (it becomes the newest);
  /// null otherwise. An image that can no longer serve is dropped.
  std::shared_ptr<PreparedImage> find(const std::vector<LayoutItem>& recipe);
  /// Keeps `image` as the newest, when its recipe can be kept (no source disc in it) and it fits
  /// the budget; older images go while they do not.
  void keep(const std::shared_ptr<PreparedImage>& image);
  void clear() { images_.clear(); }

 private:
  std::vector<std::shared_ptr<PreparedImage>> images_;  // oldest first
};

}  // namespace disclib::detail
