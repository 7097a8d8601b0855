#pragma once
// Opening the disc in a drive for the grabber. A real drive (a block device) opens through
// libcdio's device driver. A simulated drive (a regular-file node, as the loader simulator
// makes) holds an audio CD when its medium is declared, its door is closed and a CUE sheet lies
// beside it (platform::cueSheetPath): it opens as a libcdio CUE/BIN image whose data is the
// node itself.
// Thread: any, one thread at a time per object. Blocks while the drive reads the disc's table.
#include <cdio/cdio.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace audiolib::detail {

class OpenedDisc {
 public:
  /// Empty when the drive has no disc that libcdio can read.
  static std::unique_ptr<OpenedDisc> open(const std::filesystem::path& node);
  ~OpenedDisc();
  OpenedDisc(const OpenedDisc&) = delete;
  OpenedDisc& operator=(const OpenedDisc&) = delete;

  CdIo_t* cdio() const { return cdio_; }
  const std::filesystem::path& node() const { return node_; }
  bool isImage() const { return !imageFolder_.empty(); }
  /// Track number -> 1-based session, from the CUE sheet's "REM SESSION nn" lines; empty for a
  /// real disc.
  const std::map<int, int>& cueSessions() const { return cueSessions_; }

 private:
  OpenedDisc() = default;
  CdIo_t* cdio_ = nullptr;
  std::filesystem::path node_;
  std::filesystem::path imageFolder_;  // private copy of the sheet beside a link to the node
  std::map<int, int> cueSessions_;
};

/// Track number -> session of a CUE sheet's text ("REM SESSION nn" before a "TRACK nn"; tracks
/// before any such line are in session 1).
std::map<int, int> cueSheetSessions(const std::string& sheet);

}  // namespace audiolib::detail
