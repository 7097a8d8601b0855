#include "loader/loader_ports.h"

#include <string>

#include "platform/device_facts.h"

namespace loader {
namespace {

constexpr int kSettleAfterOpenMs = 200;
constexpr int kSettleAroundCloseMs = 200;
constexpr int kSettleAfterReplyMs = 200;
constexpr int kOpenAttempts = 5;
constexpr int kPauseBetweenOpenAttemptsMs = 500;

bool validIndex(std::int16_t deviceIndex) {
  return deviceIndex >= 1 && deviceIndex <= kMaxDeviceIndex;
}

}  // namespace

platform::SerialPort* LoaderPorts::portOf(std::int16_t deviceIndex) const {
  return validIndex(deviceIndex) ? table_[static_cast<std::size_t>(deviceIndex)].get() : nullptr;
}

bool LoaderPorts::isOpen(std::int16_t deviceIndex) const { return portOf(deviceIndex) != nullptr; }

void LoaderPorts::drainWaiting(platform::SerialPort& port) {
  if (const std::size_t waiting = port.bytesWaiting(); waiting > 0) port.read(waiting);
}

std::int16_t LoaderPorts::openDevicePort(std::int16_t deviceIndex, std::int16_t portNumber) {
  if (!validIndex(deviceIndex)) return 0;
  if (isOpen(deviceIndex)) return 2;
  auto port = env_.ports.open(platform::serialPortNode(portNumber));
  if (!port) return 0;
  // A NUL and a line end flush whatever half frame the loader may hold from before.
  port->write(std::string(1, '\0'));
  port->write(kLineEnd);
  env_.clock.sleepMs(kSettleAfterOpenMs);
  drainWaiting(*port);
  table_[static_cast<std::size_t>(deviceIndex)] = std::move(port);
  return 1;
}

std::int16_t LoaderPorts::closeDevicePort(std::int16_t deviceIndex) {
  auto* port = portOf(deviceIndex);
  if (port == nullptr) return 0;
  env_.clock.sleepMs(kSettleAroundCloseMs);
  drainWaiting(*port);
  table_[static_cast<std::size_t>(deviceIndex)].reset();
  env_.clock.sleepMs(kSettleAroundCloseMs);
  return 1;
}

std::int16_t LoaderPorts::sendLoaderCommand(std::int16_t deviceIndex, DeviceCommand command) {
  auto* port = portOf(deviceIndex);
  const auto frames = framesOf(command);
  if (port == nullptr || !frames) return 0;

  // Write failures are not checked: whatever reply comes is judged as usual.
  port->write(frames->frame);
  port->write(kLineEnd);

  // Read only what is waiting, so a read never blocks on bytes that have not arrived; bytes
  // that come after the reply stay queued for the next command.
  // A pass that reads nothing counts toward the bound, even when the port tells of waiting
  // bytes: a driver that never yields them must not hold the caller for ever.
  std::string reply;
  for (int waited = 0; reply.size() < kFrameLength;) {
    const std::size_t waiting = port->bytesWaiting();
    const std::string got = waiting > 0 ? port->read(waiting) : std::string();
    if (!got.empty()) {
      reply += got;
      continue;
    }
    if (waited >= kReplyWaitBoundMs) break;
    env_.clock.pollMs(kReplyPollMs);
    waited += kReplyPollMs;
  }
  env_.clock.sleepMs(kSettleAfterReplyMs);
  return reply.size() >= kFrameLength && reply.compare(0, kFrameLength, frames->expectedReply) == 0;
}

std::int16_t LoaderPorts::probeDevicePort(std::int16_t deviceIndex, std::int16_t portNumber) {
  bool opened = false;
  for (int attempt = 1; attempt <= kOpenAttempts && !opened; ++attempt) {
    opened = openDevicePort(deviceIndex, portNumber) != 0;
    // Waits for whoever holds the port, not for the loader: never shortened.
    if (!opened && attempt < kOpenAttempts) env_.clock.pollMs(kPauseBetweenOpenAttemptsMs);
  }
  if (!opened) return 0;
  const std::int16_t answered = sendLoaderCommand(deviceIndex, DeviceCommand::Detect);
  closeDevicePort(deviceIndex);
  return answered;
}

void LoaderPorts::forgetAll() {
  for (auto& entry : table_)
    if (entry) forgotten_.push_back(std::move(entry));
}

}  // namespace loader
