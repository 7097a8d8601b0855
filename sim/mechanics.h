#pragma once
// What a loader does when a command arrives: the arm, the lamps, and the discs moving
// between tank, tray, tub and reject position. The tray door is the drive's, read from the
// simulated drive node: the loader only sees whether it is open.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/disc_files.h"
#include "sim/protocol.h"
#include "sim/simulator.h"

namespace sim {

/// Not thread-safe: the owner serialises every call.
class LoaderMechanics {
 public:
  /// `discs` is null for a port without a drive: its door never opens and no disc moves.
  LoaderMechanics(std::optional<DiscFiles> discs, std::filesystem::path driveNode);

  /// Carries out the command and gives the loader's reply (without line end).
  std::string answer(Command command);

  /// While set, LoadDisc releases nothing, whatever the tank holds.
  void setTankBlocked(bool blocked) { tankBlocked_ = blocked; }
  bool addToTank(const Disc& disc);

  bool doorOpen() const;
  std::size_t tankCount() const { return tank_.size(); }
  std::optional<std::string> trayDisc() const;
  std::vector<std::string> tubDiscs() const { return namesOf(tub_); }
  std::vector<std::string> rejectDiscs() const { return namesOf(reject_); }
  ArmPosition armPosition() const { return arm_; }
  Lamp lamp() const { return lamp_; }

 private:
  static std::vector<std::string> namesOf(const std::vector<StoredDisc>& discs);
  void armUp();
  void armDownToReject();
  void loadDisc();
  void unloadTrayTo(Bin bin);

  std::optional<DiscFiles> discs_;
  std::filesystem::path driveNode_;
  std::deque<StoredDisc> tank_;
  std::optional<StoredDisc> tray_;
  std::vector<StoredDisc> tub_, reject_;
  ArmPosition arm_ = ArmPosition::Up;
  Lamp lamp_ = Lamp::Off;
  bool lastLoadReleased_ = false;
  bool tankBlocked_ = false;
};

}  // namespace sim
