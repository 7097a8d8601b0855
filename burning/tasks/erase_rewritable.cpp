/*
 * Feeds discs through one pass each and decides inside the pass whether the disc is erased,
 * skipped or recorded as an error. doEraseRewritable sets up the run and gives RunPasses a lambda
 * that builds a fresh DiscErase for each pass, which then settles the pass's row and total. The
 * running erase reports back through gDone and gDoneCode in the shared app state, so both are
 * reset before the start and read after the wait.
 */
#include "burning/tasks/erase_rewritable.h"

#include <QDateTime>
#include <cstdlib>

#include "burning/tasks/loaded_disc_plan.h"
#include "framework/tasks/operation_starters.h"
#include "burning/tasks/pressmate_tasks.h"
#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"

namespace burning {
namespace {

using framework::GetLangText;
using Field = TaskResultRow::Field;


/// Erases the disc in hand (the engine's part of a pass).
class DiscErase {
 public:
  DiscErase(PressmateHost& host, bool skipBlank) : host_(host), skipBlank_(skipBlank) {}

  void operator()(DiscPass& pass) {
    const std::int16_t medium = host_.vars().DiscTypeCode;
    // Only the low 16 bits of the answer count: a value such as 0x10000 would mean not erasable.
    if ((do_Erasable() & 0xFFFF) == 0) {
      pass.row[Field::DiscType] = framework::MediaTypeName(medium);
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kNotRewritable),
                  ResultTotal::TypeError, true);
      return;
    }
    pass.row[Field::DiscType] = discTypeText(medium);
    // The disc is left alone only when skipping is on and it is empty. With skipping off, the
    // emptiness check is not made at all.
    const bool erase = !skipBlank_ || !framework::IsDiscEmpty();
    framework::AppState& state = host_.appState();
    // Reset before the start: a gDone left true by the previous disc would end the wait below at
    // once. The reset also precedes the skip branch, so a skipped disc does not keep an earlier
    // disc's error code.
    state.gDone.store(false, std::memory_order_relaxed);
    state.gDoneCode.store(0, std::memory_order_relaxed);
    if (!erase) {
      pass.settle(GetLangText(texts::kSkip), GetLangText(texts::kDiscEmpty), ResultTotal::Good,
                  false);
      return;
    }
    host_.doAddEvent(GetLangText(texts::kEraseDisc));
    const bool quick = host_.pageOptions(kPageErase).quickErase;
    if (framework::tasks::doStartErase(quick) == 0) {
      pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kCannotErase),
                  ResultTotal::Failed, true);
      return;
    }
    const QDateTime begin = QDateTime::currentDateTime();
    // The condition looks at gDone alone and not at gCancel, which is why a stop does not cut a
    // running erase short.
    host_.waitUntil([&] { return state.gDone.load(std::memory_order_acquire); });
    // Wall-clock times are compared, so abs keeps the duration from going negative if the clock is
    // set back: 10:00:00 to 09:59:50 gives 10.
    const auto seconds = std::abs(begin.secsTo(QDateTime::currentDateTime()));
    if (state.gDoneCode.load(std::memory_order_acquire) != 0) {
      pass.settle(GetLangText(texts::kFailed),
                  GetLangText(texts::kErrorColon) + ' ' + framework::GetTaskErrorText(),
                  ResultTotal::Failed, true);
      return;
    }
    pass.settle(GetLangText(texts::kSuccess),
                GetLangText(texts::kElapsed) + ' ' +
                    framework::FormatDuration(static_cast<std::int32_t>(seconds)),
                ResultTotal::Good, false);
    pass.succeeded = true;
  }

 private:
  PressmateHost& host_;
  bool skipBlank_;
};

QString taskNameOf(bool quick) {
  return GetLangText(quick ? texts::kQuickEraseTask : texts::kFullEraseTask);
}

}  // namespace

void doEraseRewritable(PressmateHost& host) {
  const TaskPageOptions options = host.pageOptions(kPageErase);
  // A disc count of 0 becomes the largest int through plannedLoads, so the plan itself never ends
  // such a run.
  TaskRun run = startTask(host,
                          {.taskName = options.quickErase ? texts::kQuickEraseTask
                                                          : texts::kFullEraseTask,
                           .page = kPageErase,
                           .texts = &texts::kPass,
                           .removeDiscText = texts::kRemoveDisc,
                           .goodTotalLine = texts::kDiscsErased,
                           .unknownMediumTotal = ResultTotal::TypeError,
                           .planCount = PlanCount::LoadedDiscs,
                           .plainTankEmptyLine = false,
                           .endRule = framework::tasks::PassEndRule::StopFirst},
                          options, plannedLoads(options.copies), TaskWrites::Nothing);
  RunPasses(run, host, {}, [&](int) {
    const TaskPageOptions now = host.pageOptions(kPageErase);
    run.setTaskName(taskNameOf(now.quickErase));
    return run.runPass({}, DiscErase(host, now.skipBlank));
  });
}

}  // namespace burning
