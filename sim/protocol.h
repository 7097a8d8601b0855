#pragma once
// The loader's side of the serial protocol: which frames it knows and what it answers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class Command {
  Detect, ArmUp, ArmDownP1, LoadDisc, ArmDownP2, QueryLock, LedOff, LoadStatus,
  RedOn, GreenOn, RedFlash, GreenFlash, LockPanel, UnlockPanel,
};

/// The command whose frame is exactly `frame`; nullopt for any other text.
std::optional<Command> commandOfFrame(std::string_view frame);
std::string_view frameOf(Command command);
/// The two-letter command code ("ST", "PH", ...).
std::string_view codeOf(Command command);
/// The command's name as people read it ("Detect", "ArmUp", ...).
std::string_view nameOf(Command command);

inline constexpr std::string_view kQueryLockReply = "!ZRTN1A0";
inline constexpr std::string_view kDiscReleasedReply = "!ZRTD095";
inline constexpr std::string_view kNoDiscReleasedReply = "!ZRTD196";
/// Sent after every reply.
inline constexpr std::string_view kLineEnd = "\r\n";

/// Cuts the byte stream of the line into frames: a frame is the text between two line ends
/// (CR or LF). NUL bytes and empty lines are ignored; only lines of exactly 8 characters count
/// as frames, longer or shorter ones are dropped. Not thread-safe; one per line.
class FrameSplitter {
 public:
  std::vector<std::string> feed(std::string_view bytes);

 private:
  std::string line_;
};

}  // namespace sim
