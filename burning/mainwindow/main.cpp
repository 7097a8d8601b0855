// MBPressmate: the disc-burning application.
#include <QApplication>

#include "framework/shell/links.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/desktop_windows.h"
#include "framework/windows/app_main.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/windows/dialog_prompt.h"

// The order matters: Qt needs its application object before any widget, and the state is bound
// before the window is made.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  burning::PressmateState state;
  framework::bindAppState(state);

  framework::DialogPrompt prompt(nullptr);
  mainwindow::DesktopModalWindows windows(prompt);
  mainwindow::MainWindowServices services;
  services.prompt = &prompt;
  services.windows = &windows;
  services.openUrl = mainwindow::DesktopUrlOpener();

  // The lambda holds services by reference; services, prompt and windows are locals of main and
  // outlive this call.
  return framework::RunApplication(state, framework::pressmateProfile(), [&services] {
    return std::make_unique<mainwindow::frmMain>(services);
  });
}
