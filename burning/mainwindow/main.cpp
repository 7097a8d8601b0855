// MBPressmate: the disc-burning application.
#include <QApplication>

#include "burning/mainwindow/common/links.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/modal_windows.h"
#include "framework/app_main.h"
#include "framework/app_state.h"
#include "framework/prompt.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  framework::AppState state;
  framework::bindAppState(state);

  framework::DialogPrompt prompt(nullptr);
  mainwindow::DesktopModalWindows windows(prompt);
  mainwindow::MainWindowServices services;
  services.prompt = &prompt;
  services.windows = &windows;
  services.openUrl = mainwindow::DesktopUrlOpener();

  const auto running = framework::Main(state, framework::pressmateProfile(), [&services] {
    return std::make_unique<mainwindow::frmMain>(services);
  });
  if (!running) return 0;
  QObject::connect(&application, &QApplication::lastWindowClosed, &application,
                   &QApplication::quit);
  return application.exec();
}
