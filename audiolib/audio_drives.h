#pragma once
// The drives the writer and the grabber offer: every optical drive under the system root, in
// sr order, named by its drive letter and a colon ("D:", "E:", ...) as the rest of the suite
// names them.
#include <QString>

#include <filesystem>
#include <vector>

namespace audiolib::detail {

struct AudioDrive {
  QString name;                 // "D:"
  std::filesystem::path node;   // <root>/dev/srN
};

std::vector<AudioDrive> listAudioDrives();

/// A simulated drive: its node is a regular file (the disc in its tray), not a block device.
bool isSimulatedDrive(const std::filesystem::path& node);

}  // namespace audiolib::detail
