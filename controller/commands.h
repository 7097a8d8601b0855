#pragma once
// The commands the controller carries out for its command line and for the messages of other
// programs, with the letters and message numbers that select them. Pure functions; any thread.
#include <QString>
#include <cstdint>
#include <optional>

namespace controller {

/// The design numbers of the commands; 1 to 5 are also the framework's LoaderCommand codes.
enum class Command : std::int32_t {
  Eject = 1,
  CloseTray = 2,
  ChangeDisc = 3,
  RemoveDisc = 4,  // to the reject position; the tray stays open
  GoodDisc = 5,    // nothing moves
  Rescan = 10,     // count the loaders again, without arm reset
  None = 99,
};

/// The command that a command line asks for: its first character, compared exactly (upper case
/// only): "E", "C", "L", "B", "G", "R"; anything else, and an empty line, give None.
Command CommandOfCommandLine(const QString& commandLine);

/// The command that a message carries: MSG_LOADER_BASE + the command's number, for the six
/// commands; nullopt for every other message.
std::optional<Command> CommandOfMessage(std::int32_t message);

/// The message that carries `command`; nullopt for None.
std::optional<std::int32_t> MessageOfCommand(Command command);

}  // namespace controller
