#pragma once
// Writes the sysfs entries of simulated devices below a system root, laid out as a Linux
// machine shows them. Every symlink is relative, so nothing resolves outside the root.
#include <filesystem>
#include <string>

namespace sim {

struct OpticalDriveEntry {
  int srIndex = 0;
  std::string vendor, model, revision;  // padded with blanks as the kernel shows them
  int scsiType = 5;
  bool usb = true;  // false: behind an ATA host adapter, no USB ancestry
};

struct SerialPortEntry {
  int ttyUsbIndex = 0;
  std::string idVendor = "067b";
  std::string idProduct = "2303";
};

/// Not thread-safe; used while a simulated system is being built. Throws
/// std::filesystem::filesystem_error when the root cannot be written.
class SysfsTree {
 public:
  explicit SysfsTree(std::filesystem::path root);

  /// sys/devices/.../srN with its SCSI device and, for USB, its usb-storage interface;
  /// sys/class/block/srN pointing at it.
  void addOpticalDrive(const OpticalDriveEntry& drive);
  /// sys/devices/.../ttyUSBM below a USB device with the adapter's ids;
  /// sys/bus/usb-serial/devices/ttyUSBM pointing at it.
  void addSerialPort(const SerialPortEntry& port);
 private:
  /// A new USB device folder on the simulated root hub ("usb1/1-N").
  std::filesystem::path newUsbDevice(const std::string& idVendor, const std::string& idProduct);

  std::filesystem::path root_;
  int usbDevices_ = 0;
};

/// Takes the port out of <root>/sys/bus/usb-serial/devices, as an unplugged adapter leaves it.
void removeSerialPortEntry(const std::filesystem::path& root, int ttyUsbIndex);

}  // namespace sim
