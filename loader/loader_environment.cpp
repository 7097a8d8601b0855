/*
 * Bundles references to the platform's clock, port opener and tray door.
 */
#include "loader/loader_environment.h"

namespace loader {

LoaderEnvironment machineEnvironment() {
  return {platform::realClock(), platform::terminalPortOpener(), platform::driveTrayDoor()};
}

}  // namespace loader
