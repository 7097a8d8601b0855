// MBStowmate: the backup application.
#include <QApplication>

#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/frm_main.h"
#include "backup/mainwindow/stowmate_windows.h"
#include "framework/windows/app_main.h"
#include "framework/windows/dialog_prompt.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  backup::StowmateState state;
  framework::bindAppState(state);

  // `services` keeps only the addresses of `prompt` and `windows`, so all three stay in main's
  // scope until RunApplication returns.
  framework::DialogPrompt prompt(nullptr);
  backup::StowmateModalWindows windows;
  backup::StowmateServices services;
  services.prompt = &prompt;
  services.windows = &windows;
  services.openUrl = mainwindow::DesktopUrlOpener();

  // The main window is made only when RunApplication calls this function, after QApplication
  // exists, which Qt requires for widgets.
  return framework::RunApplication(state, framework::stowmateProfile(), [&services] {
    return std::make_unique<backup::frmMain>(services);
  });
}
