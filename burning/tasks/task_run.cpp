/*
 * Runs a disc task as a series of passes and turns their outcome into result rows, event lines and
 * an end code. runPass loads a disc, lets the stop check, the medium check or the caller's work
 * settle the DiscPass, then writes the row and sorts the disc, in that order, because sortDisc
 * relies on counters that writeRow has just updated. decideSorting and judgePassEnd hold the rules
 * as plain functions over facts that sortDisc gathers. Passes share stop_, endCode_ and the
 * counters; once stop_ is set, runPass returns false without loading, and finish reports the end
 * code and totals.
 */
#include "burning/tasks/task_run.h"

#include <QDateTime>
#include <cstdlib>
#include <QLocale>

#include "burning/tasks/disc_detection.h"
#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/loader_control.h"

namespace burning {

using framework::GetLangText;
using Cell = TaskResultRow::Cell;

QString endTextOf(std::int16_t endCode, int discNumber) {
  switch (endCode) {
    case kTaskComplete: return GetLangText(texts::kTaskComplete);
    case kTaskStoppedByUser: return GetLangText(texts::kTaskStopByUser);
    case kTaskDeviceError: return GetLangText(texts::kTaskDeviceError);
    case kTaskTankEmpty: return GetLangText(texts::kTankEmpty);
    // finish passes the current discNumber_: 1 gives the text for a missing target disc, another
    // number the one for a read error.
    case kTaskNoTargetDisc:
      return GetLangText(discNumber == 1 ? texts::kNoTargetDisc : texts::kNoTargetAfterReadError);
    case kTaskReadError: return GetLangText(texts::kTaskReadError);
    case kTaskCopyError: return GetLangText(texts::kTaskCopyError);
    case kTaskFailureLimit: return GetLangText(texts::kTaskFailureLimit);
    default: return {};
  }
}

// The order of the tests is the rule: with bad discs separated, a failed disc goes to reject even
// if the plan is reached or the user cancelled. The other facts then decide just whether the tray
// closes.
SortingDecision decideSorting(const SortingFacts& facts) {
  if (facts.failed && facts.separateBadDisc)
    return {DiscExit::ToReject, facts.closeAfterRemove || facts.doneCode != 0 || facts.cancel};
  // With 3 planned and 1 counted, no cancel and code 0, the disc stays put; at 3 counted it is
  // ejected.
  if (!facts.planReached && !facts.cancel && facts.doneCode == 0)
    return {DiscExit::StaysInBurner, false};
  return {DiscExit::Eject, false};
}

// Later tests overwrite earlier ones, so the failure limit outranks a device error, which outranks
// a cancel. Reaching the plan stops the task but keeps the code found so far.
PassVerdict judgePassEnd(std::int16_t endCode, const PassEndFacts& facts) {
  PassVerdict verdict{endCode, false};
  if (facts.cancel) verdict = {kTaskStoppedByUser, true};
  if (!facts.commandSucceeded) verdict = {kTaskDeviceError, true};
  // sortDisc raises the count by one per failed pass, so equality catches the limit: with 3, the
  // third failure ends the task. A limit of 0 turns the rule off.
  if (facts.failed && facts.failureLimit > 0 && facts.failureCount == facts.failureLimit)
    verdict = {kTaskFailureLimit, true};
  if (facts.doneCount == facts.plannedCount) verdict.stop = true;
  return verdict;
}

// Leaves succeeded alone; work that went well must set it itself, or writeRow won't count the disc
// as done.
void DiscPass::settle(const QString& result, const QString& note, ResultTotal countIn,
                      bool markFailed) {
  row[Cell::TaskResult] = result;
  row[Cell::Note] = note;
  total = countIn;
  failed = markFailed;
}

QString discTypeText(std::int16_t medium) {
  return framework::MediaTypeName(medium) + framework::DiscCapacityText(medium, true);
}

QString outputTimeNow() {
  // One clock reading serves both parts, so time and date can't disagree around midnight.
  const QDateTime now = QDateTime::currentDateTime();
  return now.toString(QStringLiteral("hh:mm:ss")) + ' ' +
         QLocale::system().toString(now.date(), QLocale::ShortFormat);
}

// The name is read from settings_ because the parameter has been moved from by then; this needs
// settings_ declared before taskName_.
TaskRun::TaskRun(TaskHost& host, TaskRunSettings settings)
    : host_(host), settings_(std::move(settings)), taskName_(GetLangText(settings_.taskName)) {}

bool TaskRun::runPass(const QString& volumeId, const std::function<void(DiscPass&)>& work) {
  if (stop_) return false;
  host_.setProgressFill(0);
  host_.setProgressCaption({});
  if (!loadNextDisc()) return false;
  DiscPass pass = newPass(taskName_);
  pass.row[Cell::VolumeId] = volumeId;
  const QString examineText =
      settings_.examineText ? GetLangText(*settings_.examineText) : QString();
  if (!settleIfStopped(pass) && examineDisc(pass, examineText, settings_.unknownMediumTotal))
    work(pass);
  writeRow(pass);
  sortDisc(pass);
  return pass.succeeded;
}

bool TaskRun::loadNextDisc() {
  ++loadNumber_;
  host_.doAddEvent(GetLangText(texts::kLoadDiscNumber) + QString::number(loadNumber_));
  const DetectStatus status = doDetectDisc(host_, settings_.loader.deviceIndex);
  if (status == kNoDiscLoaded || status == kLoaderCommandError) {
    // A missing disc means an empty tank on the first load; on a later one the task stops with
    // endCode_ as it was.
    if (status == kLoaderCommandError) endCode_ = kTaskDeviceError;
    else if (loadNumber_ == 1) endCode_ = kTaskTankEmpty;
    stop_ = true;
    return false;
  }
  ++discNumber_;
  return true;
}

DiscPass newPass(const QString& taskType) {
  DiscPass pass;
  pass.row[Cell::TaskType] = taskType;
  return pass;
}

// A stopped disc is settled as not failed and under no reported total, so it can't go to reject or
// count towards the failure limit.
bool TaskRun::settleIfStopped(DiscPass& pass) {
  if (!host_.appState().gCancel) return false;
  pass.row[Cell::DiscType] = GetLangText(texts::kUntouched);
  pass.row[Cell::VolumeId].clear();
  pass.settle(GetLangText(texts::kStop), GetLangText(texts::kStopByUser), ResultTotal::None, false);
  return true;
}

bool TaskRun::examineDisc(DiscPass& pass, const QString& startText, ResultTotal unknownTotal) {
  if (!startText.isEmpty()) {
    host_.setProgressCaption(startText);
    host_.doAddEvent(startText);
  }
  host_.doLedGreenFlash();
  // The low byte is the medium code and 0 means unknown. It is kept in vars(), where the pass's
  // work can read it, as the disc test does.
  host_.vars().DiscTypeCode = static_cast<std::int16_t>(do_DiscIs() & 0xFF);
  if (host_.vars().DiscTypeCode != 0) return true;
  pass.row[Cell::DiscType] = GetLangText(texts::kUnknown);
  pass.settle(GetLangText(texts::kError), GetLangText(texts::kUnknownDiscType), unknownTotal, true);
  return false;
}

void TaskRun::writeRow(DiscPass& pass) {
  if (pass.succeeded) ++doneCount_;
  totals_[static_cast<std::size_t>(pass.total)] += 1;
  host_.doLedGreenOn();
  // A reference, so the test prefix reaches the row as well as the event line that falls back to
  // the note.
  QString& note = pass.row[Cell::Note];
  if (settings_.testWrite) note = GetLangText(texts::kTestPrefix) + ' ' + note;
  if (pass.rowEvents.isEmpty()) {
    host_.doAddEvent(pass.rowEvent.isEmpty() ? note : pass.rowEvent);
  } else {
    for (const QString& line : pass.rowEvents) host_.doAddEvent(line);
  }
  if (pass.failed && settings_.separateBadDisc) {
    // A separated bad disc gives its number back: if disc 3 fails, its row shows * and the next
    // disc loaded is 3 again.
    --discNumber_;
    pass.row[Cell::DiscNumber] = QStringLiteral("*");
  } else {
    pass.row[Cell::DiscNumber] = QString::number(discNumber_);
  }
  pass.row[Cell::OutputTime] = outputTimeNow();
  host_.appendResultRow(settings_.page, pass.row);
}

std::int32_t TaskRun::moveDisc(const SortingDecision& decision) {
  const std::int32_t loader = settings_.loader.deviceIndex;
  switch (decision.exit) {
    case DiscExit::ToReject:
      // Names the disc by load number, since writeRow has already taken back its disc number.
      host_.doAddEvent(GetLangText(settings_.removeDiscText, QString::number(loadNumber_)));
      return framework::LoaderCommand(loader, framework::kLoaderRemoveDisc,
                                      decision.closeTrayAfterRemove);
    case DiscExit::StaysInBurner: return 1;
    case DiscExit::Eject: {
      host_.doAddEvent(GetLangText(texts::kEjectDisc));
      std::int32_t result = framework::LoaderCommand(loader, framework::kLoaderEject, true);
      // The tray is closed only after a successful eject; otherwise the eject's own result goes
      // back to sortDisc as the failure.
      if (result == 1) {
        host_.yieldOnce();
        result = framework::LoaderCommand(loader, framework::kLoaderCloseTray, true);
      }
      return result;
    }
  }
  return 1;
}

// Lets a pass's work end the task: judgePassEnd starts from this code and sortDisc never clears
// stop_, though a cancel, device error or failure limit can still replace the code.
void TaskRun::endWith(std::int16_t endCode) {
  endCode_ = endCode;
  stop_ = true;
}

void TaskRun::sortDisc(const DiscPass& pass) {
  framework::AppState& state = host_.appState();
  const int counted = settings_.planCount == PlanCount::LoadedDiscs ? loadNumber_ : doneCount_;
  const std::int32_t command = moveDisc(decideSorting(
      {.failed = pass.failed,
       .separateBadDisc = settings_.separateBadDisc,
       .planReached = counted >= settings_.plannedCount,
       .closeAfterRemove = counted == settings_.plannedCount,
       .cancel = state.gCancel,
       .doneCode = state.gDoneCode.load(std::memory_order_acquire)}));
  if (command != 1) host_.doLedRedOn();
  if (pass.failed) ++failureCount_;
  // gCancel is read again here, so a stop that comes while the disc is being moved still ends the
  // task.
  const PassVerdict verdict =
      judgePassEnd(endCode_, {state.gCancel, command == 1, pass.failed, failureCount_,
                              settings_.failureLimit, counted, settings_.plannedCount});
  endCode_ = verdict.endCode;
  stop_ = stop_ || verdict.stop;
}

WatchedRun watchOperation(TaskHost& host, bool writingDisc,
                          const std::function<std::int16_t()>& start) {
  framework::AppState& state = host.appState();
  // Cleared before start(), because clearing afterwards could wipe out a completion that had
  // already been signalled and leave the wait below without an end.
  state.gDone.store(false, std::memory_order_relaxed);
  state.gDoneCode.store(0, std::memory_order_relaxed);
  host.vars().WritingDisc = writingDisc;
  WatchedRun run;
  if (start() == 0) return run;
  run.started = true;
  host.setProgressTimerEnabled(true);
  const QDateTime begin = QDateTime::currentDateTime();
  host.waitUntil([&] { return state.gDone.load(std::memory_order_acquire); });
  // Measured in whole seconds on the wall clock; abs keeps the figure positive if the clock is set
  // back meanwhile.
  run.seconds = std::abs(begin.secsTo(QDateTime::currentDateTime()));
  host.setProgressTimerEnabled(false);
  return run;
}

void TaskRun::finish() {
  const QString endText = endTextOf(endCode_, discNumber_);
  if (endCode_ == kTaskTankEmpty) {
    if (settings_.plainTankEmptyLine) host_.doAddEvent(endText);
    host_.doAddEvent(GetLangText(texts::kEventErrorColon) + ' ' + endText);
    host_.prompt().showMessage(endText, GetLangText(texts::kErrorTitle),
                               framework::MessageButtons::Ok, framework::MessageIcon::Critical);
  } else {
    host_.doAddEvent(endText);
    const auto line = [&](const framework::LangRef& text, ResultTotal counted) {
      if (total(counted) > 0) host_.doAddEvent(GetLangText(text, QString::number(total(counted))));
    };
    line(settings_.goodTotalLine, ResultTotal::Good);
    line(texts::kDiscsFailed, ResultTotal::Failed);
    line(texts::kDiscsTypeError, ResultTotal::TypeError);
  }
  // A user stop and an empty tank leave gPlayChime untouched, while a device error still follows
  // the page's option.
  if (endCode_ != kTaskStoppedByUser && endCode_ != kTaskTankEmpty && loadNumber_ > 0)
    host_.appState().gPlayChime = host_.pageOptions(settings_.page).playChime;
}

void readyBurnerForTask(const SelectedLoader& loader) {
  do_ClearAll();
  do_SetJolietFS(disclib::kOn);
  do_SetBurnProof(disclib::kOn);
  do_SetPerformOPC(disclib::kOn);
  do_SelectDeviceByLetter(loader.driveLetter.unicode());
  do_UnlockMedium();
}

}  // namespace burning
