/*
 * Runs single commands on the disc loaders, scans for them to fill the window's drive list, and
 * checks which devices the user may open. LoaderCommand and ScanLoaders hold gCommandBusy while
 * they work, because events are still taken during their waits and could start a second operation.
 * Commands, discovery and arm resets go through RunLoaderCalls, onto a worker thread under one
 * mutex. A scan keeps a fixed order: discovery, the disc library's setup, the unlocking of
 * burners, then the arm resets.
 */
#include "framework/loader_control.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/wait_pointer.h"
#include "loader/MBAPI3.h"
#include "platform/device_access.h"
#include "platform/device_facts.h"

namespace framework {
namespace {

const QString kCommandSection = QStringLiteral("Command");

std::int32_t runLoaderCommand(std::int32_t deviceIndex, std::int16_t code, bool closeAfter) {
  switch (code) {
    case kLoaderEject: return mbEject(deviceIndex);
    case kLoaderCloseTray: return mbCloseTray(deviceIndex);
    case kLoaderChangeDisc: return mbChangeDisc(deviceIndex);
    case kLoaderRemoveDisc: {
      const std::int32_t removed = mbRemoveDisc(deviceIndex);
      // The tray is closed only after a removal that succeeded; a failed removal's result is
      // returned as it is.
      return (removed == 1 && closeAfter) ? mbCloseTray(deviceIndex) : removed;
    }
    default: return 0;
  }
}

/// The drive list after discovery; selects and unlocks each loader's burner on the way.
QStringList readyLoaders(LoaderHost& host, std::int32_t count,
                         const DeviceNameList& deviceNames) {
  if (count < 0) {
    host.doSetLight(kLampRed);
    return {GetLangText(kCommandSection, 10, QStringLiteral("Error"))};
  }
  if (count == 0) {
    host.doSetLight(kLampGray);
    return {GetLangText(kCommandSection, 3, QStringLiteral("Nil"))};
  }
  // Has to come before LibraryDeviceNames below, which reads the device list this call builds.
  do_InitializeASPI(0, "1", 0, "1");
  const bool byDeviceName = G().profile.driveListByDeviceName;
  QStringList drives;
  if (byDeviceName)
    drives = LoaderDeviceEntries(count, deviceNames ? deviceNames() : LibraryDeviceNames());
  for (std::int32_t n = 1; n <= count; ++n) {
    const QString letter = DeviceDriveLetter(n);
    // Added even when the letter is empty, so here, unlike with device names, entry n belongs to
    // loader n.
    if (!byDeviceName) drives << letter;
    // The two unlock calls take no device and so depend on this selection. "E:" is passed as the
    // code of 'E', a loader without a letter as 0.
    do_SelectDeviceByLetter(letter.isEmpty() ? 0 : letter.front().unicode());
    do_UnlockDrive();
    do_UnlockMedium();
  }
  host.doSetLight(kLampYellow);
  return drives;
}

}  // namespace

QString DeviceDriveLetter(std::int32_t deviceIndex) {
  // The library's text is owned here and released with free, not delete; a null result is not
  // freed and gives an empty string.
  const std::unique_ptr<char, decltype(&std::free)> text(mbDeviceDriveLetter(deviceIndex),
                                                         &std::free);
  return text ? QString::fromLocal8Bit(text.get()) : QString();
}

std::mutex& LoaderLibraryInUse() {
  // One mutex for all instantiations of RunLoaderCalls, created at first use.
  static std::mutex inUse;
  return inUse;
}

bool WithOpenLoaderPort(std::int32_t deviceIndex, const std::function<void()>& commands) {
  constexpr std::int32_t kOpenedHere = 1;
  // Open, commands and close share one run, so no other RunLoaderCalls run gets in between. The
  // commands execute on the worker thread with the mutex held: they must not call RunLoaderCalls
  // or LoaderCommand, which would wait for that mutex forever.
  return RunLoaderCalls([&] {
    if (mbDevicePortOpen(deviceIndex) != kOpenedHere) return false;
    commands();
    mbDevicePortClose(deviceIndex);
    return true;
  });
}

QStringList LibraryDeviceNames() {
  QStringList names;
  const std::int32_t devices = do_GetDeviceCount();
  for (std::int32_t k = 0; k < devices; ++k)
    names << QString::fromStdString(do_GetDeviceName(k));
  return names;
}

QStringList LoaderDeviceEntries(std::int32_t count, const QStringList& deviceNames) {
  constexpr int kLetterAt = 6;  // characters 7 and 8 (1-based) are the letter and colon
  QStringList entries;
  for (std::int32_t n = 1; n <= count; ++n) {
    const QString letter = DeviceDriveLetter(n);
    if (letter.isEmpty()) continue;
    for (const QString& name : deviceNames) {
      // In "0:1:0,E: X" the two characters from index 6 are "E:", so loader E: gets the entry "E:
      // X". A name too short gives an empty piece, which cannot match because empty letters were
      // skipped above.
      if (name.mid(kLetterAt, 2) == letter) {
        entries << name.mid(kLetterAt);
        break;
      }
    }
  }
  return entries;
}

std::int32_t LoaderCommand(std::int32_t deviceIndex, std::int16_t code, bool closeAfter) {
  AppState& state = G();
  if (state.gCommandBusy) return kLoaderBusy;
  // Set before the wait begins and restored on return, so a command started from an event
  // meanwhile gets kLoaderBusy.
  const QScopedValueRollback busy(state.gCommandBusy, true);
  const WaitPointer wait;
  return RunLoaderCalls([=] { return runLoaderCommand(deviceIndex, code, closeAfter); });
}

void ScanLoaders(LoaderHost& host, bool resetArms, const DeviceNameList& deviceNames) {
  AppState& state = G();
  if (state.gCommandBusy || state.gTaskBusy) return;
  const QScopedValueRollback busy(state.gCommandBusy, true);
  {
    const WaitPointer wait;
    host.doSetLight(kLampBlinkingRed);
    host.setDriveList({GetLangText(kCommandSection, 2, QStringLiteral("Scan..."))});
    // Lets the window paint "Scan..." and the lamp; gCommandBusy is already set, so a scan or
    // command started by these events is turned away.
    QCoreApplication::processEvents();

    state.gLoaderCount = RunLoaderCalls([] { return mbDeviceCount(); });
    host.setDriveList(readyLoaders(host, state.gLoaderCount, deviceNames));

    if (resetArms) {
      RunLoaderCalls([count = state.gLoaderCount] {
        // After an error the count is negative and the loop resets nothing.
        for (std::int32_t n = 1; n <= count; ++n) mbResetArm(n);
        return true;
      });
    }
  }
  host.doSetcmdItems(kMenuRulesOfShownPage);
  // Comes after the block above, so the wait pointer is gone when the host tells the user.
  if (const QStringList problems = LoaderAccessProblems(); !problems.isEmpty())
    host.doTellAccessProblems(problems);
}

void LoaderHost::doTellAccessProblems(const QStringList& lines) {
  for (const QString& line : lines) std::fprintf(stderr, "%s\n", qPrintable(line));
}

QStringList LoaderAccessProblems() {
  std::vector<std::filesystem::path> nodes;
  // Serial ports come before drives, and the lines keep that order.
  for (const int port : platform::listPl2303PortNumbers()) nodes.push_back(platform::serialPortNode(port));
  for (const platform::OpticalDrive& drive : platform::listOpticalDrives()) nodes.push_back(drive.node);
  QStringList lines;
  for (const auto& node : nodes)
    if (const std::string line = platform::accessProblem(node); !line.empty())
      lines << QString::fromStdString(line);
  return lines;
}

QString GetCommandErrorText() { return GetLangText(G().profile.commandError); }

}  // namespace framework
