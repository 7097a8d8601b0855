#pragma once
// The ISO 9660 tree of the newest session of the disc in a drive, read into memory. File
// contents stay on the disc and are read when they are used (the drive node is read directly,
// the drive is not grabbed for it).
#include <memory>
#include <optional>
#include <string>

#include "disclib/burn_libraries.h"
#include "disclib/drive_access.h"

namespace disclib::detail {

class DiscTree {
 public:
  /// Null when the drive is not ready, the disc is blank or holds no ISO 9660 file system.
  /// Blocks while the directory tree is read.
  static std::shared_ptr<const DiscTree> read(const DriveAddress& address);
  /// The block where the newest session of the disc starts; empty for a blank or unreadable
  /// disc. The drive is grabbed for the question and released.
  static std::optional<int> newestSessionStart(const DriveAddress& address);
  /// The tree of the session that starts at block `start`; null as read() says.
  static std::shared_ptr<const DiscTree> readSession(const DriveAddress& address, int start);

  IsoImage* image() const { return image_.get(); }
  std::string volumeId() const;
  std::string volumeSetId() const;
  /// Whether the disc records permissions, owners and groups (Rock Ridge); without, the
  /// tree's nodes carry made-up ones.
  bool recordsPermissions() const { return recordsPermissions_; }

 private:
  DiscTree(IsoImagePtr image, bool recordsPermissions)
      : image_(std::move(image)), recordsPermissions_(recordsPermissions) {}
  IsoImagePtr image_;
  bool recordsPermissions_;
};

}  // namespace disclib::detail
