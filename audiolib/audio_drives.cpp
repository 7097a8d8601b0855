/*
 * Lists the lettered optical drives and recognises simulated ones by their node type.
 */
#include "audiolib/audio_drives.h"

#include "platform/device_facts.h"

namespace audiolib::detail {

std::vector<AudioDrive> listAudioDrives() {
  std::vector<AudioDrive> drives;
  for (const auto& drive : platform::listOpticalDrives())
    if (drive.letter != 0) drives.push_back({QString("%1:").arg(QChar(drive.letter)), drive.node});
  return drives;
}

bool isSimulatedDrive(const std::filesystem::path& node) {
  std::error_code ec;
  // A missing or unreadable node gives false rather than an exception.
  return std::filesystem::is_regular_file(node, ec);
}

}  // namespace audiolib::detail
