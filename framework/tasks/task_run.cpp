/*
 * Runs a task disc by disc and decides after each one where the disc goes and whether the run goes
 * on. RunPasses repeats the caller's pass until the plan is used up or the run stops. runPass
 * loads and examines a disc, lets the given work fill in a DiscPass, writes its row and sorts the
 * disc. sortDisc feeds the pass and the counters to decideSorting and judgePassEnd, whose verdict
 * sets stop_ and endCode_ for finish to report. watchOperation starts one long operation and waits
 * for its end.
 */
#include "framework/tasks/task_run.h"

#include <QDateTime>
#include <QLocale>
#include <cstdlib>

#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/loader_control.h"
#include "framework/prompt.h"
#include "framework/tasks/disc_detection.h"

namespace framework::tasks {

using Field = TaskResultRow::Field;

QString endTextOf(const EndTexts& texts, std::int16_t endCode, int discNumber) {
  switch (endCode) {
    case kTaskComplete: return GetLangText(texts.complete);
    case kTaskStoppedByUser: return GetLangText(texts.stoppedByUser);
    case kTaskDeviceError: return GetLangText(texts.deviceError);
    case kTaskTankEmpty: return GetLangText(texts.tankEmpty);
    // One code has two texts: for disc 1 no target came at all, for other numbers the text speaks
    // of a read error before.
    case kTaskNoTargetDisc:
      return GetLangText(discNumber == 1 ? texts.noTargetDisc : texts.noTargetAfterReadError);
    case kTaskReadError: return GetLangText(texts.readError);
    case kTaskCopyError: return GetLangText(texts.copyError);
    case kTaskFailureLimit: return GetLangText(texts.failureLimit);
    default: return {};
  }
}

// The order matters: a failed disc is rejected, if separation is on, whatever else holds.
// Otherwise it stays in the burner, for the next change-disc command to move, only while the run
// is to go on. With 3 good discs planned, discs 1 and 2 stay and disc 3 is ejected; a doneCode of
// 1 ejects even disc 1.
SortingDecision decideSorting(const SortingFacts& facts) {
  if (facts.failed && facts.separateBadDisc)
    return {DiscExit::ToReject, facts.closeAfterRemove || facts.doneCode != 0 || facts.cancel};
  if (!facts.planReached && !facts.lastDisc && !facts.cancel && facts.doneCode == 0)
    return {DiscExit::StaysInBurner, false};
  return {DiscExit::Eject, false};
}

// Each check that applies overwrites the end code, so the last one called wins, except under
// StopFirst, where the first one found blocks the rest. Stop together with a loader failure gives
// kTaskStoppedByUser under StopFirst, but kTaskDeviceError under the other two rules if the limit
// is not reached.
PassVerdict judgePassEnd(PassEndRule rule, std::int16_t endCode, const PassEndFacts& facts) {
  PassVerdict verdict{endCode, false, false};
  const auto endWith = [&verdict](std::int16_t code) {
    verdict.endCode = code;
    verdict.stop = true;
  };
  const auto loaderFailed = [&] {
    if (facts.commandSucceeded) return;
    // The lamp request stays even if a later check replaces the end code.
    verdict.redLamp = true;
    endWith(kTaskDeviceError);
  };
  const auto limitReached = [&] {
    // With a limit of 3 the third failure ends the run; a limit of 0 means no limit.
    if (facts.failed && facts.failureLimit > 0 && facts.failureCount == facts.failureLimit)
      endWith(kTaskFailureLimit);
  };
  const auto stopped = [&] {
    if (facts.cancel) endWith(kTaskStoppedByUser);
  };
  switch (rule) {
    case PassEndRule::StopFirst:
      stopped();
      if (!verdict.stop) loaderFailed();
      if (!verdict.stop) limitReached();
      break;
    case PassEndRule::LimitOverLoaderOverStop:
      stopped();
      loaderFailed();
      limitReached();
      break;
    case PassEndRule::LoaderOverStopOverLimit:
      limitReached();
      stopped();
      loaderFailed();
      break;
  }
  // A fulfilled plan stops the run without touching the end code, so a reason found above is still
  // reported.
  if (facts.doneCount == facts.plannedCount) verdict.stop = true;
  return verdict;
}

void DiscPass::settle(const QString& result, const QString& note, ResultTotal countIn,
                      bool markFailed) {
  row[Field::TaskResult] = result;
  row[Field::Note] = note;
  total = countIn;
  failed = markFailed;
}

QString discTypeText(std::int16_t medium) {
  return MediaTypeName(medium) + DiscCapacityText(medium, true);
}

QString outputTimeNow() {
  // One clock reading serves both halves, so time and date cannot fall on different sides of
  // midnight.
  const QDateTime now = QDateTime::currentDateTime();
  return now.toString(QStringLiteral("hh:mm:ss")) + ' ' +
         QLocale::system().toString(now.date(), QLocale::ShortFormat);
}

DiscPass newPass(const QString& taskType) {
  DiscPass pass;
  pass.row[Field::TaskType] = taskType;
  return pass;
}

// design.texts is dereferenced here and must not be null.
TaskRun::TaskRun(TaskHost& host, const TaskDesign& design, const RunChoices& choices)
    : host_(host), design_(design), choices_(choices), texts_(*design.texts),
      taskName_(GetLangText(design.taskName)) {}

// False without a row when the run has stopped or no disc came. Once a disc is loaded it gets its
// row and is sorted, even if the work was skipped.
bool TaskRun::runPass(const QString& volumeId, const std::function<void(DiscPass&)>& work) {
  if (stop_) return false;
  host_.setProgressFill(0);
  host_.setProgressCaption({});
  if (!loadNextDisc()) return false;
  DiscPass pass = newPass(taskName_);
  pass.row[Field::VolumeId] = volumeId;
  pass.row[Field::ProjectName] = choices_.projectName;
  pass.row[Field::CdTitle] = cdTitle_;
  const QString examineText = design_.examineText ? GetLangText(*design_.examineText) : QString();
  // Detection answers kDiscReady on Stop too, so Stop is tested before the medium is examined.
  if (!settleIfStopped(pass) && examineDisc(pass, examineText, design_.unknownMediumTotal))
    work(pass);
  // The row comes first because writeRow updates doneCount_, which sortDisc may compare with the
  // plan.
  writeRow(pass);
  sortDisc(pass);
  return pass.succeeded;
}

bool TaskRun::loadNextDisc() {
  ++loadNumber_;
  host_.doAddEvent(GetLangText(texts_.loadDiscNumber) + QString::number(loadNumber_));
  const DetectStatus status = doDetectDisc(host_, texts_.detect, choices_.loader.deviceIndex);
  // kDiscTypeUnknown does not end the run: the disc is in, and examineDisc reads its code again
  // and fails it if that is still 0.
  if (status == kNoDiscLoaded || status == kLoaderCommandError) {
    // An empty tank is an error only on the first load; later the run just stops and endCode_
    // keeps its value.
    if (status == kLoaderCommandError) endCode_ = kTaskDeviceError;
    else if (loadNumber_ == 1) endCode_ = kTaskTankEmpty;
    stop_ = true;
    return false;
  }
  ++discNumber_;
  return true;
}

// A disc caught by Stop is not marked failed, so sortDisc ejects it instead of rejecting it and
// the failure limit does not count it.
bool TaskRun::settleIfStopped(DiscPass& pass) {
  if (!host_.appState().gCancel) return false;
  pass.row[Field::DiscType] = GetLangText(texts_.untouched);
  pass.row[Field::VolumeId].clear();
  pass.settle(GetLangText(texts_.stop), GetLangText(texts_.stopByUser), ResultTotal::None, false);
  return true;
}

bool TaskRun::examineDisc(DiscPass& pass, const QString& startText, ResultTotal unknownTotal) {
  if (!startText.isEmpty()) {
    host_.setProgressCaption(startText);
    host_.doAddEvent(startText);
  }
  host_.doLedGreenFlash();
  host_.vars().DiscTypeCode = static_cast<std::int16_t>(do_DiscIs() & 0xFF);
  if (host_.vars().DiscTypeCode != 0) return true;
  pass.row[Field::DiscType] = GetLangText(texts_.unknown);
  pass.settle(GetLangText(texts_.error), GetLangText(texts_.unknownDiscType), unknownTotal, true);
  return false;
}

void TaskRun::writeRow(DiscPass& pass) {
  if (pass.succeeded) ++doneCount_;
  totals_[static_cast<std::size_t>(pass.total)] += 1;
  host_.doLedGreenOn();
  // The prefix goes in before the events are written, because the note itself is the event line
  // when the pass brought none.
  QString& note = pass.row[Field::Note];
  if (choices_.testWrite) note = GetLangText(texts_.testPrefix) + ' ' + note;
  if (pass.rowEvents.isEmpty()) {
    host_.doAddEvent(pass.rowEvent.isEmpty() ? note : pass.rowEvent);
  } else {
    for (const QString& line : pass.rowEvents) host_.doAddEvent(line);
  }
  if (pass.failed && choices_.separateBadDisc) {
    // A separated failure gives its number back: if disc 3 fails, its row shows "*" and the next
    // disc loaded is number 3.
    --discNumber_;
    pass.row[Field::DiscNumber] = QStringLiteral("*");
  } else {
    pass.row[Field::DiscNumber] = QString::number(discNumber_);
  }
  pass.row[Field::OutputTime] = outputTimeNow();
  host_.appendResultRow(design_.page, pass.row);
}

std::int32_t TaskRun::moveDisc(const SortingDecision& decision) {
  const std::int32_t loader = choices_.loader.deviceIndex;
  switch (decision.exit) {
    case DiscExit::ToReject:
      // loadNumber_ still identifies this disc, whose discNumber_ writeRow has already taken back.
      host_.doAddEvent(GetLangText(design_.removeDiscText, QString::number(loadNumber_)));
      return LoaderCommand(loader, kLoaderRemoveDisc, decision.closeTrayAfterRemove);
    case DiscExit::StaysInBurner: return 1;
    case DiscExit::Eject: {
      host_.doAddEvent(GetLangText(texts_.ejectDisc));
      std::int32_t result = LoaderCommand(loader, kLoaderEject, true);
      // The tray is closed only after a successful eject; otherwise the eject's own answer goes
      // back as the failure.
      if (result == 1) {
        host_.yieldOnce();
        result = LoaderCommand(loader, kLoaderCloseTray, true);
      }
      return result;
    }
  }
  return 1;
}

void TaskRun::endWith(std::int16_t endCode) {
  endCode_ = endCode;
  stop_ = true;
}

void TaskRun::sortDisc(const DiscPass& pass) {
  AppState& state = host_.appState();
  // With LoadedDiscs a failed disc uses up the plan too: 5 loads with 1 failure count as 5,
  // otherwise as 4.
  const int counted = design_.planCount == PlanCount::LoadedDiscs ? loadNumber_ : doneCount_;
  // Raised before the limit is judged, so that this disc is included.
  if (pass.failed) ++failureCount_;
  // A task that judges its limit before the sorting knows that this disc ends the run.
  const bool endsAtLimit = design_.endRule == PassEndRule::LoaderOverStopOverLimit &&
                           pass.failed && failureCount_ == choices_.failureLimit;
  // kTaskComplete here means that the pass asks for no end; another code makes this the last disc.
  const bool lastDisc = pass.endsTaskWith != kTaskComplete;
  const std::int32_t command = moveDisc(decideSorting(
      {.failed = pass.failed,
       .separateBadDisc = choices_.separateBadDisc,
       .planReached = counted >= choices_.plannedCount,
       .closeAfterRemove = counted == choices_.plannedCount || endsAtLimit || lastDisc,
       .cancel = state.gCancel,
       .doneCode = state.gDoneCode.load(std::memory_order_acquire),
       .lastDisc = lastDisc}));
  // Stop, a loader failure and the limit still win over the disc's own end, as the rule says.
  const PassVerdict verdict = judgePassEnd(
      design_.endRule, lastDisc ? pass.endsTaskWith : endCode_,
      {state.gCancel, command == 1, pass.failed, failureCount_, choices_.failureLimit, counted,
       choices_.plannedCount});
  if (verdict.redLamp) host_.doLedRedOn();
  endCode_ = verdict.endCode;
  // Stop is only ever raised here, so an earlier request to stop is kept.
  stop_ = stop_ || verdict.stop || lastDisc;
}

void TaskRun::finish() {
  const QString endText = endTextOf(texts_.end, endCode_, discNumber_);
  // loadNextDisc sets this code when the first load brought no disc, so a message box takes the
  // place of the totals.
  if (endCode_ == kTaskTankEmpty) {
    if (design_.plainTankEmptyLine) host_.doAddEvent(endText);
    host_.doAddEvent(GetLangText(texts_.eventErrorColon) + ' ' + endText);
    host_.prompt().showMessage(endText, GetLangText(texts_.errorTitle), MessageButtons::Ok,
                               MessageIcon::Critical);
  } else {
    host_.doAddEvent(endText);
    // A total of 0 writes no line.
    const auto line = [&](const LangRef& text, ResultTotal counted) {
      if (total(counted) > 0) host_.doAddEvent(GetLangText(text, QString::number(total(counted))));
    };
    line(design_.goodTotalLine, ResultTotal::Good);
    line(texts_.discsFailed, ResultTotal::Failed);
    line(texts_.discsTypeError, ResultTotal::TypeError);
  }
  // After Stop, an empty tank or a run without a load, gPlayChime keeps its value.
  if (endCode_ != kTaskStoppedByUser && endCode_ != kTaskTankEmpty && loadNumber_ > 0)
    host_.appState().gPlayChime = choices_.playChime;
}

// Two copies of three items run as 1, 2, 3, 1, 2, 3. With retryUntilGood an item repeats until it
// succeeds or the run stops. kWhateverComes has no count, so only the run's own stop, such as an
// empty tank, ends it.
void RunPasses(TaskRun& run, TaskHost& host, const PassPlan& plan,
               const std::function<bool(int item)>& pass) {
  const auto passOnce = [&](int item) {
    const bool succeeded = pass(item);
    if (!run.stopping()) host.yieldOnce();
    return succeeded;
  };
  if (plan.itemCount == PassPlan::kWhateverComes) {
    while (!run.stopping()) passOnce(0);
  } else {
    for (int copy = 1; copy <= plan.copies && !run.stopping(); ++copy) {
      for (int item = 1; item <= plan.itemCount && !run.stopping(); ++item) {
        bool succeeded = passOnce(item);
        while (!succeeded && plan.retryUntilGood && !run.stopping()) succeeded = passOnce(item);
      }
    }
  }
  run.finish();
}

WatchedRun watchOperation(TaskHost& host, bool writingDisc,
                          const std::function<std::int16_t()>& start) {
  AppState& state = host.appState();
  // Cleared before start(), since the operation may complete before start() returns; clearing
  // afterwards could wipe out gDone and the wait would never end.
  state.gDone.store(false, std::memory_order_relaxed);
  state.gDoneCode.store(0, std::memory_order_relaxed);
  host.vars().WritingDisc = writingDisc;
  WatchedRun run;
  // A refused start brings no completion, so waiting here would hang; `started` stays false.
  if (start() == 0) return run;
  run.started = true;
  host.setProgressTimerEnabled(true);
  const QDateTime begin = QDateTime::currentDateTime();
  // The acquire load makes the gDoneCode stored before gDone visible to whoever reads it next.
  host.waitUntil([&] { return state.gDone.load(std::memory_order_acquire); });
  // The wall clock may be set back during the operation; abs keeps the duration from being
  // negative.
  run.seconds = std::abs(begin.secsTo(QDateTime::currentDateTime()));
  host.setProgressTimerEnabled(false);
  return run;
}

void readyBurnerForTask(const SelectedLoader& loader) {
  do_ClearAll();
  do_SetJolietFS(disclib::kOn);
  do_SetBurnProof(disclib::kOn);
  do_SetPerformOPC(disclib::kOn);
  // The drive is selected before the unlock, which takes no drive of its own.
  do_SelectDeviceByLetter(loader.driveLetter.unicode());
  do_UnlockMedium();
}

}  // namespace framework::tasks
