#include "burning/tasks/erase_rewritable.h"

#include <QDateTime>
#include <cstdlib>

#include "burning/tasks/loaded_disc_plan.h"
#include "burning/tasks/operation_starters.h"
#include "burning/tasks/task_run.h"
#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"

namespace burning {
namespace {

using framework::GetLangText;
using Cell = TaskResultRow::Cell;


/// Erases the disc in hand (the engine's part of a pass).
class DiscErase {
 public:
  DiscErase(TaskHost& host, bool skipBlank) : host_(host), skipBlank_(skipBlank) {}

  void operator()(DiscPass& pass) {
    const std::int16_t medium = host_.vars().DiscTypeCode;
    if ((do_Erasable() & 0xFFFF) == 0) {
      pass.row[Cell::DiscType] = framework::MediaTypeName(medium);
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kNotRewritable),
                  ResultTotal::TypeError, true);
      return;
    }
    pass.row[Cell::DiscType] = discTypeText(medium);
    const bool erase = !skipBlank_ || !framework::IsDiscEmpty();
    framework::AppState& state = host_.appState();
    state.gDone.store(false, std::memory_order_relaxed);
    state.gDoneCode.store(0, std::memory_order_relaxed);
    if (!erase) {
      pass.settle(GetLangText(texts::kSkip), GetLangText(texts::kDiscEmpty), ResultTotal::Good,
                  false);
      return;
    }
    host_.doAddEvent(GetLangText(texts::kEraseDisc));
    const bool quick = host_.pageOptions(kPageErase).quickErase;
    if (doStartErase(quick) == 0) {
      pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kCannotErase),
                  ResultTotal::Failed, true);
      return;
    }
    const QDateTime begin = QDateTime::currentDateTime();
    host_.waitUntil([&] { return state.gDone.load(std::memory_order_acquire); });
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
  TaskHost& host_;
  bool skipBlank_;
};

QString taskNameOf(bool quick) {
  return GetLangText(quick ? texts::kQuickEraseTask : texts::kFullEraseTask);
}

}  // namespace

void doEraseRewritable(TaskHost& host) {
  host.vars().TaskPage = kPageErase;
  const TaskPageOptions options = host.pageOptions(kPageErase);
  const SelectedLoader loader = host.selectedLoader();

  readyBurnerForTask(loader);

  TaskRun run(host, {.taskName = options.quickErase ? texts::kQuickEraseTask : texts::kFullEraseTask,
                     .page = kPageErase,
                     .loader = loader,
                     .separateBadDisc = options.separateBadDisc,
                     .plannedCount = plannedLoads(options.copies),
                     .removeDiscText = texts::kRemoveDisc,
                     .goodTotalLine = texts::kDiscsErased,
                     .unknownMediumTotal = ResultTotal::TypeError,
                     .planCount = PlanCount::LoadedDiscs,
                     .plainTankEmptyLine = false});
  while (!run.stopping()) {
    const TaskPageOptions now = host.pageOptions(kPageErase);
    run.setTaskName(taskNameOf(now.quickErase));
    run.runPass({}, DiscErase(host, now.skipBlank));
    if (!run.stopping()) host.yieldOnce();
  }
  run.finish();
}

}  // namespace burning
