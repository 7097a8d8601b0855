/*
 * Turns a drive letter into a device node, tells whether a disc is ready there and holds the drive
 * through libisoburn while work is done on it. The resolved address carries a simulated flag, and
 * addressing, readiness and speed setting all branch on it. Acquiring starts the libraries and
 * tests readiness before it grabs the drive; the holder it returns gives the drive back when
 * destroyed.
 */
#include "disclib/drive_access.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "disclib/burn_libraries.h"
#include "platform/device_facts.h"
#include "platform/medium_declaration.h"
#include "platform/tray_door.h"

namespace disclib::detail {

namespace fs = std::filesystem;

std::string DriveAddress::libburnAddress() const {
  return simulated ? "stdio:" + node.string() : node.string();
}

char driveLetterOf(std::string_view drivePath) {
  if (drivePath.empty()) return 0;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(drivePath[0])));
  if (c < 'A' || c > 'Z') return 0;
  // A lone letter or a letter followed by a colon passes: "e" and "e:\dir" both give 'E', while
  // "ed" gives 0.
  if (drivePath.size() > 1 && drivePath[1] != ':') return 0;
  return c;
}

std::optional<DriveAddress> resolveDrive(std::string_view drivePath) {
  const char letter = driveLetterOf(drivePath);
  if (letter == 0) return std::nullopt;
  const auto node = platform::driveNodeForLetter(std::string(1, letter));
  if (!node) return std::nullopt;
  struct stat st {};
  // A node that stat cannot reach also counts as simulated; unitReady then turns it down, as it is
  // no regular file.
  const bool blockDevice = ::stat(node->c_str(), &st) == 0 && S_ISBLK(st.st_mode);
  return DriveAddress{letter, *node, !blockDevice};
}

bool unitReady(const DriveAddress& address) {
  if (address.simulated) {
    std::error_code ec;
    return fs::is_regular_file(address.node, ec) &&
           platform::readMediumDeclaration(address.node).has_value() &&
           !platform::simulatedDoorIsOpen(address.node);
  }
  // O_NONBLOCK lets the open succeed without a disc, so that the status call can answer.
  const int fd = ::open(address.node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
  ::close(fd);
  return status == CDS_DISC_OK;
}

void GrabbedDrive::Release::operator()(burn_drive_info* infos) const {
  auto* burnInfos = sameCStruct<burn::burn_drive_info>(infos);
  // The drive pointer is read from the info array, so the drive must be released before the array
  // is freed.
  isoburn_drive_release(toIso(burnInfos[0].drive), 0);
  burn::burn_drive_info_free(burnInfos);
}

std::optional<GrabbedDrive> GrabbedDrive::acquire(const DriveAddress& address, int grabFlags) {
  if (!ensureBurnLibraries() || !unitReady(address)) return std::nullopt;
  burn_drive_info* infos = nullptr;
  std::string adr = address.libburnAddress();
  if (isoburn_drive_aquire(&infos, adr.data(), grabFlags) <= 0 || infos == nullptr)
    return std::nullopt;
  return GrabbedDrive(infos);
}

burn_drive* GrabbedDrive::drive() const {
  return toIso(sameCStruct<burn::burn_drive_info>(infos_.get())[0].drive);
}

bool setReadSpeed(const DriveAddress& address, int kBs) {
  if (address.simulated) return platform::recordReadSpeed(address.node, kBs);
  const auto grabbed = GrabbedDrive::acquire(address, kGrabPlain);
  if (!grabbed) return false;
  burn::burn_drive_set_speed(toBurn(grabbed->drive()), kBs, 0);
  return true;
}

}  // namespace disclib::detail
