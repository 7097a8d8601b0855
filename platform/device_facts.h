#pragma once
// What the programs learn about optical drives and USB-serial adapters, read from sysfs below
// the system root. Nothing here opens a device node: opening /dev/sr* can close a tray.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// SCSI peripheral type of a CD/DVD unit (sysfs device/type).
inline constexpr int kScsiTypeCdrom = 5;

struct OpticalDrive {
  int srIndex = 0;       // N of srN
  char letter = 0;       // 'D' + N
  std::filesystem::path node;  // <root>/dev/srN
  std::string vendor, model, revision;  // as sysfs has them
  int scsiType = -1;     // -1 when unreadable
  bool usbStorage = false;  // an ancestor device is bound to usb-storage or uas

  /// "CDROM&VEN_<vendor>&PROD_<model>&REV_<rev>": trailing blanks and line ends cut, other
  /// blanks as '_', upper case.
  std::string deviceId() const;
};

/// Every sys/class/block/srN below the root, ascending by N. Entries that cannot be read are
/// still listed with empty facts; a missing folder gives an empty list.
std::vector<OpticalDrive> listOpticalDrives();

/// Drive letter of srN: 'D' for sr0, 'E' for sr1, ... ; 0 when N is beyond 'Z'.
char driveLetterForSrIndex(int srIndex);

/// Device node of the optical drive with that letter (either case, with or without ':'), when
/// such a drive exists under the root.
std::optional<std::filesystem::path> driveNodeForLetter(std::string_view letter);

/// Port numbers of the PL2303 adapters (USB 067b:2303) under sys/bus/usb-serial/devices,
/// ascending. Port number N is dev/ttyUSB(N-1).
std::vector<int> listPl2303PortNumbers();

/// <root>/dev/ttyUSB(N-1); empty for N < 1.
std::filesystem::path serialPortNode(int portNumber);

}  // namespace platform
