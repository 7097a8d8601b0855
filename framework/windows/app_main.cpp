/*
 * Starts a windowed program as a single instance and runs it until its last window closes. Main
 * fills the shared state, takes the lock, creates and shows the window, and then starts listening
 * under the program's title. The objects that must live as long as the program are handed over in
 * a RunningApplication, which RunApplication holds while the event loop runs. Without one, the
 * event loop is not entered and the exit status is returned.
 */
#include "framework/windows/app_main.h"

#include <QApplication>

#include "framework/stderr_line.h"
#include "framework/windows/screen_pointer.h"
#include "platform/message_folder.h"
#include "platform/program_folder.h"

namespace framework {

RunningApplication::RunningApplication(
    std::unique_ptr<platform::SingleInstanceLock> lock, std::unique_ptr<QWidget> mainWindow,
    std::unique_ptr<windows::CloseOnTermination> closeOnTermination,
    std::unique_ptr<platform::bus::MessageListener> title)
    : lock_(std::move(lock)),
      mainWindow_(std::move(mainWindow)),
      closeOnTermination_(std::move(closeOnTermination)),
      title_(std::move(title)) {}

ApplicationStart Main(AppState& state, const AppProfile& profile,
                      const MainWindowFactory& createMainWindow) {
  // Must come before the first WaitPointer, which shows nothing while no display is installed.
  windows::UseScreenPointer();
  state.profile = profile;
  state.gAppTitle = profile.title;
  const std::string title = profile.title.toStdString();

  const platform::MessageFolderChoice folder = platform::chooseMessageFolder();
  // A problem with the message folder is only reported; the start goes on.
  if (!folder.problem.empty()) SayOnStderr(QString::fromStdString(folder.problem));
  // The lock and the listener below both use the title, so programs with different titles do not
  // exclude each other.
  auto lock = std::make_unique<platform::SingleInstanceLock>(title);
  switch (lock->outcome()) {
    case platform::SingleInstanceLock::Outcome::HeldElsewhere: return {};
    case platform::SingleInstanceLock::Outcome::Unavailable:
      SayOnStderr(QStringLiteral("cannot tell whether another copy runs: no lock can be taken "
                                 "in a private folder; not started"));
      // Without a lock a second copy could not be ruled out, so the program ends with its own exit
      // status.
      return {nullptr, kExitNoPrivateFolder};
    case platform::SingleInstanceLock::Outcome::Acquired: break;
  }
  // Holding the lock is not enough: a program already listening under this title also ends the
  // start.
  if (platform::bus::isListening(title)) return {};

  state.gOptionsFile = QString::fromStdString(
      (platform::programFolder() / profile.settingsFileName.toStdString()).string());

  // The profile, title and settings path are already in place, so the factory may rely on them.
  std::unique_ptr<QWidget> window = createMainWindow();
  // A plain pointer that owns nothing; the window itself passes to the RunningApplication below.
  state.gMain = window.get();
  window->show();
  auto closeOnTermination = std::make_unique<windows::CloseOnTermination>(state, *window);
  // Nothing is asked of the main window by message; the title only has to be findable, and
  // whoever finds it finds a program that ends well when asked to.
  auto titleListener =
      platform::bus::MessageListener::listen(title, [](platform::bus::Message) { return 0; });
  return {std::make_unique<RunningApplication>(std::move(lock), std::move(window),
                                               std::move(closeOnTermination),
                                               std::move(titleListener)),
          kExitDone};
}

int RunApplication(AppState& state, const AppProfile& profile,
                   const MainWindowFactory& createMainWindow) {
  // Has to stay in scope until exec returns, since it owns the lock, the window and the listener.
  const ApplicationStart start = Main(state, profile, createMainWindow);
  if (!start.running) return start.exitStatus;
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);
  return QApplication::exec();
}

void InstallMainWindowProc(QWidget& mainWindow) {
  mainWindow.setMinimumSize(kMainWindowMinWidth, kMainWindowMinHeight);
}

}  // namespace framework
