// MBController: the loader controller in the notification area.
#include <QApplication>

#include "controller/controller_main.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The window only hides when its close box is clicked; the program ends when it unloads.
  QApplication::setQuitOnLastWindowClosed(false);
  controller::ControllerState state;
  framework::bindAppState(state);

  controller::DesktopNotificationArea tray;
  const auto start = controller::ControllerMain(
      state, controller::CommandLineOf(QCoreApplication::arguments()), tray);
  if (!start.running) return start.exitStatus;
  QObject::connect(start.running->window.get(), &controller::frmCommander::unloaded, &application,
                   &QCoreApplication::quit);
  return application.exec();
}
