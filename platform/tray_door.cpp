/*
 * Opens and closes the tray of the drive that belongs to a letter, and keeps the door state of
 * simulated drives in a file. Both directions go through move, which finds the node and then
 * either writes the state word or sends the drive a command. simulatedDoorIsOpen reads back the
 * word that move wrote, so the two must agree on its path and spelling.
 */
#include "platform/tray_door.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/desktop_discs.h"
#include "platform/device_facts.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

class DriveTrayDoor final : public TrayDoor {
 public:
  void open(std::string_view driveLetter) override { move(driveLetter, true); }
  void close(std::string_view driveLetter) override { move(driveLetter, false); }

 private:
  static void move(std::string_view driveLetter, bool toOpen) {
    // Both "E" and "E:" become "E"; substr from 0 accepts an empty letter too.
    const auto node = driveNodeForLetter(driveLetter.substr(0, 1));
    if (!node) return;
    std::error_code ec;
    if (fs::is_regular_file(*node, ec)) {
      writeFileAtomically(doorStatePath(*node), toOpen ? "open\n" : "closed\n");
      return;
    }
    // A disc the desktop mounted holds the node: the eject would fail while the arm goes on.
    if (toOpen) releaseDesktopMount(*node);
    const int fd = ::open(node->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    ::ioctl(fd, toOpen ? CDROMEJECT : CDROMCLOSETRAY, 0);
    ::close(fd);
  }
};

}  // namespace

TrayDoor& driveTrayDoor() {
  static DriveTrayDoor door;
  return door;
}

fs::path doorStatePath(const fs::path& node) {
  fs::path path = node;
  path += ".door";
  return path;
}

bool simulatedDoorIsOpen(const fs::path& node) {
  std::ifstream in(doorStatePath(node));
  std::string word;
  in >> word;
  return word == "open";
}

}  // namespace platform
