// The exported C interface: one loader library per process, created when the shared object is
// loaded, with the real clock, serial ports and drive doors.
#include "loader/MBAPI3.h"

#include <cstdlib>
#include <cstring>

#include "loader/loader_library.h"

#define MBAPI3_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

loader::LoaderLibrary& library() {
  static loader::LoaderLibrary instance(loader::machineEnvironment());
  return instance;
}

// Created at load time so that every table exists, empty, before the first call.
[[maybe_unused]] const bool kAttached = (library(), true);

std::int32_t widen(std::int16_t result) { return result; }

}  // namespace

MBAPI3_EXPORT int32_t mbDeviceCount(void) { return widen(library().deviceCount()); }

MBAPI3_EXPORT char* mbDeviceDriveLetter(int32_t deviceIndex) {
  const std::string letter = library().deviceDriveLetter(loader::deviceIndexFrom(deviceIndex));
  char* text = static_cast<char*>(std::malloc(letter.size() + 1));
  if (text != nullptr) std::memcpy(text, letter.c_str(), letter.size() + 1);
  return text;
}

#define MBAPI3_DEVICE_CALL(exported, method)                                 \
  MBAPI3_EXPORT int32_t exported(int32_t deviceIndex) {                      \
    return widen(library().method(loader::deviceIndexFrom(deviceIndex)));    \
  }

MBAPI3_DEVICE_CALL(mbDevicePortOpen, devicePortOpen)
MBAPI3_DEVICE_CALL(mbDevicePortClose, devicePortClose)
MBAPI3_DEVICE_CALL(mbResetArm, resetArm)
MBAPI3_DEVICE_CALL(mbEject, eject)
MBAPI3_DEVICE_CALL(mbCloseTray, closeTray)
MBAPI3_DEVICE_CALL(mbChangeDisc, changeDisc)
MBAPI3_DEVICE_CALL(mbRemoveDisc, removeDisc)
MBAPI3_DEVICE_CALL(mbLoadDisc, loadDisc)
MBAPI3_DEVICE_CALL(mbIsDeviceError, isDeviceError)
MBAPI3_DEVICE_CALL(mbArmUp, armUp)
MBAPI3_DEVICE_CALL(mbArmDownP1, armDownP1)
MBAPI3_DEVICE_CALL(mbArmDownP2, armDownP2)
MBAPI3_DEVICE_CALL(mbRLEDOn, redLedOn)
MBAPI3_DEVICE_CALL(mbRLEDFlash, redLedFlash)
MBAPI3_DEVICE_CALL(mbGLEDOn, greenLedOn)
MBAPI3_DEVICE_CALL(mbGLEDFlash, greenLedFlash)
MBAPI3_DEVICE_CALL(mbLEDOff, ledOff)
