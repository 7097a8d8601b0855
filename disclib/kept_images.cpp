/*
 * Finds images by comparing whole recipes in a vector ordered by age: a hit moves to the back, and
 * trimming takes from the front.
 */
#include "disclib/kept_images.h"

#include <algorithm>

namespace disclib::detail {

namespace {

bool keepable(const PreparedImage& image) {
  return image.composeProblems.empty() && image.files <= KeptImages::kKeptFilesBudget &&
         std::none_of(image.recipe.begin(), image.recipe.end(), [](const LayoutItem& item) {
           return item.kind == LayoutItem::Kind::DiscContents;
         });
}

}  // namespace

std::shared_ptr<PreparedImage> KeptImages::find(const std::vector<LayoutItem>& recipe) {
  const auto it = std::find_if(images_.begin(), images_.end(),
                               [&](const auto& image) { return image->recipe == recipe; });
  if (it == images_.end()) return nullptr;
  std::shared_ptr<PreparedImage> image = *it;
  images_.erase(it);
  if (image->spoiled.load() || !foldersUnchanged(image->folders)) return nullptr;
  images_.push_back(image);
  return image;
}

void KeptImages::keep(const std::shared_ptr<PreparedImage>& image) {
  if (!keepable(*image)) return;
  // find() may have put this same pointer back already; a second entry would count its files
  // twice.
  std::erase(images_, image);
  images_.push_back(image);
  std::size_t files = 0;
  for (const auto& kept : images_) files += kept->files;
  // With 150,000 and then 120,000 files the sum is 270,000, so the older image goes. keepable()
  // bounds the newest, so it survives.
  while (files > kKeptFilesBudget) {
    files -= images_.front()->files;
    images_.erase(images_.begin());
  }
}

}  // namespace disclib::detail
