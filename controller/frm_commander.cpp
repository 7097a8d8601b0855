/*
 * Runs the controller's window: it scans for loaders, sends them commands and shows the result in
 * the drive list and tray tip. Buttons act on the selected drive through runLoaderCommand();
 * messages of other programs pass through ControllerWndProc() and the queue to doCommand(), whose
 * answer goes back to the sender. gCommandBusy keeps scans and external commands from overlapping,
 * and releaseWaitingMessages() restarts the queue after a scan or button command. load() must
 * follow construction, because it sets texts, tray icon and listener; unload() takes the last two
 * away again.
 */
#include "controller/frm_commander.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <optional>

#include "controller/command_pane.h"
#include "controller/controller_state.h"
#include "controller/installation.h"
#include "framework/controller_messages.h"
#include "framework/lang_text.h"
#include "framework/loader_control.h"
#include "framework/settings.h"
#include "framework/stderr_line.h"
#include "framework/wait_pointer.h"
#include "framework/windows/pictures.h"
#include "framework/windows/twips.h"
#include "loader/MBAPI3.h"

namespace controller {
namespace {

using framework::GetLangText;
using framework::windows::Twips;
namespace bus = platform::bus;

const QString kCommandSection = QStringLiteral("Command");
const QString kControllerSection = QStringLiteral("Mirabant_Controller");
const QString kProductPicture = QStringLiteral("Bin/Device.png");

// Design sizes and places, in twips.
constexpr int kWindowWidth = 5280;
constexpr int kWindowHeight = 3030;
// Leaves room for the band, which ends at 210 + 570 = 780 twips; the panel, hidden when folded,
// would start at 900.
constexpr int kCollapsedHeight = 1300;
constexpr int kRightMargin = 100;
constexpr int kBottomMargin = 500;

void placeTw(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

// A size of 0 keeps the font's default size, as the pane uses it.
QFont arial(int points) {
  QFont font(QStringLiteral("Arial"));
  if (points > 0) font.setPointSize(points);
  return font;
}

// Without a primary screen a 1024 x 768 one is assumed, so that placing the window still has
// numbers to work with.
QRect screenRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

/// The LoaderCommand result as the answer to a message's sender.
bus::Answer answerOf(Command command, std::int32_t result) {
  if (command == Command::GoodDisc)  // nothing moves: done unless refused
    return result == framework::kLoaderBusy ? framework::kControllerCommandNotDone
                                            : framework::kControllerCommandDone;
  // For commands that move something, 1 is the one result taken as success; others, busy among
  // them, count as not done.
  return result == 1 ? framework::kControllerCommandDone : framework::kControllerCommandNotDone;
}

}  // namespace

// The queue gets doCommand as its runner and gCommandBusy as its busy test, which is read anew at
// each call. The constructor touches neither tray nor message bus; that waits for load().
frmCommander::frmCommander(NotificationArea& tray, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      tray_(tray),
      queue_([this](Command command) { return doCommand(command); },
             [] { return CS().gCommandBusy; }) {
  setObjectName(QStringLiteral("frmCommander"));
  setWindowTitle(QString::fromLatin1(framework::ControllerWindowTitle));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setFixedSize(Twips(kWindowWidth), Twips(kWindowHeight));
  trayPicture_ = framework::windows::ResourceIcon(kProductPicture, QStyle::SP_DriveCDIcon);
  buildControls();
}

// Covers a window destroyed without having been closed. After unload() the resources are already
// gone and must not be released twice.
frmCommander::~frmCommander() {
  if (!unloaded_) releaseDesktopResources();
}

// Each widget has a parent that deletes it, so controls_ holds plain pointers. The English
// captions set here also serve as fallbacks when the language file lacks a text.
void frmCommander::buildControls() {
  auto* etMain = new QWidget(this);
  etMain->setObjectName(QStringLiteral("ETMain"));
  placeTw(etMain, 0, 0, kWindowWidth, kWindowHeight);

  auto* pane = new CommandPane(etMain);
  pane->setFont(arial(0));
  placeTw(pane, 0, 0, kWindowWidth, kWindowHeight);
  controls_.EXBar = pane;
  connect(pane, &CommandPane::groupToggled, this, &frmCommander::onGroupToggled);

  controls_.ETCMD = new QWidget(pane);
  controls_.ETCMD->setObjectName(QStringLiteral("ETCMD"));
  controls_.ETCMD->setAutoFillBackground(true);
  placeTw(controls_.ETCMD, 180, 900, 4875, 1575);

  controls_.ETPanel = new QWidget(controls_.ETCMD);
  controls_.ETPanel->setObjectName(QStringLiteral("ETPanel"));
  controls_.ETPanel->setAutoFillBackground(true);
  // Written as differences because the panel lies inside ETCMD: window position 240, 990 less
  // ETCMD's 180, 900 gives 60, 90.
  placeTw(controls_.ETPanel, 240 - 180, 990 - 900, 4755, 1395);
  QWidget* panel = controls_.ETPanel;

  controls_.LB = new QLabel(QStringLiteral("Drive:"), panel);
  controls_.LB->setObjectName(QStringLiteral("LB"));
  controls_.LB->setAlignment(Qt::AlignCenter);
  controls_.LB->setFont(arial(9));
  placeTw(controls_.LB, 120, 120, 945, 225);

  controls_.DCombo = new QComboBox(panel);
  controls_.DCombo->setObjectName(QStringLiteral("DCombo"));
  controls_.DCombo->setEditable(false);
  controls_.DCombo->setFont(arial(9));
  controls_.DCombo->setToolTip(QStringLiteral("Select Mirabant Drive"));
  placeTw(controls_.DCombo, 1320, 60, 1110, 345);

  const auto button = [panel](const char* name, const QString& caption, int left, int top,
                              int width) {
    auto* created = new QPushButton(caption, panel);
    created->setObjectName(QLatin1String(name));
    placeTw(created, left, top, width, 405);
    return created;
  };
  controls_.PBEject = button("PBEject", QStringLiteral("&Eject"), 2520, 0, 2175);
  controls_.PBClose = button("PBClose", QStringLiteral("&Close Tray"), 2520, 480, 2175);
  controls_.PBLoad = button("PBLoad", QStringLiteral("&Load Disc"), 2520, 960, 2175);
  controls_.PBReset = button("PBReset", QStringLiteral("&Reset"), 45, 480, 2415);
  controls_.PBRemove = button("PBRemove", QStringLiteral("Re&move Disc"), 45, 960, 2415);
  connect(controls_.PBEject, &QPushButton::clicked, this,
          [this] { runButtonCommand(Command::Eject); });
  connect(controls_.PBClose, &QPushButton::clicked, this,
          [this] { runButtonCommand(Command::CloseTray); });
  connect(controls_.PBLoad, &QPushButton::clicked, this,
          [this] { runButtonCommand(Command::ChangeDisc); });
  connect(controls_.PBRemove, &QPushButton::clicked, this,
          [this] { runButtonCommand(Command::RemoveDisc); });
  connect(controls_.PBReset, &QPushButton::clicked, this, &frmCommander::onReset);

  controls_.LBNote = new QLabel(pane);
  controls_.LBNote->setObjectName(QStringLiteral("LBNote"));
  controls_.LBNote->setTextFormat(Qt::PlainText);
  controls_.LBNote->setFont(arial(8));
  // Sits just below ETCMD, which ends at 900 + 1575 = 2475 twips, and ends at 3000 within the
  // window's 3030.
  placeTw(controls_.LBNote, 180, 2505, 4875, 495);
  controls_.LBNote->hide();

  controls_.mnuShow = new QMenu(this);
  controls_.mnuShow->setObjectName(QStringLiteral("mnuShow"));
  controls_.mnCommander = controls_.mnuShow->addAction(QStringLiteral("Mirabant &Controller"));
  controls_.mnuShow->addSeparator();
  controls_.mnExit = controls_.mnuShow->addAction(QStringLiteral("E&xit"));
  connect(controls_.mnCommander, &QAction::triggered, this, [this] {
    if (isHidden()) ShowControllerWindow();
  });
  // close() from code gives a close event that is not spontaneous, so this entry ends the
  // controller where the close box merely hides it.
  connect(controls_.mnExit, &QAction::triggered, this, [this] { close(); });
}

// The language comes first, since later steps fetch texts.
void frmCommander::load() {
  LoadLanguageSetting();
  RegisterAppPath();
  installRobotPlugin();
  PlaceWindow();
  SetupExplorerBar();
  // Taken while the group is open; onGroupToggled() returns to this height.
  savedHeight_ = height();
  setDriveList({GetLangText(kCommandSection, 3, QStringLiteral("Nil"))});
  AddTrayIcon();
  ControllerState& state = CS();
  // Run before the listener exists, so no message from another program can interrupt the start
  // command.
  if (state.gStartCommand > 0) {
    QCoreApplication::processEvents();
    doCommand(static_cast<Command>(state.gStartCommand));
  }
  installControllerWndProc();
  // The buttons follow gLoaderCount: as long as no loader has been counted, Reset is the only one
  // enabled.
  EnableCommandButtons();
}

void frmCommander::LoadLanguageSetting() {
  ControllerState& state = CS();
  state.gLangIndex = static_cast<std::int16_t>(framework::ReadIniNumber(
      QStringLiteral("Language"), QStringLiteral("Default"), QStringLiteral("0"),
      state.gOptionsFile, 1));
  // Languages 1 to 6 are accepted; another number, such as 0 for a missing setting or 9, shows the
  // texts of language 1.
  const bool chosen = state.gLangIndex >= 1 && state.gLangIndex <= 6;
  ApplyLanguageTexts(chosen ? state.gLangIndex : 1);
}

void frmCommander::ApplyLanguageTexts(int languageNumber) {
  const framework::WaitPointer wait;
  framework::ChooseLanguageFile(CS(), languageNumber);
  // The button's present text is the fallback, so an entry missing from the language file leaves
  // the caption as it was.
  const auto caption = [](QPushButton* button, int number) {
    button->setText(GetLangText(kCommandSection, number, button->text()));
  };
  caption(controls_.PBEject, 7);
  caption(controls_.PBReset, 5);
  caption(controls_.PBClose, 8);
  caption(controls_.PBRemove, 9);
  caption(controls_.PBLoad, 6);
  controls_.LB->setText(GetLangText(kControllerSection, 3, controls_.LB->text()));
  setWindowTitle(QString::fromLatin1(framework::ControllerWindowTitle));
  controls_.mnCommander->setText(QStringLiteral("&Mirabant ") +
                                 GetLangText(kControllerSection, 1, windowTitle()));
  controls_.mnExit->setText(GetLangText(kControllerSection, 2, controls_.mnExit->text()));
}

// Works from the window's own size, which the constructor has to have fixed before.
void frmCommander::PlaceWindow() {
  const QRect screen = screenRect();
  move(screen.width() - width() - Twips(kRightMargin),
       screen.height() - height() - Twips(kBottomMargin));
}

// Called once, from load(), because each call would add another band to the pane. The group is
// made before its picture is set, as the pane ignores a picture without a band.
void frmCommander::SetupExplorerBar() {
  CommandPane& pane = *controls_.EXBar;
  pane.addGroup(QStringLiteral("Command"),
                QStringLiteral("Mirabant ") +
                    GetLangText(kControllerSection, 4, QStringLiteral("Control Panel")),
                QRect(Twips(180), Twips(210), Twips(4875), Twips(570)));
  pane.addPanelItem(QStringLiteral("CMD"), controls_.ETCMD);
  QPalette palette = controls_.ETCMD->palette();
  palette.setColor(QPalette::Window, pane.colour(CommandPane::kGroupBodyColour));
  controls_.ETCMD->setPalette(palette);
  controls_.ETPanel->setPalette(palette);
  pane.setGroupPicture(trayPicture_.pixmap(48, 48));
}

void frmCommander::onGroupToggled(bool expanded) {
  if (!expanded) {
    setFixedHeight(Twips(kCollapsedHeight));
    return;
  }
  setFixedHeight(savedHeight_);
  const int screenHeight = screenRect().height();
  // Opening grows the window downwards, perhaps off the screen. At y 700 with height 200 on a
  // screen of 768, the bottom would be 900, so the window moves up to 568 less the margin.
  if (y() + height() > screenHeight) move(x(), screenHeight - height() - Twips(kBottomMargin));
}

// The order of the entries matters: index 0 stands for loader 1, and runButtonCommand() derives
// the loader number from the index.
void frmCommander::setDriveList(const QStringList& entries) {
  controls_.DCombo->clear();
  controls_.DCombo->addItems(entries);
  controls_.DCombo->setCurrentIndex(0);
}

void frmCommander::DisableCommandButtons() {
  for (QPushButton* button : {controls_.PBEject, controls_.PBClose, controls_.PBRemove,
                              controls_.PBLoad, controls_.PBReset})
    button->setEnabled(false);
}

// Buttons are off while the call lasts, so a click cannot start a second command. Only commands 1
// to 5 belong here, as their numbers are passed on as LoaderCommand codes; Rescan goes to
// doGetMirabant().
std::int32_t frmCommander::runLoaderCommand(std::int32_t deviceIndex, Command command,
                                            bool closeAfter) {
  DisableCommandButtons();
  const std::int32_t result =
      framework::LoaderCommand(deviceIndex, static_cast<std::int16_t>(command), closeAfter);
  EnableCommandButtons();
  return result;
}

void frmCommander::EnableCommandButtons() {
  const bool loaders = CS().gLoaderCount > 0;
  for (QPushButton* button :
       {controls_.PBEject, controls_.PBClose, controls_.PBRemove, controls_.PBLoad})
    button->setEnabled(loaders);
  // Stays enabled without loaders, because Reset is how the user scans again once one is
  // connected.
  controls_.PBReset->setEnabled(true);
}

// Counts the loaders, refills the drive list and, when YS is true, resets each arm. A call during
// another command returns at once and changes nothing.
void frmCommander::doGetMirabant(bool YS) {
  ControllerState& state = CS();
  if (state.gCommandBusy) return;
  {
    // Puts the flag back when the block is left, by an exception too. It is set before
    // processEvents() below, so an event handled there cannot start a second scan.
    const QScopedValueRollback busy(state.gCommandBusy, true);
    DisableCommandButtons();
    {
      const framework::WaitPointer wait;
      setDriveList({GetLangText(kCommandSection, 2, QStringLiteral("Scan..."))});
      // Draws "Scan..." before mbDeviceCount() holds up the thread.
      QCoreApplication::processEvents();
      state.gLoaderCount = mbDeviceCount();
      QStringList drives;
      // A negative count is an error and is shown as one; it also leaves gLoaderFound false, so
      // the next external command scans again.
      if (state.gLoaderCount < 0) {
        drives << GetLangText(kCommandSection, 10, QStringLiteral("Error"));
      } else if (state.gLoaderCount == 0) {
        drives << GetLangText(kCommandSection, 3, QStringLiteral("Nil"));
      } else {
        // Loader numbers start at 1. The loop adds one entry per loader in that order, which keeps
        // index + 1 equal to the number.
        for (std::int32_t n = 1; n <= state.gLoaderCount; ++n)
          drives << framework::DeviceDriveLetter(n);
      }
      setDriveList(drives);
      if (YS)
        for (std::int32_t n = 1; n <= state.gLoaderCount; ++n) mbResetArm(n);
    }
    EnableCommandButtons();
    state.gLoaderFound = state.gLoaderCount > 0;
    SetTrayTip(QStringLiteral("Mirabant - ") +
               GetLangText(kControllerSection, 5, QStringLiteral("% drive(s) detected"),
                           QString::number(state.gLoaderCount)));
  }
  // Stands outside the block, so that gCommandBusy has been restored before the queue is looked
  // at.
  releaseWaitingMessages();
}

void frmCommander::releaseWaitingMessages() {
  // Run from the event loop, not from inside the command that has just ended: that command
  // may itself be one of the queue's, and the queue runs its commands one at a time.
  if (queue_.hasPending()) QTimer::singleShot(0, this, [this] { queue_.runPending(); });
}

// Scans first when the last scan found no loader, without arm reset, so a loader connected since
// then can still serve the command.
bus::Answer frmCommander::doCommand(Command ID) {
  if (!CS().gLoaderFound) doGetMirabant(false);
  return doCommandLine(ID, true);
}

bus::Answer frmCommander::doCommandLine(Command Index, bool /*bExternal*/) {
  const ControllerState& state = CS();
  // Rescan is let through with no loader counted, since it may find one; the other commands would
  // have nothing to act on.
  if ((Index != Command::Rescan && state.gLoaderCount == 0) || state.gCommandBusy)
    return framework::kControllerCommandNotDone;
  switch (Index) {
    case Command::Eject:
    case Command::CloseTray:
    case Command::ChangeDisc:
    case Command::RemoveDisc:
    case Command::GoodDisc:
      // Commands from outside go to loader 1 and pass false for closeAfter, whereas buttons use
      // the drive selected in the list and pass true.
      return answerOf(Index, runLoaderCommand(1, Index, false));
    case Command::Rescan:
      doGetMirabant(false);
      // The scan itself returns nothing, so the answer comes from the count it has just stored:
      // one loader or more is done, none or an error is not.
      return state.gLoaderCount > 0 ? framework::kControllerCommandDone
                                    : framework::kControllerCommandNotDone;
    case Command::None: break;
  }
  return framework::kControllerCommandNotDone;
}

void frmCommander::runButtonCommand(Command command) {
  // The list counts from 0 and loaders from 1, so the first entry, index 0, addresses loader 1.
  runLoaderCommand(controls_.DCombo->currentIndex() + 1, command, true);
  // Messages may have been queued while the button's command ran.
  releaseWaitingMessages();
}

// Tries the plug-in again after the scan, so a refusal whose cause has gone clears the note
// without a restart. The attempt is made even when the scan was skipped as busy.
void frmCommander::onReset() {
  doGetMirabant(true);
  installRobotPlugin();
}

void frmCommander::installRobotPlugin() {
  QLabel& note = *controls_.LBNote;
  const std::optional<PluginRefusal> refusal = InstallRoboPlugin();
  // No refusal means the plug-in is in place: the note is hidden and its old text stays unseen.
  note.setVisible(refusal.has_value());
  if (!refusal) return;
  framework::SayOnStderr(refusal->sentence());
  // Two lines in the width of the pane: the reason, and the folder shortened in its middle;
  // the whole sentence in the tip.
  const QFontMetrics metrics(note.font());
  const QString heading =
      GetLangText(kControllerSection, 6, QStringLiteral("Plug-in not installed:"));
  note.setText(metrics.elidedText(heading + u' ' + refusal->why, Qt::ElideRight, note.width()) +
               u'\n' + metrics.elidedText(refusal->folder, Qt::ElideMiddle, note.width()));
  note.setToolTip(refusal->sentence());
}

void frmCommander::ShowControllerWindow() {
  if (isVisible()) return;
  show();
  controls_.DCombo->setFocus();
  QCoreApplication::processEvents();
  // A window brought back from the tray scans, with arm reset, only if no loader is known so far;
  // otherwise the drive list is kept.
  if (!CS().gLoaderFound) doGetMirabant(true);
}

void frmCommander::installControllerWndProc() {
  // The callback captures this window, so listener_ must be reset before the window is gone;
  // releaseDesktopResources() does that.
  listener_ = bus::MessageListener::listenDeferred(
      framework::ControllerWindowTitle,
      [this](bus::Message message, bus::PendingAnswer answer) {
        ControllerWndProc(message, std::move(answer));
      });
}

void frmCommander::ControllerWndProc(bus::Message message, bus::PendingAnswer answer) {
  if (const auto command = CommandOfMessage(message)) {
    // The answer moves into the queue with the command, since it can be given only after the
    // command has run.
    queue_.submit(*command, std::move(answer));
  } else {
    // Unknown messages are answered at once, so their sender is not left waiting.
    answer.give(framework::kControllerCommandNotDone);
  }
}

void frmCommander::onTrayMouse(int callbackMessage, int mouseEvent) {
  if (callbackMessage != kTrayCallbackMessage) return;
  if (mouseEvent == kMouseLeftUp) {
    ShowControllerWindow();
  } else if (mouseEvent == kMouseRightUp) {
    openTrayMenu();
  }
}

void frmCommander::openTrayMenu() {
  controls_.mnCommander->setEnabled(isHidden());
  // exec() runs its own event loop until the menu closes, so the chosen action may already have
  // closed the window when it returns.
  controls_.mnuShow->exec(QCursor::pos());
}

void frmCommander::AddTrayIcon() {
  // An id of 0 means no icon, so a repeated call does not add a second one.
  if (trayIconId_ == 0)
    trayIconId_ = tray_.AddToSystemTray(*this, kTrayCallbackMessage, trayPicture_,
                                        QStringLiteral("Mirabant"));
}

void frmCommander::SetTrayTip(const QString& tip) {
  if (trayIconId_ != 0) tray_.ModifySystemTrayTip(trayIconId_, tip);
}

void frmCommander::RemoveTrayIcon() {
  if (trayIconId_ == 0) return;
  tray_.DeleteFromSystemTray(trayIconId_);
  // Back to 0, so that a later tip change or removal does nothing.
  trayIconId_ = 0;
}

bool frmCommander::QueryUnload(CloseReason reason) {
  // The close box hides the window only where a tray exists to bring it back from; without one it
  // counts as a request to end. Ending is refused while a scan or command is busy.
  if (reason == CloseReason::CloseBox && tray_.area().available()) {
    hide();
    return false;
  }
  return !CS().gCommandBusy;
}

void frmCommander::closeEvent(QCloseEvent* event) {
  if (unloaded_) return;
  // An event from the window system is spontaneous and is taken for the close box; close() called
  // by the program is not.
  if (!QueryUnload(event->spontaneous() ? CloseReason::CloseBox : CloseReason::Other)) {
    event->ignore();
    return;
  }
  event->accept();
  unload();
}

void frmCommander::releaseDesktopResources() {
  // Set first, so that a close event arriving during the release is passed over and the destructor
  // does not release again.
  unloaded_ = true;
  RemoveTrayIcon();
  listener_.reset();
}

// The signal goes out last, after icon and listener are gone and waiting events are handled, so
// whoever receives it finds the window fully detached from the desktop.
void frmCommander::unload() {
  releaseDesktopResources();
  QCoreApplication::processEvents();
  emit unloaded();
}

}  // namespace controller
