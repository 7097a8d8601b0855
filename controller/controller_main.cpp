/*
 * Starts the controller or, when another copy holds the lock, passes the command on to it and
 * turns its answer into an exit status. ControllerMain fills the state, chooses the message
 * folder, takes the lock, checks that nobody listens under the title, and only then creates the
 * window. Each early end returns no running controller, with a reason on stderr where a command or
 * the start itself failed.
 */
#include "controller/controller_main.h"

#include <QCoreApplication>
#include <string>

#include "framework/controller_messages.h"
#include "framework/stderr_line.h"
#include "framework/windows/screen_pointer.h"
#include "platform/message_bus.h"
#include "platform/message_folder.h"
#include "platform/program_folder.h"

namespace controller {
namespace {

constexpr char kSettingsFileName[] = "Options.mbf";
/// As long as the robot plug-in waits for the running copy to carry a command out.
constexpr auto kForwardBound = platform::bus::kDefaultSendBound;

void tellWhy(const std::string& reason) { framework::SayOnStderr(QString::fromStdString(reason)); }

/// Hands `command` to the running copy and waits until it has carried it out; a command not
/// taken up within the bound is dropped there unrun (platform::bus::PendingAnswer::claim), so
/// only one that was taken up can have been carried out when no answer comes.
int forwardToRunningCopy(Command command) {
  const auto message = MessageOfCommand(command);
  // Without a command there is nothing to deliver: the second start ends as done and the running
  // copy is not contacted.
  if (!message) return kExitDone;
  const auto delivery =
      platform::bus::deliverMessage(framework::ControllerWindowTitle, *message, kForwardBound);
  QCoreApplication::processEvents();
  // The count is in milliseconds and the division drops the remainder, so 2500 would read as "2
  // s".
  const std::string withinBound =
      "within " + std::to_string(kForwardBound.count() / 1000) + " s";
  using Fate = platform::bus::Delivery::Fate;
  switch (delivery.fate) {
    case Fate::Answered:
      if (delivery.answer == framework::kControllerCommandDone) return kExitDone;
      tellWhy("the running copy did not carry the command out (no loader, busy, or it failed)");
      return kExitNotDone;
    case Fate::NoListener:
      tellWhy("the running copy takes no commands now (it is starting or ending); the command is "
              "not carried out");
      return kExitNotDelivered;
    case Fate::NotTakenUp:
      tellWhy(delivery.boundRanOut
                  ? "the running copy did not take the command up " + withinBound +
                        "; it is not carried out"
                  : "the running copy ended before it took the command up; it is not carried out");
      return kExitNotDelivered;
    case Fate::LostAfterTakeUp:
      tellWhy("the running copy took the command up and " +
              (delivery.boundRanOut ? "gave no answer " + withinBound
                                    : std::string("ended before it answered")) +
              "; the command may have been carried out in part");
      return kExitMayBePartlyDone;
  }
  // Every case above returns; this serves a fate value outside the enumerators.
  return kExitNotDelivered;
}

}  // namespace

QString CommandLineOf(const QStringList& arguments) { return arguments.mid(1).join(u' '); }

ControllerStart ControllerMain(ControllerState& state, const QString& commandLine,
                               NotificationArea& tray) {
  framework::windows::UseScreenPointer();
  state.profile = framework::controllerProfile();
  state.gAppTitle = state.profile.title;
  state.gOptionsFile =
      QString::fromStdString((platform::programFolder() / kSettingsFileName).string());
  state.gControllerTitle = QString::fromLatin1(framework::ControllerWindowTitle);
  const Command command = CommandOfCommandLine(commandLine);

  // A problem reported here does not end the start by itself; the outcome of the lock decides
  // that.
  const platform::MessageFolderChoice folder = platform::chooseMessageFolder();
  if (!folder.problem.empty()) tellWhy(folder.problem);
  auto lock = std::make_unique<platform::SingleInstanceLock>(framework::ControllerWindowTitle);
  switch (lock->outcome()) {
    case platform::SingleInstanceLock::Outcome::HeldElsewhere:
      return {nullptr, forwardToRunningCopy(command)};
    case platform::SingleInstanceLock::Outcome::Unavailable:
      tellWhy("cannot tell whether another copy runs: no lock can be taken in a private folder");
      return {nullptr, kExitNotDelivered};
    case platform::SingleInstanceLock::Outcome::Acquired: break;
  }
  // Holding the lock does not prove that the title is free, so the bus is asked as well. Without a
  // command the default result is returned: nothing running, status kExitDone.
  if (platform::bus::isListening(framework::ControllerWindowTitle)) {
    if (command == Command::None) return {};
    tellWhy("another program listens under the controller's title; the command was not run");
    return {nullptr, kExitNotDelivered};
  }

  // Has to be set before load(), which reads it and runs the command.
  if (command != Command::None) state.gStartCommand = static_cast<std::int32_t>(command);
  auto window = std::make_unique<frmCommander>(tray);
  // A plain pointer; the window belongs to the RunningController returned below.
  state.gMain = window.get();
  window->load();
  window->show();
  // Lets the window appear before the scan, which blocks this thread.
  QCoreApplication::processEvents();
  // load() may have scanned already for a start command, but without resetting the arms; this scan
  // resets them.
  window->doGetMirabant(true);
  // Members are destroyed in reverse order, so the window and its message listener go before the
  // lock is given up.
  return {std::make_unique<RunningController>(
              RunningController{std::move(lock), std::move(window)}),
          kExitDone};
}

}  // namespace controller
