// The entry points the robot manager looks up by name. Only these leave the library (it is
// built with hidden visibility). The load and unload of the library do nothing.
#include <new>

#include "robot-plugin/driver_config.h"
#include "robot-plugin/firmware_check.h"
#include "robot-plugin/plugin_identity.h"
#include "robot-plugin/robo_driver.h"

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

using robohost::CNeroRoboDriver;
using robohost::CNeroRoboFirmwareCheck;
using robohost::HostConfiguration;
using robohost::HostPort;
using robohost::HostRobot;

PLUGIN_EXPORT const char* NERO_PLUGIN_GetPluginName() { return robotplugin::kPluginName; }

PLUGIN_EXPORT int NERO_PLUGIN_GetVersion() { return robotplugin::kPluginVersion; }

PLUGIN_EXPORT int NERO_PLUGIN_GetInterfaceVersion() { return robotplugin::kPluginInterfaceVersion; }

PLUGIN_EXPORT const char* NERO_PLUGIN_GetPluginType() { return robotplugin::kPluginType; }

PLUGIN_EXPORT void NERO_PLUGIN_SetVendorInformations(const void* /*informations*/) {}

/// Null only when memory runs out.
PLUGIN_EXPORT CNeroRoboDriver* nerorobodriver_createdriver(HostRobot* robot) {
  return new (std::nothrow) robotplugin::CMirabantRoboDriver(robot);
}

PLUGIN_EXPORT CNeroRoboDriver* nerorobodriverV2_createdriver(HostRobot* robot,
                                                             const void* /*unused*/) {
  return nerorobodriver_createdriver(robot);
}

PLUGIN_EXPORT void nerorobodriver_configuredriver(HostConfiguration* configuration) {
  robotplugin::CMirabantRoboDriverConfig config(configuration);
  config.RunConfigDialog();
}

PLUGIN_EXPORT void nerorobodriverV2_configuredriver(HostConfiguration* configuration,
                                                    const void* /*unused*/) {
  nerorobodriver_configuredriver(configuration);
}

/// Null only when memory runs out.
PLUGIN_EXPORT CNeroRoboFirmwareCheck* nerorobodriver_firmwarecheck(HostPort* port) {
  return new (std::nothrow) robotplugin::CMirabantRoboDriverFirmwareCheck(port);
}
