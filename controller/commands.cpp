/*
 * Translates command letters and message numbers to commands through one table. The lookup by
 * message goes through MessageOfCommand, so both directions follow the same numbering.
 */
#include "controller/commands.h"

#include <array>
#include <utility>

#include "framework/controller_messages.h"

namespace controller {
namespace {

constexpr std::array<std::pair<char16_t, Command>, 6> kLetters{{
    {u'E', Command::Eject},
    {u'C', Command::CloseTray},
    {u'L', Command::ChangeDisc},
    {u'B', Command::RemoveDisc},
    {u'G', Command::GoodDisc},
    {u'R', Command::Rescan},
}};

}  // namespace

Command CommandOfCommandLine(const QString& commandLine) {
  // front() must not be called on an empty string.
  if (commandLine.isEmpty()) return Command::None;
  for (const auto& [letter, command] : kLetters)
    if (commandLine.front() == letter) return command;
  return Command::None;
}

std::optional<Command> CommandOfMessage(std::int32_t message) {
  for (const auto& entry : kLetters)
    if (MessageOfCommand(entry.second) == message) return entry.second;
  return std::nullopt;
}

std::optional<std::int32_t> MessageOfCommand(Command command) {
  if (command == Command::None) return std::nullopt;
  // The enum's values are part of the message protocol: ChangeDisc travels as MSG_LOADER_BASE + 3.
  return framework::MSG_LOADER_BASE + static_cast<std::int32_t>(command);
}

}  // namespace controller
