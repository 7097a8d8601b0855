/*
 * Turns loader commands into changes of arm, lamp and disc position, and gives the reply text for
 * them. A disc joins the back of tank_, leaves its front for tray_ and ends in tub_ or reject_;
 * DiscFiles makes the matching move first and these members then record it. Leaving the tank or
 * the tray needs an open door, while the arm moves either way.
 */
#include "sim/mechanics.h"

#include "platform/tray_door.h"

namespace sim {

LoaderMechanics::LoaderMechanics(std::optional<DiscFiles> discs, std::filesystem::path driveNode)
    : discs_(std::move(discs)), driveNode_(std::move(driveNode)) {}

std::string LoaderMechanics::answer(Command command) {
  switch (command) {
    case Command::ArmUp: armUp(); break;
    case Command::ArmDownP1: arm_ = ArmPosition::GoodDisc; break;
    case Command::ArmDownP2: armDownToReject(); break;
    case Command::LoadDisc: loadDisc(); break;
    case Command::LedOff: lamp_ = Lamp::Off; break;
    case Command::RedOn: lamp_ = Lamp::Red; break;
    case Command::GreenOn: lamp_ = Lamp::Green; break;
    case Command::RedFlash: lamp_ = Lamp::RedFlashing; break;
    case Command::GreenFlash: lamp_ = Lamp::GreenFlashing; break;
    case Command::QueryLock: return std::string(kQueryLockReply);
    case Command::LoadStatus:
      // Tells how the latest LoadDisc went, since LoadDisc itself echoes its frame whether or not
      // a disc fell. Before the first load it reports none released.
      return std::string(lastLoadReleased_ ? kDiscReleasedReply : kNoDiscReleasedReply);
    case Command::Detect:
    case Command::LockPanel:
    case Command::UnlockPanel: break;
  }
  return std::string(frameOf(command));
}

bool LoaderMechanics::addToTank(const Disc& disc) {
  if (!discs_) return false;
  auto stored = discs_->putInTank(disc);
  if (!stored) return false;
  tank_.push_back(std::move(*stored));
  return true;
}

bool LoaderMechanics::doorOpen() const {
  return discs_ && platform::simulatedDoorIsOpen(driveNode_);
}

std::optional<std::string> LoaderMechanics::trayDisc() const {
  if (!tray_) return std::nullopt;
  return tray_->name;
}

std::vector<std::string> LoaderMechanics::namesOf(const std::vector<StoredDisc>& discs) {
  std::vector<std::string> names;
  for (const auto& disc : discs) names.push_back(disc.name);
  return names;
}

// Lifting the arm from the good-disc position over an open tray takes the finished disc
// with it into the output tub.
void LoaderMechanics::armUp() {
  // Tested while arm_ still holds the old position: rising from RejectDisc or Up moves no disc.
  if (arm_ == ArmPosition::GoodDisc && doorOpen()) unloadTrayTo(Bin::Tub);
  arm_ = ArmPosition::Up;
}

void LoaderMechanics::armDownToReject() {
  arm_ = ArmPosition::RejectDisc;
  if (doorOpen()) unloadTrayTo(Bin::Reject);
}

void LoaderMechanics::loadDisc() {
  // Cleared first, so that the early return below leaves a failed load on record.
  lastLoadReleased_ = false;
  // A disc dropped onto one still in the tray would jam: the loader holds it back.
  if (tankBlocked_ || tank_.empty() || tray_ || !doorOpen()) return;
  // An open door implies that discs_ has a value. The front entry must stay intact until this call
  // is done, so it is moved from afterwards.
  discs_->moveToTray(tank_.front());
  tray_ = std::move(tank_.front());
  tank_.pop_front();
  lastLoadReleased_ = true;
}

void LoaderMechanics::unloadTrayTo(Bin bin) {
  if (!tray_) return;
  (bin == Bin::Tub ? tub_ : reject_).push_back(discs_->moveFromTray(*tray_, bin));
  tray_.reset();
}

}  // namespace sim

