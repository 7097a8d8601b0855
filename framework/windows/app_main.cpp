#include "framework/windows/app_main.h"

#include "framework/windows/screen_pointer.h"
#include "platform/program_folder.h"

namespace framework {

RunningApplication::RunningApplication(std::unique_ptr<platform::SingleInstanceLock> lock,
                                       std::unique_ptr<platform::bus::MessageListener> title,
                                       std::unique_ptr<QWidget> mainWindow)
    : lock_(std::move(lock)), title_(std::move(title)), mainWindow_(std::move(mainWindow)) {}

std::unique_ptr<RunningApplication> Main(AppState& state, const AppProfile& profile,
                                         const MainWindowFactory& createMainWindow) {
  windows::UseScreenPointer();
  state.profile = profile;
  state.gAppTitle = profile.title;
  const std::string title = profile.title.toStdString();

  auto lock = std::make_unique<platform::SingleInstanceLock>(title);
  if (lock->outcome() == platform::SingleInstanceLock::Outcome::HeldElsewhere) return nullptr;
  if (platform::bus::isListening(title)) return nullptr;

  state.gOptionsFile = QString::fromStdString(
      (platform::programFolder() / profile.settingsFileName.toStdString()).string());

  // Nothing is asked of the main window by message; the title only has to be findable.
  auto titleListener =
      platform::bus::MessageListener::listen(title, [](platform::bus::Message) { return 0; });
  std::unique_ptr<QWidget> window = createMainWindow();
  state.gMain = window.get();
  window->show();
  return std::make_unique<RunningApplication>(std::move(lock), std::move(titleListener),
                                              std::move(window));
}

void InstallMainWindowProc(QWidget& mainWindow) {
  mainWindow.setMinimumSize(kMainWindowMinWidth, kMainWindowMinHeight);
}

}  // namespace framework
