#pragma once
// The start of the loader controller: settings path and title, the command letter of the
// command line, one running copy (a second start hands its command to the running copy and
// ends), then the controller window, loaded, shown and scanning with arm reset.
#include <QString>
#include <QStringList>
#include <memory>

#include "controller/controller_state.h"
#include "controller/frm_commander.h"
#include "controller/system_tray.h"
#include "platform/single_instance.h"

namespace controller {

/// What a started controller keeps until its event loop has ended.
struct RunningController {
  std::unique_ptr<platform::SingleInstanceLock> lock;
  std::unique_ptr<frmCommander> window;
};

/// The exit status of a start that ends at once.
enum ExitStatus : int {
  kExitDone = 0,          // the command was carried out, or none was asked for
  kExitNotDone = 1,       // the running copy refused the command (no loader, busy) or it failed
  kExitNotDelivered = 2,  // no copy took the command, or programs cannot meet at all
  kExitMayBePartlyDone = 3,  // the running copy took the command up and was lost before it
                             // answered: it ended, or its answer did not come within the bound
};

/// How a start went: a controller that now runs, or the status to end with at once.
struct ControllerStart {
  std::unique_ptr<RunningController> running;
  int exitStatus = kExitDone;
};

/// The command line as one text: the arguments after the program's name, joined by spaces.
QString CommandLineOf(const QStringList& arguments);

/// Starts the controller on `state` (bound) with `commandLine`. No running controller when this
/// start ends at once: another copy runs (a command of this start has then been handed to it
/// and waited for: at most kForwardBound for its turn, then as long again for its end; the
/// status tells whether it was done, refused, not taken up, or taken up and lost), something
/// listens under the controller's title already, or there is no folder in which the programs
/// can meet (a copy that ran without one could neither tell that it is the only one nor serve
/// the robot plug-in). The reason of every start that did not do what it was asked goes to
/// stderr. Otherwise the window has loaded, run the start command, been shown and scanned the
/// loaders with arm reset.
/// Thread: UI, after the QApplication exists and before its event loop runs. Blocks: for the
/// forwarded command or the start's loader work.
ControllerStart ControllerMain(ControllerState& state, const QString& commandLine,
                               NotificationArea& tray);

}  // namespace controller
