/*
 * Frames an engine's write with the disc lock and turns the outcome of its burn into the pass's
 * result row. A derived write() calls runBurn first and judgeBurn only when that returned true,
 * since a burn that did not start is already settled.
 */
#include "burning/tasks/writing_pass.h"

#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/tasks/write_checks.h"

namespace burning {

using framework::GetLangText;

WritingPass::WritingPass(PressmateHost& host) : host_(host), state_(host.appState()) {}

void WritingPass::operator()(DiscPass& pass) {
  medium_ = host_.vars().DiscTypeCode;
  do_LockMedium();
  write(pass);
  // Done here and not in write(), so an engine may return early from its checks and the disc is
  // still unlocked.
  host_.setProgressTimerEnabled(false);
  do_UnlockMedium();
}

std::int16_t WritingPass::doneCode() const {
  return state_.gDoneCode.load(std::memory_order_acquire);
}

bool WritingPass::runBurn(DiscPass& pass, const std::function<std::int16_t()>& start,
                          WatchedRun& run) {
  run = watchOperation(host_, true, [&] {
    host_.doAddEvent(GetLangText(texts::kGetConfiguration));
    return start();
  });
  if (!run.started) {
    pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kCannotRecord),
                ResultTotal::Failed, true);
    return false;
  }
  do_ClearAll();
  do_SetPerformOPC(disclib::kOn);
  host_.yieldOnce();
  return true;
}

void WritingPass::judgeBurn(DiscPass& pass, const WatchedRun& run,
                            const framework::LangRef& emptyCaption) {
  // Tested before the done code, so a stop by the user is reported as such even when the library
  // ended with 0.
  if (state_.gCancel) {
    pass.settle(GetLangText(texts::kStop), GetLangText(texts::kStopByUser), ResultTotal::Failed,
                true);
    return;
  }
  if (doneCode() == 0) {
    host_.setProgressFill(100);
    if (!framework::tasks::burnLeftNothing()) {
      host_.setProgressCaption(QStringLiteral("100%"));
      settleSuccess(pass, run);
      pass.succeeded = true;
      return;
    }
    host_.setProgressCaption(GetLangText(emptyCaption));
    // Replaces the library's 0, so later readers of doneCode() see a failure too; control then
    // falls through to the failed row below.
    state_.gDoneCode.store(-1, std::memory_order_relaxed);
  }
  pass.settle(GetLangText(texts::kFailed),
              GetLangText(texts::kErrorColon) + ' ' + framework::GetTaskErrorText(),
              ResultTotal::Failed, true);
}

}  // namespace burning
