/*
 * Maps commands to their frames and names through one table, and cuts incoming bytes into
 * candidate frames. The splitter checks length alone; whether a frame is a known command is
 * decided by commandOfFrame.
 */
#include "sim/protocol.h"

#include <array>
#include <utility>

namespace sim {
namespace {

struct CommandRow {
  Command command;
  std::string_view frame;
  std::string_view name;
};

constexpr std::array<CommandRow, 14> kCommands{{
    {Command::Detect, "!ZRTSTC8", "Detect"},
    {Command::ArmUp, "!ZRTPHB9", "ArmUp"},
    {Command::ArmDownP1, "!ZRTPGB8", "ArmDownP1"},
    {Command::LoadDisc, "!ZRTDPB5", "LoadDisc"},
    {Command::ArmDownP2, "!ZRTPBB3", "ArmDownP2"},
    {Command::QueryLock, "!ZRTNSC2", "QueryLock"},
    {Command::LedOff, "!ZRTLFB3", "LedOff"},
    {Command::LoadStatus, "!ZRTDSB8", "LoadStatus"},
    {Command::RedOn, "!ZRTLRBF", "RedOn"},
    {Command::GreenOn, "!ZRTLGB4", "GreenOn"},
    {Command::RedFlash, "!ZRTFRB9", "RedFlash"},
    {Command::GreenFlash, "!ZRTFGAE", "GreenFlash"},
    {Command::LockPanel, "!ZRTNLBB", "LockPanel"},
    {Command::UnlockPanel, "!ZRTNRC1", "UnlockPanel"},
}};

constexpr std::size_t kFrameLength = 8;

const CommandRow& rowOf(Command command) {
  for (const auto& row : kCommands)
    if (row.command == command) return row;
  return kCommands.front();  // unreachable: every enumerator has its row
}

}  // namespace

std::optional<Command> commandOfFrame(std::string_view frame) {
  for (const auto& row : kCommands)
    if (row.frame == frame) return row.command;
  return std::nullopt;
}

std::string_view frameOf(Command command) { return rowOf(command).frame; }

// Takes the two characters after the four-character prefix: "!ZRTPHB9" gives "PH".
std::string_view codeOf(Command command) { return frameOf(command).substr(4, 2); }

std::string_view nameOf(Command command) { return rowOf(command).name; }

// An unfinished line stays in line_ between calls, so a frame that arrives as "!ZRT" and later
// "PHB9" plus CR comes out whole from the second call.
std::vector<std::string> FrameSplitter::feed(std::string_view bytes) {
  std::vector<std::string> frames;
  for (const char c : bytes) {
    if (c == '\0') continue;
    if (c == '\r' || c == '\n') {
      // After CR LF the LF finds an empty line, which fails this test, so the pair yields one
      // frame. A line of 12 characters is held as 9 and fails too.
      if (line_.size() == kFrameLength) frames.push_back(line_);
      line_.clear();
    } else if (line_.size() <= kFrameLength) {
      line_ += c;  // one past the frame length is enough to know the line is too long
    }
  }
  return frames;
}

}  // namespace sim
