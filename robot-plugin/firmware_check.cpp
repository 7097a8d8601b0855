/*
 * Answers the host's firmware questions from the constants in plugin_identity.h: the port decides
 * only whether a text is given, and nothing is read from the robot.
 */
#include "robot-plugin/firmware_check.h"

#include <cstring>
#include <new>

#include "robot-plugin/plugin_identity.h"

namespace robotplugin {
namespace {

constexpr std::size_t kFirmwareTextCapacity = 20;
// GetFirmwareText copies the whole array with its terminator, 14 bytes for the present name, so a
// longer name must fail here instead of overrunning the buffer.
static_assert(sizeof kFirmwareName <= kFirmwareTextCapacity);

int sameText(const char* text, const char* wanted) {
  return text != nullptr && std::strcmp(text, wanted) == 0 ? 1 : 0;
}

}  // namespace

CMirabantRoboDriverFirmwareCheck::CMirabantRoboDriverFirmwareCheck(robohost::HostPort* port)
    : port_(port && port->GetStatus() == 0 ? port : nullptr) {}

const char* CMirabantRoboDriverFirmwareCheck::GetFirmwareText() {
  if (!port_) return firmwareText_.get();
  firmwareText_.reset(new (std::nothrow) char[kFirmwareTextCapacity]);
  if (firmwareText_) std::memcpy(firmwareText_.get(), kFirmwareName, sizeof kFirmwareName);
  return firmwareText_.get();
}

int CMirabantRoboDriverFirmwareCheck::IsKnownFirmware(const char* text) {
  return sameText(text, kFirmwareName);
}

int CMirabantRoboDriverFirmwareCheck::IsKnownPrinter(const char* text) {
  return sameText(text, kPrinterName);
}

}  // namespace robotplugin
