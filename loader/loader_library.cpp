/*
 * Turns loader operations into timed sequences of serial commands and tray movements. Discovery
 * supplies the drive letter and port number for an index, LoaderPorts holds the open port and
 * judges replies, and the clock supplies the pauses between steps. A composite action opens the
 * port, stops early if its first checked command fails, and closes the port on every path after
 * opening it.
 */
#include "loader/loader_library.h"

namespace loader {
namespace {

constexpr int kPauseAfterArmMoveMs = 250;

}  // namespace

// The sign matters: 40000 becomes -25536, which the range checks then reject.
std::int16_t deviceIndexFrom(std::int32_t argument) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(argument & 0xFFFF));
}

LoaderLibrary::LoaderLibrary(const LoaderEnvironment& environment)
    : env_(environment), ports_(env_), discovery_(ports_) {}

std::int16_t LoaderLibrary::deviceCount() { return discovery_.discoverDevices(); }

std::string LoaderLibrary::deviceDriveLetter(std::int16_t deviceIndex) const {
  return discovery_.driveLetterOf(deviceIndex);
}

std::int16_t LoaderLibrary::devicePortOpen(std::int16_t deviceIndex) {
  // The drive count is 0 until a discovery has run, so every index fails before that.
  if (deviceIndex < 1 || deviceIndex > discovery_.driveCount()) return 0;
  return ports_.openDevicePort(deviceIndex, discovery_.portNumberOf(deviceIndex));
}

std::int16_t LoaderLibrary::devicePortClose(std::int16_t deviceIndex) {
  return ports_.closeDevicePort(deviceIndex);
}

std::int16_t LoaderLibrary::send(std::int16_t deviceIndex, DeviceCommand command) {
  return ports_.sendLoaderCommand(deviceIndex, command);
}

// The pause runs even when the command failed, so a failed call takes the extra 250 ms too.
std::int16_t LoaderLibrary::sendThenPause(std::int16_t deviceIndex, DeviceCommand command) {
  const std::int16_t result = send(deviceIndex, command);
  pause(kPauseAfterArmMoveMs);
  return result;
}

void LoaderLibrary::pause(int milliseconds) { env_.clock.sleepMs(milliseconds); }

// Nothing is reported back from the door, so an action's result does not tell whether the tray
// moved.
void LoaderLibrary::openDriveDoor(std::int16_t deviceIndex) {
  env_.door.open(discovery_.driveLetterOf(deviceIndex));
}

void LoaderLibrary::closeDriveDoor(std::int16_t deviceIndex) {
  env_.door.close(discovery_.driveLetterOf(deviceIndex));
}

// Gives 0 even though the close itself succeeds, so callers can return it directly.
std::int16_t LoaderLibrary::abandon(std::int16_t deviceIndex) {
  devicePortClose(deviceIndex);
  return 0;
}

std::int16_t LoaderLibrary::resetArm(std::int16_t deviceIndex) {
  if (devicePortOpen(deviceIndex) != 1) return 0;
  // This first reply decides whether the loader is answering; the later replies are ignored, and
  // the arm cycle runs to its end regardless.
  if (send(deviceIndex, DeviceCommand::LedOff) != 1) return abandon(deviceIndex);
  pause(150);
  send(deviceIndex, DeviceCommand::RedOn);
  pause(150);
  send(deviceIndex, DeviceCommand::ArmDownP1);
  pause(500);
  send(deviceIndex, DeviceCommand::ArmUp);
  pause(500);
  send(deviceIndex, DeviceCommand::LedOff);
  pause(150);
  send(deviceIndex, DeviceCommand::GreenOn);
  pause(150);
  return devicePortClose(deviceIndex);
}

std::int16_t LoaderLibrary::eject(std::int16_t deviceIndex) {
  if (devicePortOpen(deviceIndex) != 1) return 0;
  if (send(deviceIndex, DeviceCommand::ArmDownP1) != 1) return abandon(deviceIndex);
  pause(250);
  openDriveDoor(deviceIndex);
  pause(750);
  // A failed lift only skips the pause. The result still comes from the close, so it is 1.
  if (send(deviceIndex, DeviceCommand::ArmUp) == 1) pause(250);
  return devicePortClose(deviceIndex);
}

std::int16_t LoaderLibrary::closeTray(std::int16_t deviceIndex) {
  if (devicePortOpen(deviceIndex) != 1) return 0;
  // The tray is closed only after the loader has acknowledged raising the arm.
  if (send(deviceIndex, DeviceCommand::ArmUp) != 1) return abandon(deviceIndex);
  pause(250);
  closeDriveDoor(deviceIndex);
  pause(250);
  return devicePortClose(deviceIndex);
}

// Only the opening, the first arm command and the load status decide the result. The pauses here
// ask for 3,250 ms; settling after the open, four replies and the close adds 1,400 ms.
std::int16_t LoaderLibrary::changeDisc(std::int16_t deviceIndex) {
  if (devicePortOpen(deviceIndex) != 1) return 0;
  if (send(deviceIndex, DeviceCommand::ArmDownP1) != 1) return abandon(deviceIndex);
  pause(250);
  openDriveDoor(deviceIndex);
  pause(750);
  send(deviceIndex, DeviceCommand::ArmUp);
  pause(500);
  send(deviceIndex, DeviceCommand::LoadDisc);
  pause(1500);
  // Has to be asked while the port is open, but is only judged at the end, so the tray closes and
  // the port is released even when no disc came.
  const bool discReleased = send(deviceIndex, DeviceCommand::LoadStatus) == 1;
  closeDriveDoor(deviceIndex);
  pause(250);
  const std::int16_t closed = devicePortClose(deviceIndex);
  return discReleased ? closed : 0;
}

std::int16_t LoaderLibrary::removeDisc(std::int16_t deviceIndex) {
  if (devicePortOpen(deviceIndex) != 1) return 0;
  // Unlike eject, the tray opens before any command is checked, so it may be open even when the
  // result is 0.
  openDriveDoor(deviceIndex);
  pause(250);
  const bool armDown = send(deviceIndex, DeviceCommand::ArmDownP2) == 1;
  if (armDown) {
    pause(2000);
    send(deviceIndex, DeviceCommand::ArmUp);
    pause(1500);
  }
  // The tray stays open: closing it is the caller's choice.
  const std::int16_t closed = devicePortClose(deviceIndex);
  return armDown ? closed : 0;
}

std::int16_t LoaderLibrary::loadDisc(std::int16_t deviceIndex) {
  return sendThenPause(deviceIndex, DeviceCommand::LoadDisc);
}
// 1 is the good answer here; 0 also covers an index without an open port or a missing reply.
std::int16_t LoaderLibrary::isDeviceError(std::int16_t deviceIndex) {
  return send(deviceIndex, DeviceCommand::LoadStatus);
}
std::int16_t LoaderLibrary::armUp(std::int16_t deviceIndex) {
  return sendThenPause(deviceIndex, DeviceCommand::ArmUp);
}
std::int16_t LoaderLibrary::armDownP1(std::int16_t deviceIndex) {
  return sendThenPause(deviceIndex, DeviceCommand::ArmDownP1);
}
std::int16_t LoaderLibrary::armDownP2(std::int16_t deviceIndex) {
  return sendThenPause(deviceIndex, DeviceCommand::ArmDownP2);
}
// The lamp calls add no pause of their own beyond the settling time after each reply.
std::int16_t LoaderLibrary::redLedOn(std::int16_t deviceIndex) {
  return send(deviceIndex, DeviceCommand::RedOn);
}
std::int16_t LoaderLibrary::redLedFlash(std::int16_t deviceIndex) {
  return send(deviceIndex, DeviceCommand::RedFlash);
}
std::int16_t LoaderLibrary::greenLedOn(std::int16_t deviceIndex) {
  return send(deviceIndex, DeviceCommand::GreenOn);
}
std::int16_t LoaderLibrary::greenLedFlash(std::int16_t deviceIndex) {
  return send(deviceIndex, DeviceCommand::GreenFlash);
}
std::int16_t LoaderLibrary::ledOff(std::int16_t deviceIndex) {
  return send(deviceIndex, DeviceCommand::LedOff);
}

}  // namespace loader
