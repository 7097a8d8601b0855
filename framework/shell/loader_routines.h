#pragma once
// Routines that act directly on one loader, the one chosen in a main window's drive list
// (device index = list position + 1). Thread: UI; each waits while the loader library works
// (the arm reset alone takes 1.6 s of fixed pauses), running it off the window's thread so that
// the window takes events (Stop) meanwhile.
#include <functional>

namespace framework {
class Prompt;
}

namespace mainwindow {

class CommandTable;

/// The simple command of a scan for loaders with an arm reset, beside the loader's own command
/// codes (framework::kLoaderEject .. kLoaderRemoveDisc).
inline constexpr int kRescanLoaders = 9;

/// Adds the Command menu's commands `base` + 1..5 to `table`: remove disc, close tray, eject and
/// load disc (enabled while a loader is idle) run `simpleCommand` with the loader's command
/// code; the reset (enabled while no task runs) runs it with kRescanLoaders.
void AddLoaderCommands(CommandTable& table, int base,
                       const std::function<void(int)>& simpleCommand);

/// Runs a simple command: a loader command code on the loader `deviceIndex` under the wait
/// pointer, or kRescanLoaders by calling `rescan`; other ids do nothing.
void RunSimpleCommand(int id, int deviceIndex, const std::function<void()>& rescan);

enum class AdjustOutcome {
  Cancelled,     // the user did not confirm; nothing was touched
  Done,          // the loader released a disc and reset its arm
  CommandError,  // the port did not open, or the loader did not confirm a command
};

/// Adjust Loader: asks whether the input tank is empty (section "Adjust_Loader"); on OK holds
/// gTaskBusy and the wait pointer, has the loader release a disc and resets its arm, then
/// shows "Adjust loader done." — or the loader command error when the port did not open or
/// the loader did not confirm the release or the reset. gTaskBusy is cleared after the last
/// message box was closed.
AdjustOutcome doAdjustLoader(framework::Prompt& prompt, int deviceIndex);

/// Lamps off, then the green lamp flashing; nothing when the port does not open.
void doLedGreenFlash(int deviceIndex);
/// The green lamp on (the red one is left as it is); nothing when the port does not open.
void doLedGreenOn(int deviceIndex);
/// The red lamp on (the green one is left as it is); nothing when the port does not open.
void doLedRedOn(int deviceIndex);

}  // namespace mainwindow
