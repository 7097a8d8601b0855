#pragma once
// The burner's tray door, moved through the drive itself (the loader's serial line cannot).
#include <filesystem>
#include <string_view>

namespace platform {

class TrayDoor {
 public:
  virtual ~TrayDoor() = default;
  /// `driveLetter` as the loader library keeps it ("E" or "E:"). Failures are ignored: a
  /// missing drive or a refused command leaves the door as it was. Before opening a real
  /// drive, a disc the desktop mounted is unmounted (releaseDesktopMount).
  virtual void open(std::string_view driveLetter) = 0;
  virtual void close(std::string_view driveLetter) = 0;
};

/// Real drives get CDROMEJECT / CDROMCLOSETRAY on their node (opened O_NONBLOCK, so no disc
/// is needed). A drive whose node is a regular file is a simulated one: its door state is the
/// word "open" or "closed" in the file beside it (see doorStatePath).
TrayDoor& driveTrayDoor();

/// Where a simulated drive's door state lives: "<node>.door". Missing means closed.
std::filesystem::path doorStatePath(const std::filesystem::path& node);
bool simulatedDoorIsOpen(const std::filesystem::path& node);

}  // namespace platform
