/*
 * Builds a sysfs look-alike from plain folders, one-line attribute files and relative symlinks.
 * The constructor lays down the driver, bus and class folders; each added drive or port then gets
 * a device folder below one of two host controllers and a link from the class or bus folder,
 * through which a program finds it. Drives and ports on USB draw their device numbers from one
 * shared counter.
 */
#include "sim/sysfs_tree.h"

#include <fstream>

namespace sim {
namespace fs = std::filesystem;
namespace {

// Without a leading slash on purpose: joining an absolute path with operator/ would drop the root
// and point into the real /sys.
constexpr std::string_view kUsbHost = "sys/devices/pci0000:00/0000:00:14.0/usb1";
constexpr std::string_view kAtaHost = "sys/devices/pci0000:00/0000:00:1f.2";

void writeAttribute(const fs::path& file, const std::string& value) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << value << '\n';
  if (!out) throw fs::filesystem_error("cannot write", file, std::make_error_code(std::errc::io_error));
}

// Fills up with blanks but never cuts: "DVDRW K47B3R" (12 characters) at width 16 gets four
// blanks, while a longer text keeps its full length.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

/// A symlink at `link` to `target` (both below the root), written relative to the link's folder.
void linkRelative(const fs::path& link, const fs::path& target) {
  fs::create_directories(link.parent_path());
  // For sys/class/block/sr0 the link text starts with "../../devices/", counted from the folder
  // that holds the link. An existing link makes this throw, so one index cannot be added twice.
  fs::create_directory_symlink(target.lexically_relative(link.parent_path()), link);
}

}  // namespace

SysfsTree::SysfsTree(fs::path root) : root_(std::move(root)) {
  for (const char* driver : {"usb-storage", "uas", "pl2303", "ftdi_sio"})
    fs::create_directories(root_ / "sys/bus/usb/drivers" / driver);
  fs::create_directories(root_ / "sys/bus/pci/drivers/ahci");
  fs::create_directories(root_ / "sys/bus/usb-serial/devices");
  fs::create_directories(root_ / "sys/class/block");
  fs::create_directories(root_ / kUsbHost);
  fs::create_directories(root_ / kAtaHost);
  linkRelative(root_ / kAtaHost / "driver", root_ / "sys/bus/pci/drivers/ahci");
}

fs::path SysfsTree::newUsbDevice(const std::string& idVendor, const std::string& idProduct) {
  ++usbDevices_;
  const fs::path device = root_ / kUsbHost / ("1-" + std::to_string(usbDevices_));
  fs::create_directories(device);
  writeAttribute(device / "idVendor", idVendor);
  writeAttribute(device / "idProduct", idProduct);
  return device;
}

void SysfsTree::addOpticalDrive(const OpticalDriveEntry& drive) {
  const std::string n = std::to_string(drive.srIndex);
  fs::path parent;
  if (drive.usb) {
    const fs::path usbDevice = newUsbDevice("0bda", "0151");  // a USB-ATAPI bridge
    // Interface folders repeat the device's name: device "1-2" holds "1-2:1.0". The driver link
    // belongs to the interface, not to the device.
    parent = usbDevice / (usbDevice.filename().string() + ":1.0");
    fs::create_directories(parent);
    linkRelative(parent / "driver", root_ / "sys/bus/usb/drivers/usb-storage");
  } else {
    parent = root_ / kAtaHost / ("ata" + std::to_string(drive.srIndex + 1));
  }
  // The index serves as the SCSI host number too, which keeps drives apart: sr2 lies in
  // host2/target2:0:0/2:0:0:0/block/sr2.
  const fs::path scsiDevice =
      parent / ("host" + n) / ("target" + n + ":0:0") / (n + ":0:0:0");
  const fs::path block = scsiDevice / "block" / ("sr" + n);
  fs::create_directories(block);
  writeAttribute(scsiDevice / "vendor", padded(drive.vendor, 8));
  writeAttribute(scsiDevice / "model", padded(drive.model, 16));
  writeAttribute(scsiDevice / "rev", padded(drive.revision, 4));
  writeAttribute(scsiDevice / "type", std::to_string(drive.scsiType));
  linkRelative(block / "device", scsiDevice);
  linkRelative(root_ / "sys/class/block" / ("sr" + n), block);
}

void SysfsTree::addSerialPort(const SerialPortEntry& port) {
  const std::string name = "ttyUSB" + std::to_string(port.ttyUsbIndex);
  const fs::path usbDevice = newUsbDevice(port.idVendor, port.idProduct);
  const fs::path interface = usbDevice / (usbDevice.filename().string() + ":1.0");
  const fs::path tty = interface / name;
  fs::create_directories(tty);
  const bool prolific = port.idVendor == "067b" && port.idProduct == "2303";
  // Any id pair other than 067b:2303 is shown as bound to ftdi_sio.
  linkRelative(interface / "driver", root_ / "sys/bus/usb/drivers" / (prolific ? "pl2303" : "ftdi_sio"));
  linkRelative(root_ / "sys/bus/usb-serial/devices" / name, tty);
}

void removeSerialPortEntry(const fs::path& root, int ttyUsbIndex) {
  std::error_code ec;
  // Only the bus link goes; the device folder it pointed to stays. A link that is already gone is
  // no error.
  fs::remove(root / "sys/bus/usb-serial/devices" / ("ttyUSB" + std::to_string(ttyUsbIndex)), ec);
}

}  // namespace sim
