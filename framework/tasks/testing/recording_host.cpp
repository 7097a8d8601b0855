/*
 * Keeps what a task writes in plain lists while real timers drive it. Engines set the task
 * variables and enable a timer; its ticks come back through the same event, fill and caption
 * members that the engines use, so both kinds of output land in one order of events.
 */
#include "framework/tasks/testing/recording_host.h"

#include <QCoreApplication>

#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/wait.h"
#include "platform/program_folder.h"

namespace framework::tasks::testing {

RecordingHost::RecordingHost() {
  ProgressDisplay display{[this](const QString& line) { doAddEvent(line); },
                          [this](int percent) { progressFill = percent; },
                          [this](const QString& caption) { progressCaption = caption; }};
  // The timer keeps a reference to operation_, which is declared before it and therefore destroyed
  // after it.
  progressTimer_ = std::make_unique<ProgressTimer>(appState(), operation_, std::move(display),
                                                   QStringLiteral("Device_Status_Message"));
  settleTimer_ = std::make_unique<SettleTimer>(SettleTimer::kBurningDelayMs,
                                               [this] { vars_.WaitElapsed = true; });
}

RecordingHost::~RecordingHost() = default;

AppState& RecordingHost::appState() { return G(); }

void RecordingHost::doAddEvent(const QString& text) {
  // A blank line is dropped entirely: no hook runs and no events are pumped.
  if (text.trimmed().isEmpty()) return;
  events << text;
  if (onEvent) onEvent(text);
  // A due timer can tick here, so further lines may be recorded before this call returns.
  yieldOnce();
}

void RecordingHost::appendResultRow(std::int16_t page, const TaskResultRow& row) {
  // Both lists grow together, so rowPages[i] is the page of rows[i].
  rows.push_back(row);
  rowPages.push_back(page);
  if (onRow) onRow(row);
}

void RecordingHost::doMakeTempFolder() {
  // A reference, so the folder returned below replaces the one in the application state.
  QString& folder = appState().gTempFolder;
  folder = EnsureTempFolder(folder, QString::fromStdString(platform::programFolder().string()));
}

void RecordingHost::doLedGreenFlash() { lamps << QStringLiteral("green flash"); }
void RecordingHost::doLedGreenOn() { lamps << QStringLiteral("green"); }
void RecordingHost::doLedRedOn() { lamps << QStringLiteral("red"); }

void RecordingHost::setProgressTimerEnabled(bool enabled) {
  // The two flags are copied at this moment; changing them later does not reach the running timer.
  if (enabled) progressTimer_->start({vars_.WritingDisc, vars_.WillFinalize});
  else progressTimer_->stop();
}

void RecordingHost::setSettleTimerEnabled(bool enabled) {
  if (!enabled) {
    settleTimer_->stop();
    return;
  }
  settleTimer_->start();
  // Runs after the start, so a hook that disables the timer does cancel the wait.
  if (onSettleWait) onSettleWait();
}

void RecordingHost::yieldOnce() { QCoreApplication::processEvents(); }

void RecordingHost::waitUntil(const std::function<bool()>& condition) { WaitUntil(condition); }

QStringList RecordingHost::rowSummaries() const {
  QStringList summaries;
  // An empty cell keeps its separator: disc 1, Error, Unknown, no volume id and note X gives
  // "1|Error|Unknown||X".
  for (const TaskResultRow& row : rows)
    summaries << QStringList{row[TaskResultRow::DiscNumber], row[TaskResultRow::TaskResult],
                             row[TaskResultRow::DiscType], row[TaskResultRow::VolumeId],
                             row[TaskResultRow::Note]}
                     .join('|');
  return summaries;
}

}  // namespace framework::tasks::testing
