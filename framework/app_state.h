#pragma once
// The application state: the process-wide variables of one disc application, by their names.
// Every variable is read and written on the user-interface thread only, except gDone and
// gDoneCode, which the completion routine stores from the disc library's worker thread
// (gDoneCode first, then gDone with release ordering; readers load gDone with acquire).
//
// An application that needs variables of its own derives from AppState, keeps one object of
// the derived type for the life of the process and binds it before anything else runs.
//
// The other system's window-procedure handles (gOldMainWndProc, gOldBrowserWndProc) and the
// registered AutoPlay message number (gAutoPlayMessage) have nothing to hold here: Qt windows
// have no replaceable window procedure.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <cstdint>

#include "framework/app_profile.h"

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
  bool gFinalize = false;        // [Burn] Finalize
  bool gAutoErase = false;       // [Burn] AutoErase

  std::int32_t gAddFilesMode = 0;     // 0 doGetFiles, 1 doGetFiles2
  QPointer<QWidget> gAddFilesForm;    // the open add-files window
  QPointer<QObject> gMainForm;        // receives the add-files work by name
  windows::BrowseItems* gBrowseSelection = nullptr;  // the browser's list while it hands over
  QStringList gDropData;              // local paths of the last drop on a content list

  QString gTempImageFile;             // Copy Disc's temporary image
  std::int64_t gTempImageSize = 0;    // its size in bytes

  virtual ~AppState() = default;
};

/// The bound state; before any binding, one default state of the process.
/// Thread: UI, and the completion routines for gDone/gDoneCode.
AppState& G();

/// Makes `state` the one G() returns. Call once, in main, before any window or thread exists;
/// `state` must outlive every use.
void bindAppState(AppState& state);

}  // namespace framework
