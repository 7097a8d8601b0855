#pragma once
// The application state: the process-wide variables that every disc application shares, by
// their names. Every variable is read and written on the user-interface thread only, except
// gDone and gDoneCode, which the completion routine stores from the disc library's worker
// thread (gDoneCode first, then gDone with release ordering; readers load gDone with acquire).
//
// Each program derives its own state from AppState with the variables only it keeps, holds one
// object of it for the life of the process and binds it in main before anything else runs.
// Reaching the state while none is bound is a programming error and stops the program.
//
// Window-procedure handles and the registered AutoPlay message number have nothing to hold
// here: Qt windows have no replaceable window procedure, and Linux desktops ask no AutoPlay
// question.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <typeinfo>

#include "framework/app_profile.h"

class QObject;
class QWidget;

namespace framework {

namespace windows {
class BrowseItems;
}

struct AppState {
  AppProfile profile;            // this application's values, set by Main

  QPointer<QWidget> gMain;       // the main window
  QString gAppTitle;
  QString gOptionsFile;          // full path of the settings file
  QString gTempFolder;           // ends in '/'
  QString gLangFile;             // full path of the current language file
  std::int16_t gLangIndex = 0;   // 1..6; anything else: no language chosen yet
  std::int32_t gLoaderCount = 0; // last scan: loaders found, negative when unpaired

  bool gCommandBusy = false;     // a loader command or a scan runs
  bool gTaskBusy = false;        // a task or the adjust-loader routine runs
  bool gCancel = false;          // the user asked to stop
  bool gPlayChime = false;       // the task that just ended asks for the chime

  std::atomic<bool> gDone{false};          // a long operation or the add-files work ended
  std::atomic<std::int16_t> gDoneCode{0};  // 0 success, else failure; -1: nothing watched

  bool gPlaySound = false;       // [Task] PlaySound
  bool gSeparateBadDisc = false; // [Task] BadDisc

  std::int32_t gAddFilesMode = 0;     // 0 doGetFiles, 1 doGetFiles2
  QPointer<QWidget> gAddFilesForm;    // the open add-files window
  QPointer<QObject> gMainForm;        // receives the add-files work by name
  windows::BrowseItems* gBrowseSelection = nullptr;  // the browser's list while it hands over
  QStringList gDropData;              // local paths of the last drop on a content list

  virtual ~AppState() = default;
};

/// The two burn options of the applications that write data discs ([Burn] Finalize and
/// AutoErase of their settings); their states derive from it beside AppState.
struct BurnFlags {
  bool gFinalize = false;
  bool gAutoErase = false;
};

/// The bound state. Stops the program with a message when none is bound.
/// Thread: UI, and the completion routines for gDone/gDoneCode.
AppState& G();

/// Makes `state` the one G() returns. Call in main before any window or thread exists; `state`
/// must outlive every use, or be unbound first.
void bindAppState(AppState& state);
/// Leaves no state bound.
void unbindAppState();

/// Stops the program with a message naming the state type that was asked for and not found.
[[noreturn]] void FailOnStateType(const char* wanted);

/// `state` as the application's own type; stops the program when it is of another type.
template <typename State>
State& StateAs(AppState& state) {
  auto* own = dynamic_cast<State*>(&state);
  if (!own) FailOnStateType(typeid(State).name());
  return *own;
}

}  // namespace framework
