/*
 * Builds two parallel tables, drive letters and port numbers, in which the same position belongs
 * to the same loader. A discovery empties both tables, fills the letters by matching each optical
 * drive's device path against the known ids, then takes the adapter ports and probes them through
 * LoaderPorts. The two lookups only read what the last discovery left, so a discovery has to run
 * before they give anything. Zero marks an empty entry in either table.
 */
#include "loader/discovery.h"

#include <algorithm>
#include <cctype>

#include "platform/device_facts.h"
#include "platform/ini_file.h"

namespace loader {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kDeviceIdFile = "Mirabant.ini";
constexpr std::string_view kDeviceIdSection = "MIRABANT1000";
constexpr int kMaxDeviceIds = 100;

// The port list was read from numbered entries "0" to "9" only; the ten-port limit is kept so
// that the same adapters are found.
constexpr std::size_t kMaxPortEntries = 10;

// Only the first 255 bytes of a volume's UTF-16 device path were searched: 128 characters.
constexpr std::size_t kDevicePathSearchLength = 128;

/// The volume device path a drive would have had, which the loader ids are searched in.
std::string devicePathOf(const platform::OpticalDrive& drive) {
  // Ids are searched as plain substrings of this text. The USBSTOR prefix takes 12 characters, so
  // an id must end within the next 116 to survive the cut below.
  std::string path = (drive.usbStorage ? "\\??\\USBSTOR#" : "\\??\\SCSI#") + drive.deviceId() +
                     "#" + std::to_string(drive.srIndex) + "&0#{53f5630d-b6bf-11d0-94f2-00a0c91efb8b}";
  path.resize(std::min(path.size(), kDevicePathSearchLength));
  // Only the path is upper-cased, not the ids, so an id with lower-case letters never matches.
  std::transform(path.begin(), path.end(), path.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return path;
}

bool isLoaderDrive(const platform::OpticalDrive& drive, const std::vector<std::string>& ids) {
  if (drive.scsiType != platform::kScsiTypeCdrom) return false;
  const std::string path = devicePathOf(drive);
  if (path.find("USBSTOR") == std::string::npos) return false;
  return std::any_of(ids.begin(), ids.end(),
                     [&](const std::string& id) { return path.find(id) != std::string::npos; });
}

}  // namespace

std::vector<std::string> readDeviceIds(const fs::path& folder) {
  const fs::path file = folder / kDeviceIdFile;
  std::vector<std::string> ids;
  for (int key = 1; key <= kMaxDeviceIds; ++key) {
    std::string id = platform::ini::readValue(file, kDeviceIdSection, std::to_string(key));
    // A gap ends the list: with keys 1 and 3 filled and 2 empty, only key 1 counts. This also
    // keeps out empty ids, which would match every USB drive.
    if (id.empty()) break;
    ids.push_back(std::move(id));
  }
  if (ids.empty()) ids.assign(std::begin(kBuiltInDeviceIds), std::end(kBuiltInDeviceIds));
  return ids;
}

std::int16_t LoaderDiscovery::discoverDevices() {
  driveLetters_.fill(0);
  portNumbers_.fill(0);
  driveCount_ = 0;
  portCount_ = 0;
  // Must come before probing: a slot still holding a port would answer "already open", and Detect
  // would go out through that old port.
  ports_.forgetAll();

  std::error_code ec;
  findLoaderDrives(readDeviceIds(fs::current_path(ec)));
  if (driveCount_ == 0) return 0;

  std::vector<std::int16_t> candidates;
  for (int number : platform::listPl2303PortNumbers()) {
    if (candidates.size() == kMaxPortEntries) break;
    if (number > 0 && number <= INT16_MAX) candidates.push_back(static_cast<std::int16_t>(number));
  }
  pairPorts(candidates);

  // The tables stay filled after -1, so positions that hold both a letter and a port still
  // resolve.
  if (portCount_ != driveCount_) return -1;
  std::sort(portNumbers_.begin(), portNumbers_.begin() + portCount_);
  return driveCount_;
}

void LoaderDiscovery::findLoaderDrives(const std::vector<std::string>& deviceIds) {
  for (const auto& drive : platform::listOpticalDrives()) {
    if (driveCount_ == static_cast<std::int16_t>(driveLetters_.size())) break;
    if (isLoaderDrive(drive, deviceIds)) driveLetters_[static_cast<std::size_t>(driveCount_++)] = drive.letter;
  }
}

void LoaderDiscovery::pairPorts(const std::vector<std::int16_t>& candidates) {
  const auto count = static_cast<std::int16_t>(candidates.size());
  std::copy(candidates.begin(), candidates.end(), portNumbers_.begin());
  if (count == driveCount_) {
    // Every loader port gets one Detect even though the pairing does not depend on it.
    for (std::int16_t i = 0; i < count; ++i)
      ports_.probeDevicePort(static_cast<std::int16_t>(i + 1), candidates[static_cast<std::size_t>(i)]);
    portCount_ = driveCount_;
  } else if (count < driveCount_) {
    portCount_ = count;
  } else {
    // More ports than drives: keep those whose loader answers, in their order.
    for (std::int16_t i = 0; i < count; ++i) {
      // Clearing as it goes leaves no stale tail: with 1, 2, 3 and only 2 answering, the table
      // ends as 2, 0, 0.
      portNumbers_[static_cast<std::size_t>(i)] = 0;
      const std::int16_t number = candidates[static_cast<std::size_t>(i)];
      if (ports_.probeDevicePort(static_cast<std::int16_t>(i + 1), number) == 1)
        portNumbers_[static_cast<std::size_t>(portCount_++)] = number;
    }
  }
}

std::string LoaderDiscovery::driveLetterOf(std::int16_t deviceIndex) const {
  if (deviceIndex < 1 || deviceIndex > kMaxDeviceIndex) return {};
  const auto position = static_cast<std::size_t>(deviceIndex - 1);
  if (driveLetters_[position] == 0 || portNumbers_[position] == 0) return {};
  return std::string(1, driveLetters_[position]) + ":";
}

std::int16_t LoaderDiscovery::portNumberOf(std::int16_t deviceIndex) const {
  if (deviceIndex < 1 || deviceIndex > static_cast<std::int16_t>(portNumbers_.size())) return 0;
  return portNumbers_[static_cast<std::size_t>(deviceIndex - 1)];
}

}  // namespace loader
