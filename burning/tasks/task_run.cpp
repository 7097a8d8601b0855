#include "burning/tasks/task_run.h"

#include <QDateTime>
#include <cstdlib>
#include <QLocale>

#include "burning/tasks/disc_detection.h"
#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/lang_text.h"
#include "framework/loader_control.h"

namespace burning {

using framework::GetLangText;
using Cell = TaskResultRow::Cell;

QString endTextOf(std::int16_t endCode) {
  switch (endCode) {
    case kTaskComplete: return GetLangText(texts::kTaskComplete);
    case kTaskStoppedByUser: return GetLangText(texts::kTaskStopByUser);
    case kTaskDeviceError: return GetLangText(texts::kTaskDeviceError);
    case kTaskTankEmpty: return GetLangText(texts::kTankEmpty);
    case kTaskFailureLimit: return GetLangText(texts::kTaskFailureLimit);
    default: return {};
  }
}

SortingDecision decideSorting(const SortingFacts& facts) {
  if (facts.failed && facts.separateBadDisc) {
    const bool close = facts.doneCount == facts.plannedCount || facts.doneCode != 0 || facts.cancel;
    return {DiscExit::ToReject, close};
  }
  if (facts.doneCount < facts.plannedCount && !facts.cancel && facts.doneCode == 0)
    return {DiscExit::StaysInBurner, false};
  return {DiscExit::Eject, false};
}

PassVerdict judgePassEnd(std::int16_t endCode, const PassEndFacts& facts) {
  PassVerdict verdict{endCode, false};
  if (facts.cancel) verdict = {kTaskStoppedByUser, true};
  if (!facts.commandSucceeded) verdict = {kTaskDeviceError, true};
  if (facts.failed && facts.failureLimit > 0 && facts.failureCount == facts.failureLimit)
    verdict = {kTaskFailureLimit, true};
  if (facts.doneCount == facts.plannedCount) verdict.stop = true;
  return verdict;
}

void DiscPass::settle(const QString& result, const QString& note, ResultTotal countIn,
                      bool markFailed) {
  row[Cell::TaskResult] = result;
  row[Cell::Note] = note;
  total = countIn;
  failed = markFailed;
}

QString outputTimeNow() {
  const QDateTime now = QDateTime::currentDateTime();
  return now.toString(QStringLiteral("hh:mm:ss")) + ' ' +
         QLocale::system().toString(now.date(), QLocale::ShortFormat);
}

TaskRun::TaskRun(TaskHost& host, TaskRunSettings settings)
    : host_(host), settings_(std::move(settings)), taskName_(GetLangText(settings_.taskName)) {}

bool TaskRun::runPass(const QString& volumeId, const std::function<void(DiscPass&)>& work) {
  if (stop_) return false;
  framework::AppState& state = host_.appState();
  ++loadNumber_;
  host_.setProgressFill(0);
  host_.setProgressCaption({});
  DiscPass pass;
  pass.row[Cell::TaskType] = taskName_;
  pass.row[Cell::VolumeId] = volumeId;
  ++discNumber_;
  host_.doAddEvent(GetLangText(texts::kLoadDiscNumber) + QString::number(loadNumber_));

  const DetectStatus status = doDetectDisc(host_, settings_.loader.deviceIndex);
  if (status == kNoDiscLoaded || status == kLoaderCommandError) {
    if (status == kLoaderCommandError) endCode_ = kTaskDeviceError;
    else if (loadNumber_ == 1) endCode_ = kTaskTankEmpty;
    stop_ = true;
    return false;
  }
  if (state.gCancel) {
    pass.row[Cell::DiscType] = GetLangText(texts::kUntouched);
    pass.row[Cell::VolumeId].clear();
    pass.settle(GetLangText(texts::kStop), GetLangText(texts::kStopByUser), ResultTotal::None,
                false);
    stop_ = true;
  } else {
    host_.doLedGreenFlash();
    host_.vars().DiscTypeCode = static_cast<std::int16_t>(do_DiscIs() & 0xFF);
    if (host_.vars().DiscTypeCode == 0) {
      pass.row[Cell::DiscType] = GetLangText(texts::kUnknown);
      pass.settle(GetLangText(texts::kError), GetLangText(texts::kUnknownDiscType),
                  settings_.unknownMediumTotal, true);
    } else {
      work(pass);
    }
  }
  if (pass.succeeded) ++doneCount_;
  totals_[static_cast<std::size_t>(pass.total)] += 1;
  writeRow(pass);
  sortDisc(pass);
  return pass.succeeded;
}

void TaskRun::writeRow(DiscPass& pass) {
  host_.doLedGreenOn();
  QString& note = pass.row[Cell::Note];
  if (settings_.testWrite) note = GetLangText(texts::kTestPrefix) + ' ' + note;
  host_.doAddEvent(note);
  if (pass.failed && settings_.separateBadDisc) {
    --discNumber_;
    pass.row[Cell::DiscNumber] = QStringLiteral("*");
  } else {
    pass.row[Cell::DiscNumber] = QString::number(discNumber_);
  }
  pass.row[Cell::OutputTime] = outputTimeNow();
  host_.appendResultRow(settings_.page, pass.row);
}

std::int32_t TaskRun::ejectAndClose() {
  host_.doAddEvent(GetLangText(texts::kEjectDisc));
  std::int32_t result =
      framework::LoaderCommand(settings_.loader.deviceIndex, framework::kLoaderEject, true);
  if (result == 1) {
    host_.yieldOnce();
    result = framework::LoaderCommand(settings_.loader.deviceIndex, framework::kLoaderCloseTray,
                                      false);
  }
  return result;
}

void TaskRun::sortDisc(const DiscPass& pass) {
  framework::AppState& state = host_.appState();
  const SortingDecision decision = decideSorting(
      {pass.failed, settings_.separateBadDisc, doneCount_, settings_.plannedCount, state.gCancel,
       state.gDoneCode.load(std::memory_order_acquire)});
  std::int32_t command = 1;
  switch (decision.exit) {
    case DiscExit::ToReject:
      host_.doAddEvent(GetLangText(settings_.removeDiscText, QString::number(loadNumber_)));
      command = framework::LoaderCommand(settings_.loader.deviceIndex,
                                         framework::kLoaderRemoveDisc,
                                         decision.closeTrayAfterRemove);
      break;
    case DiscExit::StaysInBurner: break;
    case DiscExit::Eject: command = ejectAndClose(); break;
  }
  if (command != 1) host_.doLedRedOn();
  if (pass.failed) ++failureCount_;
  const PassVerdict verdict =
      judgePassEnd(endCode_, {state.gCancel, command == 1, pass.failed, failureCount_,
                              settings_.failureLimit, doneCount_, settings_.plannedCount});
  endCode_ = verdict.endCode;
  stop_ = stop_ || verdict.stop;
}

WatchedRun watchOperation(TaskHost& host, bool writingDisc,
                          const std::function<std::int16_t()>& start) {
  framework::AppState& state = host.appState();
  state.gDone.store(false, std::memory_order_relaxed);
  state.gDoneCode.store(0, std::memory_order_relaxed);
  host.vars().WritingDisc = writingDisc;
  WatchedRun run;
  if (start() == 0) return run;
  run.started = true;
  host.setProgressTimerEnabled(true);
  const QDateTime begin = QDateTime::currentDateTime();
  host.waitUntil([&] { return state.gDone.load(std::memory_order_acquire); });
  run.seconds = std::abs(begin.secsTo(QDateTime::currentDateTime()));
  host.setProgressTimerEnabled(false);
  return run;
}

void TaskRun::finish() {
  const QString endText = endTextOf(endCode_);
  host_.doAddEvent(endText);
  if (endCode_ == kTaskTankEmpty) {
    host_.doAddEvent(GetLangText(texts::kEventErrorColon) + ' ' + endText);
    host_.prompt().showMessage(endText, GetLangText(texts::kErrorTitle),
                               framework::MessageButtons::Ok, framework::MessageIcon::Critical);
  } else {
    const auto line = [&](const framework::LangRef& text, ResultTotal total) {
      const int count = totals_[static_cast<std::size_t>(total)];
      if (count > 0) host_.doAddEvent(GetLangText(text, QString::number(count)));
    };
    line(settings_.goodTotalLine, ResultTotal::Good);
    line(texts::kDiscsFailed, ResultTotal::Failed);
    line(texts::kDiscsTypeError, ResultTotal::TypeError);
  }
  if (endCode_ != kTaskStoppedByUser && endCode_ != kTaskTankEmpty && loadNumber_ > 0)
    host_.appState().gPlayChime = host_.pageOptions(settings_.page).playChime;
}

}  // namespace burning
