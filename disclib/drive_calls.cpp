// The drive calls: drive list, selection, tray lock, readiness, medium facts and speeds.
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "disclib/burn_libraries.h"
#include "disclib/disclib.h"
#include "disclib/library_state.h"
#include "disclib/speed_choice.h"

using namespace disclib;
using namespace disclib::detail;

namespace {

/// Locks or unlocks a real drive's tray through its node; a simulated tray only remembers it.
std::int32_t lockTray(bool lock) {
  const DriveAddress* drive = idleDrive();
  if (drive == nullptr) return 0;
  if (drive->simulated) return 1;  // the simulator's tray obeys the loader alone
  // O_NONBLOCK lets the node open even when the tray holds no disc; a plain open would fail then.
  const int fd = ::open(drive->node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(kErrorDevice);
  const bool ok = ::ioctl(fd, CDROM_LOCKDOOR, lock ? 1 : 0) == 0;
  ::close(fd);
  return ok ? 1 : fail(kErrorDevice);
}

}  // namespace

std::int32_t do_InitializeASPI(std::int32_t, const std::string&, std::int32_t,
                               const std::string&) {
  auto& s = state();
  // The libraries come first: when they cannot start, the earlier drive list stays as it was.
  if (!ensureBurnLibraries()) return fail(kErrorDevice);
  s.drives.clear();
  // Drives without a letter are left out, and the list stops at 255 entries. The order kept here
  // is the one do_GetDeviceName indexes from 0.
  for (auto& drive : platform::listOpticalDrives())
    if (drive.letter != 0 && s.drives.size() < 255) s.drives.push_back(std::move(drive));
  return static_cast<std::int32_t>(s.drives.size());
}

std::int32_t do_GetDeviceCount() { return static_cast<std::int32_t>(state().drives.size()); }

std::string do_GetDeviceName(std::int32_t index) {
  const auto& drives = state().drives;
  if (index < 0 || index >= static_cast<std::int32_t>(drives.size())) return {};
  const auto& drive = drives[static_cast<std::size_t>(index)];
  // Host, target and unit each one digit, so that the letter is always the 7th character.
  char prefix[16];
  // The modulo keeps both numbers to one digit: srIndex 12 with letter E gives "1:2:0,E:", and
  // srIndex 3 gives "0:3:0,E:".
  std::snprintf(prefix, sizeof prefix, "%d:%d:0,%c:", (drive.srIndex / 10) % 10,
                drive.srIndex % 10, drive.letter);
  std::string name = prefix;
  for (const auto* field : {&drive.vendor, &drive.model, &drive.revision}) {
    // Works on a copy, so the stored fields keep their padding. A field that is blank throughout
    // adds nothing, not even its separating space.
    std::string text = *field;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    if (!text.empty()) name += ' ' + text;
  }
  return name;
}

std::int32_t do_SelectDeviceByLetter(std::int32_t letterCode) {
  auto& s = state();
  if (s.runner.running()) return fail(kErrorBusy);
  // The old selection goes before the new letter is checked, so a call that fails from here on
  // leaves no drive selected. A busy runner is refused earlier and keeps its selection.
  s.selected.reset();
  // The code must fit a plain ASCII char for the cast below. Lower case works too: 101 ('e')
  // selects drive E, while 49 ('1') passes here and is turned down by resolveDrive.
  if (letterCode <= 0 || letterCode > 0x7f) return fail(kErrorNoDevice);
  s.selected = resolveDrive(std::string(1, static_cast<char>(letterCode)));
  return s.selected ? 1 : fail(kErrorNoDevice);
}

std::int32_t do_LockMedium() { return lockTray(true); }
std::int32_t do_UnlockMedium() { return lockTray(false); }
std::int32_t do_UnlockDrive() { return lockTray(false); }

std::int32_t do_TestUnitReady() {
  const DriveAddress* drive = idleDrive();
  if (drive == nullptr) return 0;
  return unitReady(*drive) ? 1 : fail(kErrorNotReady);
}

std::int32_t do_DiscIs() {
  const auto facts = selectedMedium();
  return facts ? facts->code : kMediumNone;
}

std::int32_t do_GetTotalBlocksOnDisc() {
  const auto facts = selectedMedium();
  return facts ? clampBlocks(facts->totalBlocks) : 0;
}

std::int32_t do_GetFreeBlocksOnDisc() {
  const auto facts = selectedMedium();
  return facts ? clampBlocks(facts->freeBlocks) : 0;
}

std::int32_t do_SessionsOnDisc() {
  const auto facts = selectedMedium();
  return facts ? facts->sessions : 0;
}

std::int32_t do_Erasable() {
  const auto facts = selectedMedium();
  return facts && facts->erasable ? 1 : 0;
}

std::int32_t do_SetDeviceSpeed(std::int32_t readKBs, std::int32_t writeKBs) {
  if (idleDrive() == nullptr) return 0;
  // The request is only stored; no command goes to the drive here. do_GetReadSpeed and
  // do_GetWriteSpeed later pass it to chooseSpeed together with the speeds listed for the medium,
  // so their answers can differ from the numbers given here.
  state().speeds = SpeedRequest{readKBs, writeKBs};
  return 1;
}

std::int32_t do_GetReadSpeed() {
  const auto facts = selectedMedium();
  return facts ? chooseSpeed(facts->readSpeedsKBs, state().speeds.readKBs) : 0;
}

std::int32_t do_GetWriteSpeed() {
  const auto facts = selectedMedium();
  return facts ? chooseSpeed(facts->writeSpeedsKBs, state().speeds.writeKBs) : 0;
}
