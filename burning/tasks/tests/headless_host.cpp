#include "headless_host.h"

#include <QCoreApplication>

#include "disclib/disclib.h"
#include "framework/lang_text.h"
#include "framework/wait.h"

namespace burning::testing {
namespace {

const QString kDeviceSection = QStringLiteral("Device_Status_Message");
constexpr int kProgressIntervalMs = 750;
constexpr int kSettleDelayMs = 1500;

}  // namespace

HeadlessHost::HeadlessHost() {
  progressTimer_.setInterval(kProgressIntervalMs);
  QObject::connect(&progressTimer_, &QTimer::timeout, [this] { progressTick(); });
  settleTimer_.setInterval(kSettleDelayMs);
  QObject::connect(&settleTimer_, &QTimer::timeout, [this] {
    vars_.WaitElapsed = true;
    settleTimer_.stop();
  });
}

framework::AppState& HeadlessHost::appState() { return framework::G(); }

void HeadlessHost::doAddEvent(const QString& text) {
  if (text.trimmed().isEmpty()) return;
  events << text;
  if (onEvent) onEvent(text);
  yieldOnce();
}

void HeadlessHost::appendResultRow(std::int16_t page, const TaskResultRow& row) {
  rows.push_back(row);
  rowPages.push_back(page);
  if (onRow) onRow(row);
}

TaskPageOptions HeadlessHost::pageOptions(std::int16_t) { return options; }

void HeadlessHost::doLedGreenFlash() { lamps << QStringLiteral("green flash"); }
void HeadlessHost::doLedGreenOn() { lamps << QStringLiteral("green"); }
void HeadlessHost::doLedRedOn() { lamps << QStringLiteral("red"); }

void HeadlessHost::setProgressTimerEnabled(bool enabled) {
  if (enabled) progressTimer_.start();
  else progressTimer_.stop();
}

void HeadlessHost::setSettleTimerEnabled(bool enabled) {
  if (!enabled) {
    settleTimer_.stop();
    return;
  }
  settleTimer_.start();
  if (onSettleWait) onSettleWait();
}

void HeadlessHost::yieldOnce() { QCoreApplication::processEvents(); }

void HeadlessHost::waitUntil(const std::function<bool()>& condition) {
  framework::WaitUntil(condition);
}

// The progress timer's tick as the main window runs it.
void HeadlessHost::progressTick() {
  framework::AppState& state = appState();
  if (state.gDoneCode.load(std::memory_order_acquire) == -1) {
    progressTimer_.stop();
    progressStage_ = 0;
    return;
  }
  int percent = 0;
  const std::int32_t written = do_GetBlocksWritten();
  if (written == 0) {
    if (progressStage_ != 1) {
      progressStage_ = 1;
      progressFill = 0;
      imageBlocks_ = do_GetImageSize();
      if (vars_.WritingDisc) {
        const QString text = framework::GetLangText(kDeviceSection, 1, QStringLiteral("Start writing disc..."));
        doAddEvent(text);
        progressCaption = text;
      }
    }
  } else if (imageBlocks_ > 0) {
    percent = static_cast<int>(static_cast<double>(written) / imageBlocks_ * 100.0);
    progressFill = percent;
    progressCaption = QString::number(percent) + '%';
  } else {
    imageBlocks_ = do_GetImageSize();
  }
  if (percent == 100) {
    progressTimer_.stop();
    progressStage_ = 0;
    if (vars_.WritingDisc) {
      const QString text = vars_.WillFinalize
                               ? framework::GetLangText(kDeviceSection, 2, QStringLiteral("Finalize disc..."))
                               : framework::GetLangText(kDeviceSection, 3, QStringLiteral("Close session..."));
      doAddEvent(text);
      progressCaption = text;
    }
  } else if (state.gCancel) {
    progressTimer_.stop();
    progressStage_ = 0;
    const QString text = vars_.WritingDisc
                             ? framework::GetLangText(kDeviceSection, 4, QStringLiteral("Stop writing..."))
                             : framework::GetLangText(kDeviceSection, 5, QStringLiteral("Stop reading..."));
    doAddEvent(text);
    progressCaption = text;
    ++abortsRequested;
    do_AbortBurn();
  }
}

QStringList HeadlessHost::rowSummaries() const {
  QStringList summaries;
  for (const TaskResultRow& row : rows)
    summaries << QStringList{row[TaskResultRow::DiscNumber], row[TaskResultRow::TaskResult],
                             row[TaskResultRow::DiscType], row[TaskResultRow::VolumeId],
                             row[TaskResultRow::Note]}
                     .join('|');
  return summaries;
}

}  // namespace burning::testing
