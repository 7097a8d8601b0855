#pragma once
// The firmware check the robot manager asks the plug-in for: a fixed firmware text for a robot
// whose port is in order, and recognition of the plug-in's firmware and printer names.
// Thread: the host's. The host's port object is not owned. The text GetFirmwareText returns
// stays the object's until the next call or its destruction: each call frees the earlier one.
#include <memory>

#include "robot-plugin/robo_host.h"

namespace robotplugin {

class CMirabantRoboDriverFirmwareCheck final : public robohost::CNeroRoboFirmwareCheck {
 public:
  /// Keeps `port` when it is not null and its status query answers 0.
  explicit CMirabantRoboDriverFirmwareCheck(robohost::HostPort* port);

  /// A fresh copy of the firmware name; without a kept port, null for the object's whole life.
  const char* GetFirmwareText() override;
  /// 1 when `text` is the firmware name byte for byte, else 0 (also for null).
  int IsKnownFirmware(const char* text) override;
  /// 1 when `text` is the printer name, else 0 (also for null).
  int IsKnownPrinter(const char* text) override;
  int Reserved5() override { return 0; }

 private:
  std::unique_ptr<char[]> firmwareText_;
  robohost::HostPort* port_ = nullptr;
};

}  // namespace robotplugin
