#pragma once
// The guarded loader command and the loader scan. Thread: UI; both wait for the whole loader
// operation (seconds), running it off the window's thread while the window takes events.
// gCommandBusy is held for exactly their span and is the only guard.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <mutex>

#include "framework/off_thread.h"

namespace framework {

/// Status-lamp codes of doSetLight.
enum LampCode : int {
  kLampGray = 0,
  kLampGreen = 1,
  kLampYellow = 2,
  kLampRed = 3,
  kLampBlinkingGreen = 11,
  kLampBlinkingRed = 12,
};

/// doSetcmdItems: apply the menu rules of the page shown.
inline constexpr int kMenuRulesOfShownPage = 99;

/// What a scan needs of the window that shows the loaders; main windows implement it.
class LoaderHost {
 public:
  virtual ~LoaderHost() = default;
  /// Replaces the drive list's entries (DCombo) and selects the first one.
  virtual void setDriveList(const QStringList& entries) = 0;
  /// Sets the status lamp (LampCode).
  virtual void doSetLight(int code) = 0;
  /// Recomputes the menu states for `page` (kMenuRulesOfShownPage: the page shown).
  virtual void doSetcmdItems(int page) = 0;
  /// Tells the user of the loader ports and drives that this user may not use, one line each
  /// (LoaderAccessProblems). A host without a way to tell writes them to the standard error,
  /// as this default does.
  virtual void doTellAccessProblems(const QStringList& lines);
};

enum LoaderCommandCode : std::int16_t {
  kLoaderEject = 1,
  kLoaderCloseTray = 2,
  kLoaderChangeDisc = 3,
  kLoaderRemoveDisc = 4,  // to the reject position; the tray stays open unless closeAfter
};

/// The burner of loader `deviceIndex` as the loader library names it ("X:"); empty when the
/// index has none.
QString DeviceDriveLetter(std::int32_t deviceIndex);

/// Result while another loader command or a scan runs.
inline constexpr std::int32_t kLoaderBusy = 9;

/// Runs one loader command on loader `deviceIndex` (1-based): the loader library's result
/// (1 success, 0 failure); for a removal with `closeAfter` that succeeded, the result of
/// closing the tray. 0 for any other code (nothing runs). kLoaderBusy, with nothing touched,
/// while gCommandBusy is set. Shows the wait pointer while it runs. Ignores gTaskBusy: the
/// task engines call it while their task runs. The command runs on a thread of its own while
/// this thread waits in its event loop (RunOffTheWindow): windows paint and Stop is taken.
std::int32_t LoaderCommand(std::int32_t deviceIndex, std::int16_t code, bool closeAfter);

/// Held by the thread of every RunLoaderCalls while its calls run.
std::mutex& LoaderLibraryInUse();

/// Runs `calls` to the loader library on a thread of its own while this thread waits in its
/// event loop (RunOffTheWindow), so that the window paints and takes Stop meanwhile; returns
/// their result. One such run at a time: a run started from an event taken during another's
/// wait has its thread wait for the other's end, so the library is never called from two
/// threads at once. Thread: UI.
template <typename Calls>
auto RunLoaderCalls(Calls&& calls) {
  return RunOffTheWindow([&calls] {
    const std::lock_guard<std::mutex> one(LoaderLibraryInUse());
    return calls();
  });
}

/// Opens the serial port of loader `deviceIndex`, runs `commands` and closes it again, all as
/// RunLoaderCalls runs them. Runs nothing and gives false when the port did not open here (a
/// port open already belongs to someone else).
bool WithOpenLoaderPort(std::int32_t deviceIndex, const std::function<void()>& commands);

/// The device names ("a:t:l,E: VENDOR MODEL REV") of the disc library's drive list (built by
/// its last do_InitializeASPI).
using DeviceNameList = std::function<QStringList()>;
QStringList LibraryDeviceNames();

/// The drive list entries of loaders 1..`count` by their device names: for each loader the
/// first of `deviceNames` whose characters 7 and 8 are the loader's drive letter and colon, from
/// its seventh character on ("E: VENDOR MODEL REV"), in loader order. A loader whose drive has
/// no device name gets no entry, so positions need not match loader numbers.
QStringList LoaderDeviceEntries(std::int32_t count, const QStringList& deviceNames);

/// For every loader serial port (PL2303 adapter) and every optical drive under the system root
/// that this user may not open, the line of platform::accessProblem; empty when all may be used.
QStringList LoaderAccessProblems();

/// Finds the loaders and readies their burners: sets gLoaderCount, fills the host's drive
/// list ("Scan..." while it runs; then one "X:" per loader, or, in an application whose profile
/// asks for device names, LoaderDeviceEntries of `deviceNames` (none given: the library's);
/// or "Nil", or "Error"), has the disc library select and unlock each loader's burner (the last
/// one stays selected), sets the lamp (yellow, gray or red) and, with `resetArms`, resets every
/// loader's arm in order. Dropped silently while gCommandBusy or gTaskBusy is set. Lets pending
/// events run once, after showing "Scan...". Ends by telling the host of LoaderAccessProblems,
/// when there are any. The discovery and the arm resets run off this thread while it waits in
/// its event loop, as LoaderCommand's command does.
void ScanLoaders(LoaderHost& host, bool resetArms, const DeviceNameList& deviceNames = {});

/// The message shown when a loader action failed.
QString GetCommandErrorText();

}  // namespace framework
