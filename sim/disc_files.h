#pragma once
// Discs as files: the tank, tub and reject folders of one loader and the file behind its
// drive node (the tray). A disc's file carries its content; its medium declaration
// ("<file>.medium") and, for an audio CD, its CUE sheet ("<file>.cue", copied from the one
// beside the disc's image) travel with it, and the tray's declaration is what the drive reports.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/unique_fd.h"
#include "sim/simulator.h"

namespace sim {

/// A disc somewhere outside the tray: its name and the file that holds it.
struct StoredDisc {
  std::string name;
  std::filesystem::path file;
  std::optional<std::int64_t> writableBlocks;  // Disc::writableBlocks
  bool writeProtected = false;                 // Disc::writeProtected
};

enum class Bin { Tub, Reject };

/// Not thread-safe: the owner serialises every call.
class DiscFiles {
 public:
  /// Creates <folder>/tank, tub and reject and an empty tray (no disc) at `trayNode`.
  /// Throws std::filesystem::filesystem_error when they cannot be made.
  DiscFiles(std::filesystem::path folder, std::filesystem::path trayNode);

  /// Writes the disc's file and declaration into the tank folder. nullopt when the image
  /// cannot be copied or a file cannot be written (nothing is left behind then).
  std::optional<StoredDisc> putInTank(const Disc& disc);
  /// Moves the disc's file behind the tray node, then its declaration: a reader that sees a
  /// declaration sees the disc's content. A disc with writable blocks lies in the tray as a
  /// sealed memory file of that size (the node links to it through /proc), so that a write
  /// beyond it fails as it would on the flawed medium; a write-protected one as a memory file
  /// sealed against every write.
  void moveToTray(const StoredDisc& disc);
  /// Moves the tray's declaration, then its content, to the bin and leaves an empty tray.
  /// `disc` is the disc that went in; returns where it lies now.
  StoredDisc moveFromTray(const StoredDisc& disc, Bin bin);

 private:
  /// False (nothing changed) when the sealed tray could not be made.
  bool moveToSealedTray(const StoredDisc& disc);

  std::filesystem::path folder_;
  std::filesystem::path trayNode_;
  int discsStored_ = 0;
  platform::UniqueFd sealedTray_;  // the tray's memory file, while a flawed disc lies there
};

}  // namespace sim
