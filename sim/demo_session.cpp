/*
 * Plays a fixed sequence of commands over a loader's serial line and moves its tray door to match.
 * playDemoSession opens the port, then each round of its loop clears the tray and loads the next
 * disc until none drops or the caller says stop. DemoSession waits after each command for the
 * reply or a timeout, then pauses, so commands never overlap.
 */
#include "sim/demo_session.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "platform/serial_port.h"
#include "platform/tray_door.h"
#include "sim/protocol.h"

namespace sim {
namespace {

using namespace std::chrono_literals;

constexpr auto kReplyWait = 1000ms;
constexpr auto kPoll = 20ms;
constexpr auto kStepPause = 250ms;  // slow enough to follow, quick enough to wait for

class DemoSession {
 public:
  DemoSession(platform::SerialPort& port, char letter) : port_(port), letter_(1, letter) {}

  std::string send(Command command) {
    port_.write(frameOf(command));
    port_.write(kLineEnd);
    std::string reply;
    const auto deadline = std::chrono::steady_clock::now() + kReplyWait;
    // A full reply has eight characters and may arrive in pieces. After kReplyWait the loop gives
    // up, and send returns what came so far, possibly an empty string.
    while (reply.size() < 8 && std::chrono::steady_clock::now() < deadline) {
      const std::size_t waiting = port_.bytesWaiting();
      if (waiting == 0) std::this_thread::sleep_for(kPoll);
      else reply += port_.read(waiting);
    }
    std::this_thread::sleep_for(kStepPause);
    return reply.substr(0, 8);
  }

  void door(bool open) {
    open ? platform::driveTrayDoor().open(letter_) : platform::driveTrayDoor().close(letter_);
    std::this_thread::sleep_for(kStepPause);
  }

 private:
  platform::SerialPort& port_;
  std::string letter_;
};

}  // namespace

bool playDemoSession(const SimulatedLoader& loader, const std::function<bool()>& keepGoing) {
  const auto port = platform::terminalPortOpener().open(loader.portNode());
  if (!port) return false;
  DemoSession session(*port, loader.driveLetter());
  session.send(Command::Detect);
  session.send(Command::LedOff);
  session.send(Command::GreenOn);
  for (int disc = 1; keepGoing(); ++disc) {
    // Change disc: the finished disc rides up with the arm into the tub, the next one drops.
    session.send(Command::ArmDownP1);
    session.door(true);
    session.send(Command::ArmUp);
    session.send(Command::LoadDisc);
    // A missing or cut-off reply differs from kDiscReleasedReply too, so a silent loader ends the
    // session just as an empty tank does.
    const bool loaded = session.send(Command::LoadStatus) == kDiscReleasedReply;
    session.door(false);
    if (!loaded || !keepGoing()) break;
    session.send(Command::GreenFlash);  // "burning"
    session.send(Command::GreenOn);
    if (disc == 2) {  // this one failed: to the reject position
      session.send(Command::RedOn);
      session.door(true);
      session.send(Command::ArmDownP2);
      session.send(Command::ArmUp);
      session.door(false);
      session.send(Command::GreenOn);
    }
  }
  session.send(Command::LedOff);
  return true;
}

}  // namespace sim
