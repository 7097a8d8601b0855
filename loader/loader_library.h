#pragma once
// The nineteen loader operations over one process's discovery and port tables. The exported C
// functions are thin calls into one instance of this; tests make their own instance with a
// recording clock.
#include <cstdint>
#include <string>

#include "loader/discovery.h"
#include "loader/loader_ports.h"

namespace loader {

/// The low 16 bits of an exported call's device index, read as a signed number.
std::int16_t deviceIndexFrom(std::int32_t argument);

class LoaderLibrary {
 public:
  explicit LoaderLibrary(const LoaderEnvironment& environment);

  std::int16_t deviceCount();
  std::string deviceDriveLetter(std::int16_t deviceIndex) const;
  std::int16_t devicePortOpen(std::int16_t deviceIndex);
  std::int16_t devicePortClose(std::int16_t deviceIndex);

  // Composite actions: open the port (going on only when that gives exactly 1), run the
  // sequence, close the port.
  std::int16_t resetArm(std::int16_t deviceIndex);
  std::int16_t eject(std::int16_t deviceIndex);
  std::int16_t closeTray(std::int16_t deviceIndex);
  std::int16_t changeDisc(std::int16_t deviceIndex);
  std::int16_t removeDisc(std::int16_t deviceIndex);

  // Single commands on a port the caller opened.
  std::int16_t loadDisc(std::int16_t deviceIndex);
  std::int16_t isDeviceError(std::int16_t deviceIndex);
  std::int16_t armUp(std::int16_t deviceIndex);
  std::int16_t armDownP1(std::int16_t deviceIndex);
  std::int16_t armDownP2(std::int16_t deviceIndex);
  std::int16_t redLedOn(std::int16_t deviceIndex);
  std::int16_t redLedFlash(std::int16_t deviceIndex);
  std::int16_t greenLedOn(std::int16_t deviceIndex);
  std::int16_t greenLedFlash(std::int16_t deviceIndex);
  std::int16_t ledOff(std::int16_t deviceIndex);

 private:
  std::int16_t send(std::int16_t deviceIndex, DeviceCommand command);
  std::int16_t sendThenPause(std::int16_t deviceIndex, DeviceCommand command);
  void pause(int milliseconds);
  void openDriveDoor(std::int16_t deviceIndex);
  void closeDriveDoor(std::int16_t deviceIndex);
  /// The close that ends a composite action after its first command failed.
  std::int16_t abandon(std::int16_t deviceIndex);

  LoaderEnvironment env_;
  LoaderPorts ports_;
  LoaderDiscovery discovery_;
};

}  // namespace loader
