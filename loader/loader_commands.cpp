/*
 * Maps each command to the text sent and the reply that counts as success, in one constant table
 * searched by framesOf. The line end is not part of a frame; the sender adds it.
 */
#include "loader/loader_commands.h"

#include <array>

namespace loader {
namespace {

struct Row {
  DeviceCommand command;
  CommandFrames frames;
};

// The loader echoes every command except the two status queries.
constexpr std::array<Row, 14> kCommands{{
    {DeviceCommand::Detect, {"!ZRTSTC8", "!ZRTSTC8"}},
    {DeviceCommand::ArmUp, {"!ZRTPHB9", "!ZRTPHB9"}},
    {DeviceCommand::ArmDownP1, {"!ZRTPGB8", "!ZRTPGB8"}},
    {DeviceCommand::LoadDisc, {"!ZRTDPB5", "!ZRTDPB5"}},
    {DeviceCommand::ArmDownP2, {"!ZRTPBB3", "!ZRTPBB3"}},
    {DeviceCommand::QueryLock, {"!ZRTNSC2", "!ZRTN1A0"}},
    {DeviceCommand::LedOff, {"!ZRTLFB3", "!ZRTLFB3"}},
    {DeviceCommand::LoadStatus, {"!ZRTDSB8", "!ZRTD095"}},
    {DeviceCommand::RedOn, {"!ZRTLRBF", "!ZRTLRBF"}},
    {DeviceCommand::GreenOn, {"!ZRTLGB4", "!ZRTLGB4"}},
    {DeviceCommand::RedFlash, {"!ZRTFRB9", "!ZRTFRB9"}},
    {DeviceCommand::GreenFlash, {"!ZRTFGAE", "!ZRTFGAE"}},
    {DeviceCommand::LockPanel, {"!ZRTNLBB", "!ZRTNLBB"}},
    {DeviceCommand::UnlockPanel, {"!ZRTNRC1", "!ZRTNRC1"}},
}};

}  // namespace

// Scans the table in order. The returned views point at string literals, so they stay valid for
// the whole run, and a command without a row gives nullopt, which sendLoaderCommand turns into 0.
std::optional<CommandFrames> framesOf(DeviceCommand command) {
  for (const auto& row : kCommands)
    if (row.command == command) return row.frames;
  return std::nullopt;
}

}  // namespace loader
