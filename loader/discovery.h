#pragma once
// Finds the loaders: the loader drives (USB CD/DVD units whose device id is a known loader's)
// in drive-letter order, the PL2303 loader ports in ascending port-number order, and pairs the
// n-th drive with the n-th port.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "loader/loader_ports.h"

namespace loader {

/// Ids used when the device-id file gives none.
inline constexpr std::string_view kBuiltInDeviceIds[] = {
    "CDROM&VEN_MIRABANT&PROD_DVDRW_K47B3R&REV_KU44",
    "CDROM&VEN_MIRABANT&PROD__DVDRW&REV_9021",
};

/// The device ids of "Mirabant.ini" (section MIRABANT1000, keys 1 to 100 up to the first empty
/// one) in `folder`, or the built-in ids when it gives none.
std::vector<std::string> readDeviceIds(const std::filesystem::path& folder);

class LoaderDiscovery {
 public:
  explicit LoaderDiscovery(LoaderPorts& ports) : ports_(ports) {}

  /// Rebuilds the tables (forgetting open ports) and returns the number of loaders, 0 when no
  /// loader drive exists, -1 when drives and ports do not pair. Blocks while it probes ports.
  std::int16_t discoverDevices();

  /// "E:" for a device whose position holds both a drive letter and a port; else "".
  std::string driveLetterOf(std::int16_t deviceIndex) const;

  std::int16_t driveCount() const { return driveCount_; }
  /// Port number paired with the device; 0 when none.
  std::int16_t portNumberOf(std::int16_t deviceIndex) const;

 private:
  void findLoaderDrives(const std::vector<std::string>& deviceIds);
  void pairPorts(const std::vector<std::int16_t>& candidates);

  LoaderPorts& ports_;
  std::array<char, 26> driveLetters_{};
  std::array<std::int16_t, 26> portNumbers_{};
  std::int16_t driveCount_ = 0;
  std::int16_t portCount_ = 0;
};

}  // namespace loader
