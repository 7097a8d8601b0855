#pragma once
// The work that the add-files window starts on the window in gMainForm: that window implements
// this interface, and the add-files window looks it up when it starts the work (a gMainForm
// without it gets no call).
//
// Every routine runs on the user-interface thread, inside the add-files window's first
// activation, and may pump events. It writes its progress into the add-files window reached
// through gAddFilesForm, checks gCancel between items, and sets gDone (release) when it has
// finished, also after a cancel; a routine that returns without setting gDone leaves the
// window open until the user presses Abort.
namespace framework::windows {

class AddFilesHost {
 public:
  virtual ~AddFilesHost() = default;
  /// Mode 0: adds the selected items of the browser's file list (CurrentBrowseSelection()).
  virtual void doGetFiles() {}
  /// Mode 1: adds the files dropped on a content list (gDropData).
  virtual void doGetFiles2() {}
  /// Mode 2 (backup application): analyses the backup project's sources.
  virtual void doScanFiles() {}
};

}  // namespace framework::windows
