#include "controller/controller_main.h"

#include <QCoreApplication>
#include <string>

#include "framework/controller_messages.h"
#include "framework/windows/screen_pointer.h"
#include "platform/message_bus.h"
#include "platform/program_folder.h"

namespace controller {
namespace {

constexpr char kSettingsFileName[] = "Options.mbf";

/// Hands `command` to the running copy and waits until it has carried it out.
void forwardToRunningCopy(Command command) {
  if (const auto message = MessageOfCommand(command))
    platform::bus::sendMessage(framework::ControllerWindowTitle, *message);
  QCoreApplication::processEvents();
}

}  // namespace

QString CommandLineOf(const QStringList& arguments) { return arguments.mid(1).join(u' '); }

std::unique_ptr<RunningController> ControllerMain(ControllerState& state,
                                                  const QString& commandLine,
                                                  NotificationArea& tray) {
  framework::windows::UseScreenPointer();
  state.profile = framework::controllerProfile();
  state.gAppTitle = state.profile.title;
  state.gOptionsFile =
      QString::fromStdString((platform::programFolder() / kSettingsFileName).string());
  state.gControllerTitle = QString::fromLatin1(framework::ControllerWindowTitle);
  const Command command = CommandOfCommandLine(commandLine);

  auto lock = std::make_unique<platform::SingleInstanceLock>(framework::ControllerWindowTitle);
  if (lock->outcome() == platform::SingleInstanceLock::Outcome::HeldElsewhere) {
    forwardToRunningCopy(command);
    return nullptr;
  }
  if (platform::bus::isListening(framework::ControllerWindowTitle)) return nullptr;

  if (command != Command::None) state.gStartCommand = static_cast<std::int32_t>(command);
  auto window = std::make_unique<frmCommander>(tray);
  state.gMain = window.get();
  window->load();
  window->show();
  QCoreApplication::processEvents();
  window->doGetMirabant(true);
  return std::make_unique<RunningController>(
      RunningController{std::move(lock), std::move(window)});
}

}  // namespace controller
