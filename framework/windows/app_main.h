#pragma once
// The start of a disc application and the duties of its main window's message procedure.
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/app_state.h"
#include "framework/windows/close_on_termination.h"
#include "platform/message_bus.h"
#include "platform/single_instance.h"

namespace framework {

/// What keeps a started application the only one of its kind, and ends it well when the
/// desktop or a person asks: the single-instance lock, the main window, its close on SIGTERM,
/// SIGHUP and SIGINT, and its title on the message bus (where other programs find windows by
/// title). Keep it until the event loop has ended.
class RunningApplication {
 public:
  RunningApplication(std::unique_ptr<platform::SingleInstanceLock> lock,
                     std::unique_ptr<QWidget> mainWindow,
                     std::unique_ptr<windows::CloseOnTermination> closeOnTermination,
                     std::unique_ptr<platform::bus::MessageListener> title);
  QWidget& mainWindow() const { return *mainWindow_; }

 private:
  std::unique_ptr<platform::SingleInstanceLock> lock_;
  std::unique_ptr<QWidget> mainWindow_;
  std::unique_ptr<windows::CloseOnTermination> closeOnTermination_;
  std::unique_ptr<platform::bus::MessageListener> title_;
};

using MainWindowFactory = std::function<std::unique_ptr<QWidget>()>;

/// The exit status of a start that ends at once.
enum StartExitStatus : int {
  kExitDone = 0,             // another copy runs: said nothing, the running copy goes on
  kExitNoPrivateFolder = 2,  // no folder in which the programs meet: whether another copy runs
                             // cannot be told, and two copies would drive one loader
};

/// How a start went: the application that now runs, or the status to end with at once.
struct ApplicationStart {
  std::unique_ptr<RunningApplication> running;
  int exitStatus = kExitDone;
};

/// Starts the application of `profile` on `state`: shows the wait pointer on the screen from now
/// on (windows/screen_pointer.h), sets gAppTitle, ends silently when another copy of the
/// program runs or something listens under the title already, ends with kExitNoPrivateFolder
/// and the reason on stderr when there is no private folder in which to tell (a usual
/// message folder passed over for the one in the home folder is named there too), sets
/// gOptionsFile to the settings file in the program folder, then creates the main window,
/// stores it in gMain and shows it, takes SIGTERM, SIGHUP and SIGINT over
/// (close_on_termination.h) and lastly listens under its title. Every start that ends does so
/// before any window exists.
/// Thread: UI, after the QApplication exists and before its event loop runs.
ApplicationStart Main(AppState& state, const AppProfile& profile,
                      const MainWindowFactory& createMainWindow);

/// A program's whole life after its QApplication: Main, then the event loop until the main
/// window has closed. The program's exit status. Thread: UI.
int RunApplication(AppState& state, const AppProfile& profile,
                   const MainWindowFactory& createMainWindow);

/// The main window's lasting duties: it cannot be dragged smaller than 860 x 660 pixels
/// (maximising is not limited). Linux desktops ask no window before they act on a newly
/// inserted disc, so there is no AutoPlay question for the main window to answer.
void InstallMainWindowProc(QWidget& mainWindow);

inline constexpr int kMainWindowMinWidth = 860;
inline constexpr int kMainWindowMinHeight = 660;

}  // namespace framework
