#pragma once
// How other programs reach the running loader controller: the title under which it listens on
// the message bus (platform/message_bus.h) and the numbers of the messages it serves. A message
// asks for one command on loader 1; the send returns when the controller has carried it out,
// with an answer that says whether it was done. Plain constants, no Qt: the robot driver
// plug-in includes this header too.
#include <cstdint>

namespace framework {

/// "Mirabant Controller" and two spaces: the controller window's caption in every language.
inline constexpr char ControllerWindowTitle[] = "Mirabant Controller  ";

inline constexpr std::int32_t MSG_LOADER_BASE = 2044;  // + the command code
inline constexpr std::int32_t MSG_LOADER_EJECT = MSG_LOADER_BASE + 1;
inline constexpr std::int32_t MSG_LOADER_CLOSE_TRAY = MSG_LOADER_BASE + 2;
inline constexpr std::int32_t MSG_LOADER_CHANGE_DISC = MSG_LOADER_BASE + 3;
inline constexpr std::int32_t MSG_LOADER_REMOVE_DISC = MSG_LOADER_BASE + 4;  // tray left open
inline constexpr std::int32_t MSG_LOADER_GOOD_DISC = MSG_LOADER_BASE + 5;    // nothing moves
inline constexpr std::int32_t MSG_LOADER_RESCAN = MSG_LOADER_BASE + 10;

/// The controller's answer: the command ran and the loader reported success (for the good
/// disc, which moves nothing: a loader was there to keep it; for a rescan: a loader was found).
inline constexpr std::int32_t kControllerCommandDone = 1;
/// Anything else: refused (no loader, busy), failed, or a message that asks for nothing.
inline constexpr std::int32_t kControllerCommandNotDone = 0;

}  // namespace framework
