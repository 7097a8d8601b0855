#include "framework/tasks/disc_detection.h"

#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/loader_control.h"
#include "loader/MBAPI3.h"

namespace framework::tasks {
namespace {

/// After a change-disc command that failed: true when the failure means that no disc came from
/// the input tank, which the loader reports the same way as a fault. Then the loader still
/// answers a harmless command (the arm is up after a change) and the burner is empty, the disc
/// it held having gone on; a disc still in the burner was never taken out, and treating it as
/// the next one would work it again.
bool tankRanEmpty(std::int32_t deviceIndex) {
  bool answered = false;
  WithOpenLoaderPort(deviceIndex, [&] { answered = mbArmUp(deviceIndex) == 1; });
  if (!answered) return false;
  do_TestUnitReady();  // the first answer after a disc change is not trusted
  return do_TestUnitReady() == 0;
}

}  // namespace

DetectStatus doDetectDisc(TaskHost& host, const DetectTexts& texts, std::int32_t deviceIndex) {
  host.yieldOnce();
  const std::int32_t command = LoaderCommand(deviceIndex, kLoaderChangeDisc, true);
  if (command != 1 && !(command == 0 && tankRanEmpty(deviceIndex))) {
    host.doAddEvent(GetLangText(texts.errorColon) + ' ' + GetCommandErrorText());
    return kLoaderCommandError;
  }
  host.doAddEvent(GetLangText(texts.detectDisc));
  host.doLedGreenFlash();

  do_TestUnitReady();  // the first answer after a disc change is not trusted
  if (do_TestUnitReady() == 0) {
    host.doAddEvent(GetLangText(texts.noDiscLoaded));
    host.doLedGreenOn();
    return kNoDiscLoaded;
  }

  TaskWindowVariables& vars = host.vars();
  AppState& state = host.appState();
  vars.WaitElapsed = false;
  host.setSettleTimerEnabled(true);
  host.waitUntil([&] { return state.gCancel || vars.WaitElapsed; });
  host.setSettleTimerEnabled(false);
  if (state.gCancel) {
    host.doLedGreenOn();
    return kDiscReady;
  }

  vars.DiscTypeCode = static_cast<std::int16_t>(do_DiscIs() & 0xFF);
  if (vars.DiscTypeCode == 0) {
    host.doLedGreenOn();
    return kDiscTypeUnknown;
  }
  const QString name = MediaTypeName(vars.DiscTypeCode);
  QString line = GetLangText(texts.discType) + ' ' + name;
  if (!name.contains(QStringLiteral("ROM")))
    line += DiscCapacityText(vars.DiscTypeCode, true);
  host.doAddEvent(line);
  host.doLedGreenOn();
  return kDiscReady;
}

}  // namespace framework::tasks
