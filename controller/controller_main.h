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

/// The command line as one text: the arguments after the program's name, joined by spaces.
QString CommandLineOf(const QStringList& arguments);

/// Starts the controller on `state` (bound) with `commandLine`. nullptr when this start ends at
/// once: another copy runs (a command of this start has then been sent to it and carried out,
/// or there was no command or no running window to take it) or something listens under the
/// controller's title already. Otherwise the window has loaded, run the start command, been
/// shown and scanned the loaders with arm reset. Thread: UI, after the QApplication exists and
/// before its event loop runs. Blocks: for the forwarded command or the start's loader work.
std::unique_ptr<RunningController> ControllerMain(ControllerState& state,
                                                  const QString& commandLine,
                                                  NotificationArea& tray);

}  // namespace controller
