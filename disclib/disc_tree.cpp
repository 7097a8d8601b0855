#include "disclib/disc_tree.h"

#include "disclib/burn_libraries.h"
#include "platform/medium_declaration.h"

namespace disclib::detail {

std::optional<int> DiscTree::newestSessionStart(const DriveAddress& address) {
  if (address.simulated) {
    // A disc declared blank may still hold an older image in its file: it does not count.
    const auto declared = platform::readMediumDeclaration(address.node);
    if (!declared || declared->state == platform::DiscState::Blank) return std::nullopt;
  }
  auto grabbed = GrabbedDrive::acquire(address, kGrabPlain);
  if (!grabbed) return std::nullopt;
  const auto status = isoburn_disc_get_status(grabbed->drive());
  if (status != burn::BURN_DISC_APPENDABLE && status != burn::BURN_DISC_FULL) return std::nullopt;
  int start = 0;
  if (isoburn_disc_get_msc1(grabbed->drive(), &start) <= 0) return std::nullopt;
  return start;
}

std::shared_ptr<const DiscTree> DiscTree::read(const DriveAddress& address) {
  const auto start = newestSessionStart(address);
  return start ? readSession(address, *start) : nullptr;
}

std::shared_ptr<const DiscTree> DiscTree::readSession(const DriveAddress& address, int start) {
  IsoDataSource* rawSource = nullptr;
  if (iso_data_source_new_from_file(address.node.c_str(), &rawSource) < 0) return nullptr;
  IsoDataSourcePtr source(rawSource);
  IsoReadOpts* rawOpts = nullptr;
  if (iso_read_opts_new(&rawOpts, 0) < 0) return nullptr;
  IsoReadOptsPtr opts(rawOpts);
  iso_read_opts_set_start_block(opts.get(), static_cast<uint32_t>(start));
  IsoImage* rawImage = nullptr;
  if (iso_image_new("", &rawImage) < 0) return nullptr;
  IsoImagePtr image(rawImage);
  IsoReadImageFeatures* features = nullptr;
  if (iso_image_import(image.get(), source.get(), opts.get(), &features) < 0) return nullptr;
  iso_read_image_features_destroy(features);
  return std::shared_ptr<const DiscTree>(new DiscTree(std::move(image)));
}

std::string DiscTree::volumeId() const {
  const char* id = iso_image_get_volume_id(image_.get());
  return id ? id : "";
}

}  // namespace disclib::detail
