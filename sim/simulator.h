#pragma once
// A simulated machine with disc loaders attached: a fake system root (sysfs, device nodes) in a
// fresh temporary folder, one pseudo-terminal per serial port speaking the loader's serial
// protocol, and discs as files that move between the input tank, the burner's tray, the output
// tub and the reject position as the loader's commands say.
//
// Threads: every port is served on a thread of its own from construction until destruction.
// All observation and fault methods may be called from any thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/medium_declaration.h"

namespace sim {

/// One disc. In the simulated root it is a file (its content: the image, empty when blank)
/// with its medium declaration beside it.
struct Disc {
  std::string name;
  int profile = 0x11;  // MMC profile (0x11 DVD-R, 0x09 CD-R, 0x1A DVD+RW, ...)
  platform::DiscState state = platform::DiscState::Blank;
  std::filesystem::path image;  // content copied onto the disc; empty = blank disc
  /// A flawed medium: while it is in the tray, the drive fails every write that reaches this
  /// many 2,048-byte blocks from the disc's start, and what went before stays on the disc.
  /// Content of the image beyond that point is not kept. Empty: the medium takes any write.
  std::optional<std::int64_t> writableBlocks{};
  /// What the drive reports about the medium, kept as it was for a disc that has been written
  /// already. Empty: a common medium of `profile` in `state`.
  std::optional<platform::MediumDeclaration> medium{};
  /// A write-protected medium: while it is in the tray, the drive fails every write to it, so
  /// that neither an erase nor a burn changes it.
  bool writeProtected = false;
};

/// A disc a simulated drive has already had in its tray, as its file was left in a tub or a
/// reject folder (or a copy of it): the file's content, the medium declared beside it, and its
/// CUE sheet, when it has one, going with it; named after the file. nullopt when no medium is
/// declared beside the file, or the file is not a regular file.
std::optional<Disc> discOfFile(const std::filesystem::path& file);

/// A loader: one USB optical drive plus one PL2303 port served by the simulator.
struct LoaderSpec {
  std::optional<int> srIndex;      // default: the lowest index no other drive asked for
  std::optional<int> ttyUsbIndex;  // default: the lowest index no other port asked for
  std::string vendor = "MIRABANT";
  std::string model = "DVDRW K47B3R";
  std::string revision = "KU44";
  std::vector<Disc> tank;  // first = top of the tank, released first
};

/// An optical drive that belongs to no loader.
struct ExtraDriveSpec {
  std::optional<int> srIndex;
  std::string vendor = "OTHERVEN";
  std::string model = "DVD-ROM DRIVE";
  std::string revision = "1.00";
  bool usb = true;  // false: attached through an ATA host adapter
  int scsiType = 5; // sysfs type: 5 CD/DVD, 0 disk
};

/// A serial port that belongs to no loader.
struct ExtraPortSpec {
  std::optional<int> ttyUsbIndex;
  std::string idVendor = "067b";  // USB ids of the adapter ("0403"/"6001" for another make)
  std::string idProduct = "2303";
  bool answersLikeLoader = false;  // false: reads every frame and never answers
};

/// The share of their length that the programs' fixed pauses take on a simulated machine by
/// default: its mechanics need no time, so tests do not wait the pauses out in full.
inline constexpr int kShortPausePercent = 10;

struct SystemSpec {
  std::vector<LoaderSpec> loaders;
  std::vector<ExtraDriveSpec> extraDrives;
  std::vector<ExtraPortSpec> extraPorts;
  /// Declared in the root for the programs (platform::machinePauseMs): the percentage (1 to
  /// 100) of their length that fixed pauses take. 100 where the pauses' real length matters
  /// (a person watching, the protocol's timing against the simulator's timed faults). Waits for
  /// a reply and the simulator's own fault delays always keep their real length.
  int pausePercent = kShortPausePercent;
};

/// A spec of `count` loaders with default identities, each tank holding `discsPerTank` blank
/// discs of `profile`, named "disc-1", "disc-2", ... (and copies of `image` when given).
SystemSpec loadersWithDiscs(int count, int discsPerTank, int profile = 0x11,
                            const std::filesystem::path& image = {});

enum class ArmPosition { Up, GoodDisc /* down at P1 */, RejectDisc /* down at P2 */ };
enum class Lamp { Off, Red, Green, RedFlashing, GreenFlashing };

enum class FaultKind {
  None,
  Silent,          // frames are read, never answered
  WrongReply,      // another well-formed frame instead of the right reply
  LowerCaseReply,  // the right reply in lower case
  SplitReply,      // the reply in two pieces (3 bytes, then the rest `delayMs` after the frame)
  LateReply,       // the right reply `delayMs` after the frame
  TrailingBytes,   // the right reply, then `extraBytes` (`delayMs` after the frame, when not 0)
  EmptyTank,       // LoadDisc releases nothing, whatever the tank holds
  PortHeld,        // another process holds the port open and locked until the fault changes
  Vanish,          // the adapter is unplugged: node gone, line dead; cannot be undone
};

/// Reply faults change only what is answered: the command still takes effect. Their delays count
/// from the moment the frame arrived, and the command is carried out within them.
struct Fault {
  Fault(FaultKind kind = FaultKind::None, std::string onlyCode = {}, int delayMs = 100,
        std::string extraBytes = "!ZRT", int afterGood = 0)
      : kind(kind), onlyCode(std::move(onlyCode)), delayMs(delayMs),
        extraBytes(std::move(extraBytes)), afterGood(afterGood) {}

  FaultKind kind;
  std::string onlyCode;    // reply faults only: the two-letter command code they apply to
                           // ("DS", "PH", ...); empty = every command
  int delayMs;             // SplitReply, LateReply, TrailingBytes
  std::string extraBytes;  // TrailingBytes
  int afterGood;           // reply faults only: the first `afterGood` commands they apply to
                           // (counted from setFault) are answered right
};

/// One reply as it went onto the line: the frame it answers, when after the frame's arrival its
/// fault meant it to be complete (0 without a delay) and when it was. The command is carried
/// out inside that time, so `took` exceeds `due` only by the moment the machine takes to write
/// it, unless carrying the command out took longer than `due` itself.
struct ReplyTime {
  std::string frame;
  std::chrono::microseconds due;
  std::chrono::microseconds took;
};

/// For a person reading a test's output: how many replies there were, how far past its due time
/// the middle one came, and the one that came furthest past it ("no replies" when there were
/// none).
std::string describeReplyTimes(const std::vector<ReplyTime>& replies);

class SimulatedSystem;

/// One served port and, for a loader, its mechanics. A port that belongs to no loader is a
/// SimulatedLoader without a drive (driveLetter() 0): its door never opens, so nothing moves.
class SimulatedLoader {
 public:
  ~SimulatedLoader();
  SimulatedLoader(const SimulatedLoader&) = delete;
  SimulatedLoader& operator=(const SimulatedLoader&) = delete;

  char driveLetter() const;   // 'D' + sr index; 0 without a drive
  int portNumber() const;     // ttyUSB index + 1
  std::filesystem::path driveNode() const;  // <root>/dev/srN; empty without a drive
  std::filesystem::path portNode() const;   // <root>/dev/ttyUSBM

  /// Every 8-character frame received, in order (known or not).
  std::vector<std::string> receivedFrames() const;
  /// Every reply sent whole, in order, each logged as its last bytes go onto the line; a frame
  /// left unanswered has none.
  std::vector<ReplyTime> replyTimes() const;
  std::size_t tankCount() const;
  std::optional<std::string> trayDisc() const;
  std::vector<std::string> tubDiscs() const;     // in the order they arrived
  std::vector<std::string> rejectDiscs() const;  // in the order they arrived
  bool doorOpen() const;
  ArmPosition armPosition() const;
  Lamp lamp() const;

  /// Puts a disc at the bottom of the tank. False when its image cannot be copied or the
  /// port has no drive.
  bool addToTank(const Disc& disc);

  /// While `hangs`, the drive takes an erase and does not end it, whatever is asked of it (a
  /// burner that hangs and ignores the stop); an erase it holds goes on once this is cleared.
  /// Declared beside the drive's node (platform/erase_faults.h), where it stays while discs come
  /// and go. False when the declaration could not be changed or the port has no drive.
  bool setEraseHang(bool hangs);

  /// Replaces the current fault. PortHeld blocks until the holding process has the lock and
  /// throws std::runtime_error (changing nothing) when it cannot get it, e.g. while a program
  /// has the port open; leaving PortHeld blocks until that process has gone. Vanish blocks
  /// until the line is dead and stays whatever comes after it.
  void setFault(const Fault& fault);

 private:
  friend class SimulatedSystem;
  struct Impl;
  explicit SimulatedLoader(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

class SimulatedSystem {
 public:
  /// Builds the root and starts serving. Throws std::runtime_error when the root or a
  /// pseudo-terminal cannot be made, or when two drives or two ports ask for one index.
  explicit SimulatedSystem(const SystemSpec& spec);
  /// Stops serving, ends any port-holding process and removes the whole root.
  ~SimulatedSystem();
  SimulatedSystem(const SimulatedSystem&) = delete;
  SimulatedSystem& operator=(const SimulatedSystem&) = delete;

  /// The root to give the programs as MIRABANT_SYSROOT.
  const std::filesystem::path& root() const;

  std::size_t loaderCount() const;
  SimulatedLoader& loader(std::size_t index);     // 0-based, in spec order
  std::size_t extraPortCount() const;
  SimulatedLoader& extraPort(std::size_t index);  // 0-based, in spec order

 private:
  std::filesystem::path root_;
  std::vector<std::unique_ptr<SimulatedLoader>> loaders_;
  std::vector<std::unique_ptr<SimulatedLoader>> extraPorts_;
};

}  // namespace sim
