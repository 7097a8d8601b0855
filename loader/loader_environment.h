#pragma once
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "platform/tray_door.h"

namespace loader {

/// What the loader library needs of the machine. The library keeps references: the objects
/// must outlive it. Hardware facts themselves come from the system root (platform/).
struct LoaderEnvironment {
  platform::Clock& clock;
  platform::SerialPortOpener& ports;
  platform::TrayDoor& door;
};

/// The real clock, termios ports and drive doors.
LoaderEnvironment machineEnvironment();

}  // namespace loader
