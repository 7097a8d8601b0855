#pragma once
// The loader's serial command set. Frames are fixed texts (their checksums are part of the
// protocol, never computed at run time); a reply is accepted only when it equals the expected
// text exactly.
#include <optional>
#include <string_view>

namespace loader {

enum class DeviceCommand {
  Detect,
  ArmUp,
  ArmDownP1,  // good-disc position
  LoadDisc,   // release the next disc from the input tank
  ArmDownP2,  // reject position
  QueryLock,
  LedOff,
  LoadStatus,  // did the last release succeed?
  RedOn,
  GreenOn,
  RedFlash,
  GreenFlash,
  LockPanel,
  UnlockPanel,
};

inline constexpr std::size_t kFrameLength = 8;
inline constexpr std::string_view kLineEnd = "\r\n";

struct CommandFrames {
  std::string_view frame;
  std::string_view expectedReply;
};

/// Frame and expected reply of a command; nullopt for a value outside the command set.
std::optional<CommandFrames> framesOf(DeviceCommand command);

}  // namespace loader
