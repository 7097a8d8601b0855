/*
 * Builds a temporary directory tree that looks like a machine with drives and serial ports, and
 * runs a thread per port that answers loader commands over a pseudo-terminal. Bytes from the line
 * are cut into frames, looked up as commands, carried out by the mechanics and shaped by the
 * current fault into timed pieces. Callers on other threads read state and set faults under the
 * same mutex the serving thread takes. The tree is complete before the threads start, and they are
 * joined before it is deleted.
 */
#include "sim/simulator.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/device_facts.h"
#include "platform/erase_faults.h"
#include "sim/mechanics.h"
#include "sim/port_holder.h"
#include "sim/pseudo_terminal.h"
#include "sim/reply_plan.h"
#include "sim/sysfs_tree.h"

namespace sim {
namespace fs = std::filesystem;
namespace {

/// The index each device asked for, and the lowest free ones, in order, for the others.
std::vector<int> assignIndexes(const std::vector<std::optional<int>>& wanted, const char* what) {
  // Requested indexes are all reserved in a first pass, so an automatic one cannot take a number
  // that a later device asks for. Wanted {none, 0, none} becomes {1, 0, 2}.
  std::set<int> taken;
  for (const auto& index : wanted) {
    if (!index) continue;
    if (*index < 0 || !taken.insert(*index).second)
      throw std::runtime_error(std::string("simulated system: ") + what + " index " +
                               std::to_string(*index) + " is negative or asked for twice");
  }
  std::vector<int> assigned;
  int next = 0;
  for (const auto& index : wanted) {
    if (index) {
      assigned.push_back(*index);
      continue;
    }
    while (taken.count(next)) ++next;
    taken.insert(next);
    assigned.push_back(next);
  }
  return assigned;
}

fs::path makeTemporaryRoot() {
  const char* tmp = std::getenv("TMPDIR");
  // mkdtemp replaces the X characters in place, so pattern holds the real directory name
  // afterwards. An empty TMPDIR counts as unset.
  std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "mbsim-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("simulated system: cannot make " + pattern);
  return fs::canonical(pattern);
}

fs::path deviceNode(const fs::path& root, const std::string& name) { return root / "dev" / name; }

using SteadyClock = std::chrono::steady_clock;

/// Wakes the serving thread; a counter, so no wake-up is lost between two polls.
class WakeSignal {
 public:
  // Non-blocking, so that clear returns at once when no wake-up is pending.
  WakeSignal() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("simulated system: eventfd failed");
  }
  ~WakeSignal() { ::close(fd_); }
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;

  int fd() const { return fd_; }
  void raise() {
    const std::uint64_t one = 1;
    (void)!::write(fd_, &one, sizeof one);
  }
  void clear() {
    // One read returns the whole count and sets it to zero, so several raises are taken together.
    std::uint64_t count = 0;
    (void)!::read(fd_, &count, sizeof count);
  }

 private:
  int fd_;
};

}  // namespace

struct SimulatedLoader::Impl {
  // Members are initialised in the order of their declaration: driveNode has to stay declared
  // before mechanics, which is built from it. Without an srIndex the drive node is empty, the
  // letter is 0 and the mechanics get no disc files.
  Impl(const fs::path& root, std::optional<int> srIndex, int ttyUsbIndex, const fs::path& discFolder)
      : root(root),
        ttyUsbIndex(ttyUsbIndex),
        driveNode(srIndex ? deviceNode(root, "sr" + std::to_string(*srIndex)) : fs::path()),
        portNode(deviceNode(root, "ttyUSB" + std::to_string(ttyUsbIndex))),
        letter(srIndex ? platform::driveLetterForSrIndex(*srIndex) : 0),
        mechanics(srIndex ? std::optional<DiscFiles>(std::in_place, discFolder, driveNode) : std::nullopt,
                  driveNode) {
    // Programs open the port under its ttyUSB name and reach the pseudo-terminal through this
    // link.
    fs::create_symlink(pty.slavePath(), portNode);
  }

  ~Impl() {
    // Set before the wake-up, so that the thread finds it when poll returns. A port whose thread
    // was never started is not joinable and skips the join.
    stopping = true;
    wake.raise();
    if (server.joinable()) server.join();
  }

  // Kept apart from construction so that tanks and faults can be set up without the mutex while no
  // thread is running.
  void start() { server = std::thread([this] { serve(); }); }

  void serve() {
    while (!stopping) {
      pollfd fds[2] = {{wake.fd(), POLLIN, 0}, {pty.masterFd(), POLLIN, 0}};
      // Once the line has ended there is no master to poll, and the thread stays to wait for the
      // wake signal alone.
      const nfds_t count = pty.masterFd() >= 0 ? 2 : 1;
      if (::poll(fds, count, -1) < 0) continue;  // EINTR
      if (fds[0].revents) wake.clear();
      if (vanishRequested && pty.masterFd() >= 0) endLine();
      // endLine may just have closed the master while count is still 2; readAvailable then returns
      // nothing and no frame follows.
      if (count == 2 && (fds[1].revents & POLLIN)) {
        const auto frames = splitter.feed(pty.readAvailable());
        auto arrived = SteadyClock::now();
        // The loader takes one command at a time: a frame that came while it answered the one
        // before is begun when that one is done.
        for (const auto& frame : frames) {
          answer(frame, arrived);
          arrived = SteadyClock::now();
        }
      } else if (count == 2 && fds[1].revents) {
        // A line error without data: do not spin on it.
        pauseUnlessStopping(SteadyClock::now() + std::chrono::milliseconds(20));
      }
    }
  }

  /// Carries the command out and answers it. A fault's pauses count from `arrived`, so that
  /// the time the command takes on the file system is spent inside them, not added to them.
  void answer(const std::string& frame, SteadyClock::time_point arrived) {
    // The mutex covers the command and the choice of reply but not the pauses, so state can be
    // queried and a fault set while a delayed reply is pending.
    std::vector<ReplyPiece> pieces;
    {
      std::lock_guard lock(mutex);
      // Recorded before the lookup, so unknown frames show up in receivedFrames as well.
      frames.push_back(frame);
      const auto command = commandOfFrame(frame);
      if (!command) return;  // the loader ignores what it does not know
      // With afterGood 2, the first two commands the fault applies to are answered under a default
      // Fault and the third meets the real one. Commands with another code do not use up the
      // count.
      const bool answeredRight = appliesTo(fault, *command) && answeredBeforeFault < fault.afterGood;
      if (answeredRight) ++answeredBeforeFault;
      // The command is carried out before its reply is planned, so even under a Silent fault the
      // arm, lamp or disc moves.
      pieces = planReply(*command, mechanics.answer(*command), answeredRight ? Fault() : fault);
    }
    // Due times add up from the arrival and not from the previous write: pauses of 0 and 50 ms put
    // the second piece at 50 ms even if the first went out late.
    auto due = arrived;
    for (std::size_t n = 0; n < pieces.size(); ++n) {
      due += std::chrono::milliseconds(pieces[n].pauseBeforeMs);
      pauseUnlessStopping(due);
      // The pause may have been cut short by either flag, in which case the piece is not yet due
      // and is dropped.
      if (stopping || vanishRequested) return;
      // Logged before its last bytes go out, so that whoever has read the reply finds it logged.
      if (n + 1 == pieces.size()) logReply(frame, due - arrived, SteadyClock::now() - arrived);
      pty.write(pieces[n].bytes);
    }
  }

  void logReply(const std::string& frame, SteadyClock::duration due, SteadyClock::duration took) {
    using std::chrono::microseconds;
    std::lock_guard lock(mutex);
    replies.push_back({frame, std::chrono::duration_cast<microseconds>(due),
                       std::chrono::duration_cast<microseconds>(took)});
  }

  void pauseUnlessStopping(SteadyClock::time_point deadline) {
    while (!stopping && !vanishRequested) {
      // Rounded up, because a remainder of 0.4 ms cut to 0 would make poll return at once and the
      // loop spin until the deadline.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (left.count() <= 0) return;
      pollfd wakeFd{wake.fd(), POLLIN, 0};
      if (::poll(&wakeFd, 1, static_cast<int>(left.count())) > 0) wake.clear();
    }
  }

  void endLine() {
    pty.close();
    // The flag changes under the mutex, so a waiter cannot miss the notification between testing
    // it and going to sleep.
    std::lock_guard lock(mutex);
    lineEnded = true;
    lineEndedChanged.notify_all();
  }

  // Removes the port's node and its device entry before asking for the line to end, so a program
  // that notices the dead line no longer finds the port. Call it without the mutex held and from
  // another thread than the serving one, which must reach endLine for the wait to finish.
  void vanish() {
    std::error_code ec;
    fs::remove(portNode, ec);
    removeSerialPortEntry(root, ttyUsbIndex);
    vanishRequested = true;
    wake.raise();
    std::unique_lock lock(mutex);
    lineEndedChanged.wait(lock, [this] { return lineEnded; });
  }

  void setFault(const Fault& wanted) {
    bool holderNeeded = false;
    {
      std::lock_guard lock(mutex);
      // A vanished port does not come back: later faults are ignored.
      if (fault.kind == FaultKind::Vanish) return;
      // Setting PortHeld again keeps the present holder, as a second one could not get the lock.
      holderNeeded = wanted.kind == FaultKind::PortHeld && !holder;
    }
    // Made before anything changes, so that a port that cannot be taken changes nothing.
    auto newHolder = holderNeeded ? std::make_unique<PortHolder>(portNode) : nullptr;
    // Takes the old holder out of the locked section, because its destructor waits for a child
    // process and would hold up the serving thread.
    std::unique_ptr<PortHolder> released;
    {
      std::lock_guard lock(mutex);
      fault = wanted;
      // The count of right answers starts afresh with each fault, even when the same one is set
      // again.
      answeredBeforeFault = 0;
      mechanics.setTankBlocked(wanted.kind == FaultKind::EmptyTank);
      if (wanted.kind != FaultKind::PortHeld) released = std::move(holder);
      else if (newHolder) holder = std::move(newHolder);
    }
    released.reset();
    if (wanted.kind == FaultKind::Vanish) vanish();
  }

  const fs::path root;
  const int ttyUsbIndex;
  const fs::path driveNode;
  const fs::path portNode;
  const char letter;

  mutable std::mutex mutex;  // guards everything below up to the line
  LoaderMechanics mechanics;
  Fault fault;
  int answeredBeforeFault = 0;  // commands of the fault answered right since it was set
  std::vector<std::string> frames;
  std::vector<ReplyTime> replies;
  std::unique_ptr<PortHolder> holder;
  bool lineEnded = false;
  std::condition_variable lineEndedChanged;

  PseudoTerminal pty;     // read and written by the serving thread only, once it runs
  FrameSplitter splitter; // serving thread only
  WakeSignal wake;
  std::atomic<bool> stopping{false};
  std::atomic<bool> vanishRequested{false};
  std::thread server;
};

SimulatedLoader::SimulatedLoader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SimulatedLoader::~SimulatedLoader() = default;

char SimulatedLoader::driveLetter() const { return impl_->letter; }
// Port numbers start at 1: ttyUSB0 is port 1.
int SimulatedLoader::portNumber() const { return impl_->ttyUsbIndex + 1; }
fs::path SimulatedLoader::driveNode() const { return impl_->driveNode; }
fs::path SimulatedLoader::portNode() const { return impl_->portNode; }

// The copy is made while the lock is held, so the caller's list does not change as more frames
// arrive.
std::vector<std::string> SimulatedLoader::receivedFrames() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->frames;
}

std::vector<ReplyTime> SimulatedLoader::replyTimes() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->replies;
}

// This and the queries below take the mutex because the mechanics do no locking of their own and
// the serving thread may be in the middle of a command.
std::size_t SimulatedLoader::tankCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mechanics.tankCount();
}

std::optional<std::string> SimulatedLoader::trayDisc() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mechanics.trayDisc();
}

std::vector<std::string> SimulatedLoader::tubDiscs() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mechanics.tubDiscs();
}

std::vector<std::string> SimulatedLoader::rejectDiscs() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mechanics.rejectDiscs();
}

bool SimulatedLoader::doorOpen() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mechanics.doorOpen();
}

ArmPosition SimulatedLoader::armPosition() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mechanics.armPosition();
}

Lamp SimulatedLoader::lamp() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mechanics.lamp();
}

bool SimulatedLoader::addToTank(const Disc& disc) {
  std::lock_guard lock(impl_->mutex);
  return impl_->mechanics.addToTank(disc);
}

// Gives false for a port without a drive, which has no node to declare the hang on.
bool SimulatedLoader::setEraseHang(bool hangs) {
  return !impl_->driveNode.empty() &&
         platform::declareEraseHang(impl_->driveNode, hangs);
}

void SimulatedLoader::setFault(const Fault& fault) { impl_->setFault(fault); }

std::string describeReplyTimes(const std::vector<ReplyTime>& replies) {
  if (replies.empty()) return "no replies";
  const auto pastDue = [](const ReplyTime& reply) { return reply.took - reply.due; };
  // Refers into replies and not into late, so the reordering further down does not disturb it.
  const ReplyTime& furthest =
      *std::max_element(replies.begin(), replies.end(),
                        [&](const auto& a, const auto& b) { return pastDue(a) < pastDue(b); });
  std::vector<std::chrono::microseconds> late;
  for (const auto& reply : replies) late.push_back(pastDue(reply));
  // For an even count this is the upper of the two middle values: of 1, 2, 3 and 9 ms it picks 3.
  const auto middle = late.begin() + static_cast<std::ptrdiff_t>(late.size() / 2);
  std::nth_element(late.begin(), middle, late.end());
  const auto ms = [](std::chrono::microseconds time) {
    // Cuts to one decimal without rounding: 12345 microseconds become "12.3 ms".
    return std::to_string(time.count() / 1000) + "." + std::to_string(time.count() / 100 % 10) +
           " ms";
  };
  return std::to_string(replies.size()) + " replies, half of them within " + ms(*middle) +
         " of their due time; the furthest past it answered " + furthest.frame + " " +
         ms(furthest.took) + " after it arrived, " + ms(pastDue(furthest)) + " past its delay of " +
         ms(furthest.due);
}

std::optional<Disc> discOfFile(const fs::path& file) {
  std::error_code ec;
  // The overload with an error code makes a missing or unreadable path give nullopt instead of an
  // exception.
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  const auto medium = platform::readMediumDeclaration(file);
  if (!medium) return std::nullopt;
  // The disc takes its name from the file name without extension, and its profile and state from
  // the medium declaration.
  Disc disc{file.stem().string(), medium->profile, medium->state, file};
  disc.medium = medium;
  return disc;
}

SystemSpec loadersWithDiscs(int count, int discsPerTank, int profile, const fs::path& image) {
  SystemSpec spec;
  for (int i = 0; i < count; ++i) {
    LoaderSpec loader;
    // Numbering restarts in each tank, so two loaders both hold a "disc-1"; all the discs share
    // one image.
    for (int d = 1; d <= discsPerTank; ++d)
      loader.tank.push_back(Disc{"disc-" + std::to_string(d), profile, platform::DiscState::Blank, image});
    spec.loaders.push_back(std::move(loader));
  }
  return spec;
}

SimulatedSystem::SimulatedSystem(const SystemSpec& spec) : root_(makeTemporaryRoot()) {
  try {
    // Loaders come first in both lists and the extra devices after them, which is why extra device
    // i is found at loaderCount + i. Numbering them together keeps an extra device off a loader's
    // index.
    std::vector<std::optional<int>> wantedDrives, wantedPorts;
    for (const auto& loader : spec.loaders) {
      wantedDrives.push_back(loader.srIndex);
      wantedPorts.push_back(loader.ttyUsbIndex);
    }
    for (const auto& drive : spec.extraDrives) wantedDrives.push_back(drive.srIndex);
    for (const auto& port : spec.extraPorts) wantedPorts.push_back(port.ttyUsbIndex);
    const auto srIndexes = assignIndexes(wantedDrives, "sr");
    const auto ttyIndexes = assignIndexes(wantedPorts, "ttyUSB");

    fs::create_directories(root_ / "dev");
    // A scale of 100 is not declared at all.
    if (spec.pausePercent != 100 && !platform::declarePauseScale(root_, spec.pausePercent))
      throw std::runtime_error("simulated system: cannot declare the pause scale");
    SysfsTree sysfs(root_);
    const std::size_t loaderCount = spec.loaders.size();
    for (std::size_t i = 0; i < loaderCount; ++i) {
      const auto& wanted = spec.loaders[i];
      sysfs.addOpticalDrive({srIndexes[i], wanted.vendor, wanted.model, wanted.revision, 5, true});
      sysfs.addSerialPort({ttyIndexes[i], "067b", "2303"});
      auto impl = std::make_unique<SimulatedLoader::Impl>(root_, srIndexes[i], ttyIndexes[i],
                                         root_ / "sim" / ("loader" + std::to_string(i + 1)));
      for (const auto& disc : wanted.tank)
        if (!impl->mechanics.addToTank(disc))
          throw std::runtime_error("simulated system: cannot put disc \"" + disc.name + "\" in a tank");
      loaders_.push_back(std::unique_ptr<SimulatedLoader>(new SimulatedLoader(std::move(impl))));
    }
    for (std::size_t i = 0; i < spec.extraDrives.size(); ++i) {
      const auto& wanted = spec.extraDrives[i];
      const int sr = srIndexes[loaderCount + i];
      sysfs.addOpticalDrive({sr, wanted.vendor, wanted.model, wanted.revision, wanted.scsiType, wanted.usb});
      // An extra drive has no disc files behind it, so an empty file is written as its node.
      if (!platform::writeFileAtomically(deviceNode(root_, "sr" + std::to_string(sr)), "",
                                         platform::Durability::Unsynced))
        throw std::runtime_error("simulated system: cannot write a drive node");
    }
    for (std::size_t i = 0; i < spec.extraPorts.size(); ++i) {
      const auto& wanted = spec.extraPorts[i];
      const int tty = ttyIndexes[loaderCount + i];
      sysfs.addSerialPort({tty, wanted.idVendor, wanted.idProduct});
      auto impl = std::make_unique<SimulatedLoader::Impl>(root_, std::nullopt, tty, fs::path());
      // Set without the mutex, as the port's thread does not run yet. Such a port still records
      // frames and moves its arm and lamps, but sends nothing.
      if (!wanted.answersLikeLoader) impl->fault.kind = FaultKind::Silent;
      extraPorts_.push_back(std::unique_ptr<SimulatedLoader>(new SimulatedLoader(std::move(impl))));
    }
    // Started last, so that a failure while building the tree or filling a tank finds no thread at
    // work.
    for (auto* group : {&loaders_, &extraPorts_})
      for (auto& port : *group) port->impl_->start();
  } catch (...) {
    // The destructor does not run when the constructor throws, so its steps are repeated here.
    loaders_.clear();
    extraPorts_.clear();
    std::error_code ec;
    fs::remove_all(root_, ec);
    throw;
  }
}

SimulatedSystem::~SimulatedSystem() {
  // Destroying the loaders joins their threads, which may still be moving disc files below root_;
  // the tree is removed after that.
  loaders_.clear();
  extraPorts_.clear();
  // Collects a failed removal instead of letting it throw out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

const fs::path& SimulatedSystem::root() const { return root_; }
std::size_t SimulatedSystem::loaderCount() const { return loaders_.size(); }
// An index out of range throws std::out_of_range.
SimulatedLoader& SimulatedSystem::loader(std::size_t index) { return *loaders_.at(index); }
std::size_t SimulatedSystem::extraPortCount() const { return extraPorts_.size(); }
SimulatedLoader& SimulatedSystem::extraPort(std::size_t index) { return *extraPorts_.at(index); }

}  // namespace sim
