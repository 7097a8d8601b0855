#pragma once
// Routines that act directly on one loader, the one chosen in a main window's drive list
// (device index = list position + 1). Thread: UI; each blocks while the loader library works
// (the arm reset alone holds it for 1.6 s of fixed pauses) and lets pending events run once.
namespace framework {
class Prompt;
}

namespace mainwindow {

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
