#pragma once
// The loader controller's window: a small always-on-top tool window at the bottom right of the
// screen with a task pane, the drive list and five buttons for the loader's basic commands. It
// also carries the controller's public methods: the loader scan (doGetMirabant), the command
// entries (doCommand, doCommandLine), ShowControllerWindow and the tray icon's menu, and it
// serves the command messages of other programs under ControllerWindowTitle from the end of its
// load until it unloads.
//
// Thread: UI. Loader commands and scans block the window for their whole span (seconds); a scan
// lets pending events through once, after showing "Scan...". gCommandBusy guards both: the
// buttons are off meanwhile, and a message waits its turn (see message_queue.h). No message
// boxes: every failure shows only in the drive list and the tray tip, but for a robot plug-in
// folder that is refused, which a line below the pane names with the reason.
#include <QWidget>
#include <memory>

#include "controller/commands.h"
#include "controller/message_queue.h"
#include "controller/system_tray.h"
#include "platform/message_bus.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace controller {

class CommandPane;

/// Why the window is asked to close.
enum class CloseReason {
  CloseBox,  // the user clicked the window's close box
  Other,     // the menu's Exit, the session ending, a request from outside
};

class frmCommander final : public QWidget, private TrayIconOwner {
  Q_OBJECT

 public:
  struct Controls {
    CommandPane* EXBar = nullptr;
    QWidget* ETCMD = nullptr;
    QWidget* ETPanel = nullptr;
    QLabel* LB = nullptr;
    QComboBox* DCombo = nullptr;
    QPushButton* PBEject = nullptr;
    QPushButton* PBClose = nullptr;
    QPushButton* PBLoad = nullptr;
    QPushButton* PBReset = nullptr;
    QPushButton* PBRemove = nullptr;
    QLabel* LBNote = nullptr;  // below the pane's group: why the robot plug-in was not installed
    QMenu* mnuShow = nullptr;
    QAction* mnCommander = nullptr;
    QAction* mnExit = nullptr;
  };

  /// Creates the window (on top of all others), not yet loaded. `tray` must outlive it.
  explicit frmCommander(NotificationArea& tray, QWidget* parent = nullptr);
  ~frmCommander() override;

  /// The load: language, installation work, placement, task pane, drive list, tray icon, the
  /// start command (gStartCommand) and then the message service and the button states.
  void load();

  /// Counts the loaders and lists their burners; with `YS` resets the arm of every loader in
  /// turn. Returns at once while gCommandBusy is set. Touches no disc and selects no burner.
  void doGetMirabant(bool YS);
  /// A command of the command line or of a message: scans first when no loader has been found
  /// yet, then doCommandLine. Returns the answer for a message's sender.
  platform::bus::Answer doCommand(Command ID);
  /// Runs `Index` on loader 1 (or rescans); refused without a loader (but for a rescan) and
  /// while gCommandBusy is set. kControllerCommandDone when the command ran and succeeded.
  platform::bus::Answer doCommandLine(Command Index, bool bExternal);
  /// Shows the window when it is hidden, scanning with arm reset when no loader was found yet.
  void ShowControllerWindow();

  /// Whether the window may close for `reason`: the close box only hides it (while a
  /// notification area can bring it back); anything else is refused while gCommandBusy is set.
  bool QueryUnload(CloseReason reason);

  const Controls& controls() const { return controls_; }
  int savedHeight() const { return savedHeight_; }
  int trayIconId() const { return trayIconId_; }
  bool serving() const { return listener_ != nullptr; }

 signals:
  /// The window has unloaded: tray icon removed, messages no longer served. The program ends.
  void unloaded();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void onTrayMouse(int callbackMessage, int mouseEvent) override;

  void buildControls();
  void LoadLanguageSetting();
  void ApplyLanguageTexts(int languageNumber);
  void PlaceWindow();
  void SetupExplorerBar();
  void EnableCommandButtons();
  /// Turns the buttons off while a loader command or a scan runs: a click then would be
  /// refused as busy while the buttons looked ready.
  void DisableCommandButtons();
  /// LoaderCommand with the buttons off for its span.
  std::int32_t runLoaderCommand(std::int32_t deviceIndex, Command command, bool closeAfter);
  void setDriveList(const QStringList& entries);
  void onGroupToggled(bool expanded);
  void runButtonCommand(Command command);
  /// Lets the messages that came in while a scan or a button's command ran have their turn.
  void releaseWaitingMessages();
  void onReset();
  /// InstallRoboPlugin, and why it refused the plug-in's folder, when it did, in LBNote and on
  /// stderr; LBNote is hidden otherwise.
  void installRobotPlugin();
  void openTrayMenu();
  void installControllerWndProc();
  void ControllerWndProc(platform::bus::Message message, platform::bus::PendingAnswer answer);
  void AddTrayIcon();
  void SetTrayTip(const QString& tip);
  void RemoveTrayIcon();
  /// Takes the tray icon away and stops serving messages.
  void releaseDesktopResources();
  void unload();

  Controls controls_;
  SystemTray tray_;
  MessageQueue queue_;
  std::unique_ptr<platform::bus::MessageListener> listener_;
  QIcon trayPicture_;  // the picture held by PICON
  int savedHeight_ = 0;
  int trayIconId_ = 0;
  bool unloaded_ = false;
};

}  // namespace controller
