/*
 * Drives one loader through the loader library and ties the simple loader commands to the menu. A
 * menu number is looked up in the command table, whose handler passes a command code to the
 * window's callback; RunSimpleCommand is the matching end that turns such a code into a loader
 * call or a rescan. The adjust routine and the lamp routines talk to the library directly, inside
 * a port opened for the call.
 */
#include "framework/shell/loader_routines.h"

#include <QScopedValueRollback>
#include <cstdint>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/loader_control.h"
#include "framework/prompt.h"
#include "framework/wait_pointer.h"
#include "framework/shell/menu_rules.h"
#include "loader/MBAPI3.h"

namespace mainwindow {
namespace {

const QString kSection = QStringLiteral("Adjust_Loader");
constexpr std::int32_t kConfirmed = 1;

QString text(int number, const char* english) {
  return framework::GetLangText(kSection, number, QString::fromLatin1(english));
}

/// True when the loader confirmed both the release and the arm reset.
bool releaseDiscAndResetArm(int deviceIndex) {
  const framework::WaitPointer wait;
  // Starts as false and is set only inside the callback, so a port that does not open leaves the
  // release unconfirmed.
  bool released = false;
  const bool opened = framework::WithOpenLoaderPort(
      deviceIndex, [&] { released = mbLoadDisc(deviceIndex) == kConfirmed; });
  if (!opened) return false;
  // The reset runs even when the release was not confirmed; the two answers are combined only
  // afterwards, so one failure is enough for the error message.
  const bool reset =
      framework::RunLoaderCalls([deviceIndex] { return mbResetArm(deviceIndex) == kConfirmed; });
  return released && reset;
}

}  // namespace

AdjustOutcome doAdjustLoader(framework::Prompt& prompt, int deviceIndex) {
  using framework::MessageAnswer;
  using framework::MessageButtons;
  using framework::MessageIcon;
  if (prompt.showMessage(
          text(1, "Please make sure the disc input tank is empty before adjusting loader."),
          text(2, "Adjust Loader"), MessageButtons::OkCancel,
          MessageIcon::Information) != MessageAnswer::Ok)
    return AdjustOutcome::Cancelled;

  // Set only after the OK answer, so cancelling never touches the flag. The rollback object puts
  // the earlier value back on both returns below.
  const QScopedValueRollback busy(framework::G().gTaskBusy, true);
  if (!releaseDiscAndResetArm(deviceIndex)) {
    prompt.showMessage(framework::GetCommandErrorText(), text(5, "Error"), MessageButtons::Ok,
                       MessageIcon::Critical);
    return AdjustOutcome::CommandError;
  }
  prompt.showMessage(text(3, "Adjust loader done."), text(4, "Success"), MessageButtons::Ok,
                     MessageIcon::Information);
  return AdjustOutcome::Done;
}

void doLedGreenFlash(int deviceIndex) {
  framework::WithOpenLoaderPort(deviceIndex, [deviceIndex] {
    mbLEDOff(deviceIndex);
    mbGLEDFlash(deviceIndex);
  });
}

void doLedGreenOn(int deviceIndex) {
  framework::WithOpenLoaderPort(deviceIndex, [deviceIndex] { mbGLEDOn(deviceIndex); });
}

void doLedRedOn(int deviceIndex) {
  framework::WithOpenLoaderPort(deviceIndex, [deviceIndex] { mbRLEDOn(deviceIndex); });
}

void AddLoaderCommands(CommandTable& table, int base,
                       const std::function<void(int)>& simpleCommand) {
  const int loaderCodes[] = {framework::kLoaderRemoveDisc, framework::kLoaderCloseTray,
                             framework::kLoaderEject, framework::kLoaderChangeDisc};
  int item = 1;
  // With a base of 20 the loop adds 21 to 24 in array order and leaves item at 5, which makes the
  // rescan 25. The callback is captured by value because the table keeps the handlers after this
  // call returns.
  for (const int code : loaderCodes)
    table.add(base + item++, MenuRule::LoaderIdle, [simpleCommand, code] { simpleCommand(code); });
  table.add(base + item, MenuRule::Idle, [simpleCommand] { simpleCommand(kRescanLoaders); });
}

void RunSimpleCommand(int id, int deviceIndex, const std::function<void()>& rescan) {
  if (id >= framework::kLoaderEject && id <= framework::kLoaderRemoveDisc) {
    const framework::WaitPointer wait;
    framework::LoaderCommand(deviceIndex, static_cast<std::int16_t>(id), true);
  } else if (id == kRescanLoaders) {
    rescan();
  }
}

}  // namespace mainwindow
