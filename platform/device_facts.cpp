/*
 * Facts about drives and serial adapters are gathered by listing sysfs class folders, taking the
 * number from each entry's name and reading small attribute files beside it. Whether a device
 * hangs on USB, and which chip it has, is found by resolving its symlink and walking up the device
 * tree. Every path starts at systemRoot(), so a simulated tree is read just like the real one.
 * Device nodes are only named, by joining strings; the lookups ask sysfs whether a device exists.
 */
#include "platform/device_facts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <system_error>

#include "platform/sysroot.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// At most 256 bytes are read, and an unreadable file gives an empty string. A shorter file ends
// the read early, so gcount() tells how much of the buffer is real.
std::string readSmallFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text(256, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

std::string trimEnd(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' ||
                           text.back() == '\t' || text.back() == '\0'))
    text.pop_back();
  return text;
}

// The whole rest of the name must be a number: with prefix "sr", "sr0" gives 0, while "sr", "sr1x"
// and "sr-1" give nothing.
std::optional<int> parseNumberAfter(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
  return value;
}

/// The device folder and each of its ancestors up to (not including) the system root, once
/// every symlink is resolved. Empty when the path does not resolve inside the root.
std::vector<fs::path> deviceAncestry(const fs::path& link) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(systemRoot(), ec);
  fs::path dir = fs::canonical(link, ec);
  if (ec) return {};
  std::vector<fs::path> chain;
  const auto inside = [&](const fs::path& p) {
    // A path outside the root is relative to it through a leading "..". The root itself gives ".",
    // which passes this test, so the loop below compares with the root separately.
    const auto rel = p.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
  };
  while (inside(dir) && dir != root) {
    chain.push_back(dir);
    // The top folder is its own parent; without this stop the walk would never end there.
    if (!dir.has_parent_path() || dir.parent_path() == dir) break;
    dir = dir.parent_path();
  }
  return chain;
}

bool boundToUsbStorage(const fs::path& deviceLink) {
  for (const auto& dir : deviceAncestry(deviceLink)) {
    std::error_code ec;
    // The link is read, not followed: the driver's name is the last part of its target. Levels
    // without a driver link are skipped, since the USB driver is bound some levels above the block
    // device.
    const fs::path driver = fs::read_symlink(dir / "driver", ec);
    if (ec) continue;
    const std::string name = driver.filename().string();
    if (name == "usb-storage" || name == "uas") return true;
  }
  return false;
}

// The nearest ancestor with USB ids decides, and the walk stops there. Going further would reach
// the hubs above, which carry ids of their own.
bool isPl2303(const fs::path& ttyLink) {
  for (const auto& dir : deviceAncestry(ttyLink)) {
    std::string vendor = trimEnd(readSmallFile(dir / "idVendor"));
    std::string product = trimEnd(readSmallFile(dir / "idProduct"));
    if (vendor.empty() && product.empty()) continue;
    std::transform(vendor.begin(), vendor.end(), vendor.begin(), ::tolower);
    std::transform(product.begin(), product.end(), product.begin(), ::tolower);
    return vendor == "067b" && product == "2303";
  }
  return false;
}

// The end is trimmed before blanks are replaced, or padding would turn into underscores: "Disc
// Drive 2  " becomes "DISC_DRIVE_2".
std::string idField(const std::string& raw) {
  std::string field = trimEnd(raw);
  for (char& c : field) {
    if (c == ' ') c = '_';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return field;
}

}  // namespace

std::string OpticalDrive::deviceId() const {
  return "CDROM&VEN_" + idField(vendor) + "&PROD_" + idField(model) + "&REV_" + idField(revision);
}

char driveLetterForSrIndex(int srIndex) {
  // 'Z' - 'D' is 22, so sr22 is the last drive with a letter and sr23 gives 0.
  if (srIndex < 0 || srIndex > 'Z' - 'D') return 0;
  return static_cast<char>('D' + srIndex);
}

std::vector<OpticalDrive> listOpticalDrives() {
  const fs::path root = systemRoot();
  std::vector<OpticalDrive> drives;
  std::error_code ec;
  // With the error code given, a missing folder yields an empty range instead of an exception.
  for (const auto& entry : fs::directory_iterator(root / "sys/class/block", ec)) {
    const auto index = parseNumberAfter(entry.path().filename().string(), "sr");
    // The folder holds all block devices; names such as "sda" drop out here, as do drives beyond
    // 'Z'.
    if (!index || driveLetterForSrIndex(*index) == 0) continue;
    OpticalDrive drive;
    drive.srIndex = *index;
    drive.letter = driveLetterForSrIndex(*index);
    drive.node = root / "dev" / ("sr" + std::to_string(*index));
    const fs::path device = entry.path() / "device";
    drive.vendor = trimEnd(readSmallFile(device / "vendor"));
    drive.model = trimEnd(readSmallFile(device / "model"));
    drive.revision = trimEnd(readSmallFile(device / "rev"));
    const std::string type = trimEnd(readSmallFile(device / "type"));
    int typeValue = -1;
    // If no number can be parsed, the field keeps its default of -1.
    if (std::from_chars(type.data(), type.data() + type.size(), typeValue).ec == std::errc())
      drive.scsiType = typeValue;
    drive.usbStorage = boundToUsbStorage(device);
    drives.push_back(std::move(drive));
  }
  // Directory order is unspecified, so the ascending order has to be made here.
  std::sort(drives.begin(), drives.end(),
            [](const auto& a, const auto& b) { return a.srIndex < b.srIndex; });
  return drives;
}

// The reverse of driveLetterForSrIndex: "e" or "E:" gives index 1 and so sr1. "EX" and letters
// before 'D' are refused.
std::optional<fs::path> driveNodeForLetter(std::string_view letter) {
  if (letter.empty() || (letter.size() > 1 && letter.substr(1) != ":")) return std::nullopt;
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
  if (wanted < 'D' || wanted > 'Z') return std::nullopt;
  const int index = wanted - 'D';
  std::error_code ec;
  const fs::path root = systemRoot();
  if (!fs::exists(root / "sys/class/block" / ("sr" + std::to_string(index)), ec)) return std::nullopt;
  return root / "dev" / ("sr" + std::to_string(index));
}

std::vector<int> listPl2303PortNumbers() {
  std::vector<int> numbers;
  std::error_code ec;
  for (const auto& entry :
       fs::directory_iterator(systemRoot() / "sys/bus/usb-serial/devices", ec)) {
    // Ports count from 1 and ttyUSB from 0, so ttyUSB0 is port 1; serialPortNode takes the 1 off
    // again.
    const auto index = parseNumberAfter(entry.path().filename().string(), "ttyUSB");
    if (index && isPl2303(entry.path())) numbers.push_back(*index + 1);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

fs::path serialPortNode(int portNumber) {
  if (portNumber < 1) return {};
  return systemRoot() / "dev" / ("ttyUSB" + std::to_string(portNumber - 1));
}

}  // namespace platform
