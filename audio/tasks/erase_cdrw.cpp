/*
 * Erases rewritable CDs one after another, the loader feeding the discs through a TaskRun.
 * doEraseCDRW sets up the run and creates a new DiscErase for each pass, which checks the disc,
 * starts the erase through the given starter and waits for its end. The erase reports through
 * AppState: gDone says that it ended, gDoneCode whether it failed. Both must be cleared before the
 * starter is called.
 */
#include "audio/tasks/erase_cdrw.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <cstdlib>
#include <limits>

#include "audio/tasks/tunemate_texts.h"
#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/tasks/operation_starters.h"
#include "framework/tasks/task_run.h"

namespace audio {
namespace {

using framework::GetLangText;
using framework::tasks::DiscPass;
using framework::tasks::ResultTotal;

// Write-once media are turned away here, since they cannot be erased; the double-density
// rewritable kind is accepted.
bool isCdRw(std::int16_t medium) {
  return medium == disclib::kMediumCdRw || medium == disclib::kMediumDdcdRw;
}

/// The note of an erase that failed: "Error:" and what went wrong.
QString errorNote(const QString& what) { return GetLangText(texts::kErrorColon) + ' ' + what; }

/// Erases the disc in hand (the engine's part of a pass).
class DiscErase {
 public:
  DiscErase(TunemateHost& host, const EraseOptions& options, const EraseLimits& limits,
            const EraseStarter& startErase, framework::tasks::TaskRun& run)
      : host_(host), options_(options), limits_(limits), startErase_(startErase), run_(run) {}

  // Settles the pass on every path. Only a finished erase sets `succeeded`; a blank disc that is
  // skipped counts as Good without it.
  void operator()(DiscPass& pass) {
    if (!isCdRw(host_.vars().DiscTypeCode)) {
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kNotCdRw), ResultTotal::TypeError,
                  true);
      return;
    }
    framework::AppState& state = host_.appState();
    // Cleared before the starter runs, because the erase may report its end at any time after
    // that. Clearing later could wipe out the report, and the wait would last until the deadline.
    state.gDone.store(false, std::memory_order_relaxed);
    state.gDoneCode.store(0, std::memory_order_relaxed);
    // Emptiness is looked at only when the page asks for skipping; otherwise a blank disc is
    // erased like any other.
    if (options_.skipBlank && framework::IsDiscEmpty()) {
      pass.settle(GetLangText(texts::kSkip), GetLangText(texts::kDiscEmpty), ResultTotal::Good,
                  false);
      return;
    }
    host_.doAddEvent(GetLangText(texts::kEraseDisc));
    // After a refusal no erase is running that could set gDone, so waiting would only use up the
    // whole limit.
    if (startErase_(options_.quick) == 0) {
      pass.settle(GetLangText(texts::kFailed), GetLangText(texts::kCannotErase),
                  ResultTotal::Failed, true);
      return;
    }
    const QDateTime begin = QDateTime::currentDateTime();
    const QDeadlineTimer deadline(options_.quick ? limits_.quick : limits_.full);
    // Stop is not part of the condition, and neither is gDoneCode: an error code alone does not
    // end this wait, only gDone or the deadline does.
    host_.waitUntil(
        [&] { return state.gDone.load(std::memory_order_acquire) || deadline.hasExpired(); });
    // The flag is asked rather than the deadline, so an erase that ends just as the time runs out
    // still counts as ended.
    if (!state.gDone.load(std::memory_order_acquire)) {
      // The burner is still erasing: the disc cannot be trusted and no other can go in. Nothing
      // says the disc is bad, so the note says what happened rather than "Disc corrupted.".
      state.gDoneCode.store(1, std::memory_order_relaxed);
      pass.settle(GetLangText(texts::kFailed), errorNote(GetLangText(texts::kEraseNotDone)),
                  ResultTotal::Failed, true);
      run_.endWith(framework::tasks::kTaskDeviceError);
      return;
    }
    // Wall-clock time, made positive in case the clock was set back during the erase.
    const auto seconds = std::abs(begin.secsTo(QDateTime::currentDateTime()));
    if (state.gDoneCode.load(std::memory_order_acquire) != 0) {
      pass.settle(GetLangText(texts::kFailed), errorNote(framework::GetTaskErrorText()),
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
  TunemateHost& host_;
  const EraseOptions options_;
  const EraseLimits limits_;
  // Refers to the starter that doEraseCDRW holds for the whole task; this object lives for one
  // pass only.
  const EraseStarter& startErase_;
  framework::tasks::TaskRun& run_;
};

const framework::LangRef& taskNameOf(bool quick) {
  return quick ? texts::kQuickEraseTask : texts::kFullEraseTask;
}

}  // namespace

void doEraseCDRW(TunemateHost& host, const EraseLimits& limits, const EraseStarter& startErase) {
  // Calling an empty std::function throws std::bad_function_call, so a missing starter is replaced
  // before the first disc.
  const EraseStarter starter = startErase ? startErase : EraseStarter(framework::tasks::doStartErase);
  host.vars().TaskPage = kPageErase;
  const EraseOptions options = host.eraseOptions();
  const StartChoices start = host.startChoices();
  const framework::tasks::SelectedLoader loader = host.selectedLoader();
  framework::tasks::readyBurnerForTask(loader);
  // A disc count of 0 or less becomes the largest int, which leaves the end of the task to the
  // other rules.
  framework::tasks::TaskRun run(host,
                                {.taskName = taskNameOf(options.quick),
                                 .page = kPageErase,
                                 .texts = &texts::kPass,
                                 .removeDiscText = texts::kRemoveDisc,
                                 .goodTotalLine = texts::kDiscsErased,
                                 .unknownMediumTotal = ResultTotal::TypeError,
                                 .planCount = framework::tasks::PlanCount::LoadedDiscs,
                                 .plainTankEmptyLine = false,
                                 .endRule = framework::tasks::PassEndRule::StopFirst},
                                {.loader = loader,
                                 .separateBadDisc = start.separateBadDisc,
                                 .plannedCount = options.discCount > 0
                                                     ? options.discCount
                                                     : std::numeric_limits<int>::max(),
                                 .playChime = start.playChime});
  framework::tasks::RunPasses(run, host, {}, [&](int) {
    do_SelectDeviceByLetter(loader.driveLetter.unicode());
    host.appState().gDoneCode.store(0, std::memory_order_relaxed);
    // Read anew for each disc, so a change from full to quick applies from the next disc on, and
    // the task name follows it. The planned count stays as it was at the start.
    const EraseOptions now = host.eraseOptions();
    run.setTaskName(GetLangText(taskNameOf(now.quick)));
    return run.runPass({}, DiscErase(host, now, limits, starter, run));
  });
}

}  // namespace audio
