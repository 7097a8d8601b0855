// MBTunemate: the audio-CD application.
#include <QApplication>

#include "audio/mainwindow/desktop_windows.h"
#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/task_engines.h"
#include "audio/tasks/tunemate_state.h"
#include "framework/shell/links.h"
#include "framework/windows/app_main.h"
#include "framework/windows/dialog_prompt.h"

// Sets up the application and runs it. QApplication comes first because Qt needs it before any
// widget, and the state is bound before the window is made. The services hold plain pointers to
// locals here, which outlive the RunApplication call that uses them.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  audio::TunemateState state;
  framework::bindAppState(state);

  framework::DialogPrompt prompt(nullptr);
  tunemate::DesktopModalWindows windows;
  tunemate::TunemateTaskEngines engines;
  tunemate::MainWindowServices services;
  services.prompt = &prompt;
  services.windows = &windows;
  services.openUrl = mainwindow::DesktopUrlOpener();
  services.engines = &engines;

  return framework::RunApplication(state, framework::tunemateProfile(), [&services] {
    return std::make_unique<tunemate::frmMain>(services);
  });
}
