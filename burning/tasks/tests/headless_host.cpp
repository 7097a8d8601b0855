/*
 * Acts as the engines' host without a window: events, result rows and lamp changes go into lists
 * that a test reads after the run. The progress and settle timers are the main window's own, so
 * they work in real time and need the event loop to turn, which yieldOnce and waitUntil see to.
 * The hooks onEvent, onRow and onSettleWait let a test step in while a task is running.
 */
#include "headless_host.h"

#include <QCoreApplication>

#include "burning/mainwindow/common/option_settings.h"
#include "framework/wait.h"
#include "platform/program_folder.h"

namespace burning::testing {

// The callbacks hold this object's address, so the host must stay where it was built. The
// constructor already asks for appState(), so a test has to bind its state before it creates a
// host.
HeadlessHost::HeadlessHost() {
  mainwindow::ProgressDisplay display{
      [this](const QString& line) { doAddEvent(line); },
      [this](int percent) { progressFill = percent; },
      [this](const QString& caption) { progressCaption = caption; }};
  progressTimer_ = std::make_unique<mainwindow::ProgressTimer>(
      appState(), operation_, std::move(display), QStringLiteral("Device_Status_Message"));
  // The settle timer reports back only through WaitElapsed.
  settleTimer_ = std::make_unique<mainwindow::SettleTimer>(mainwindow::SettleTimer::kBurningDelayMs,
                                                           [this] { vars_.WaitElapsed = true; });
}

HeadlessHost::~HeadlessHost() = default;

framework::AppState& HeadlessHost::appState() { return framework::G(); }

// Blank lines are dropped, other lines are kept untrimmed. The event loop turns after each
// recorded line, so timers can fire even while an engine does nothing but report.
void HeadlessHost::doAddEvent(const QString& text) {
  if (text.trimmed().isEmpty()) return;
  events << text;
  if (onEvent) onEvent(text);
  yieldOnce();
}

// Both lists grow together, so rowPages[i] is the page of rows[i].
void HeadlessHost::appendResultRow(std::int16_t page, const TaskResultRow& row) {
  rows.push_back(row);
  rowPages.push_back(page);
  if (onRow) onRow(row);
}

TaskPageOptions HeadlessHost::pageOptions(std::int16_t) { return options; }

void HeadlessHost::doMakeTempFolder() {
  // A reference, so the folder that is found or made goes straight into the shared state.
  QString& folder = appState().gTempFolder;
  folder = mainwindow::EnsureTempFolder(
      folder, QString::fromStdString(platform::programFolder().string()));
}

void HeadlessHost::doLedGreenFlash() { lamps << QStringLiteral("green flash"); }
void HeadlessHost::doLedGreenOn() { lamps << QStringLiteral("green"); }
void HeadlessHost::doLedRedOn() { lamps << QStringLiteral("red"); }

// The two flags are handed over at the start, so an engine has to set them before it enables the
// timer.
void HeadlessHost::setProgressTimerEnabled(bool enabled) {
  if (enabled) progressTimer_->start({vars_.WritingDisc, vars_.WillFinalize});
  else progressTimer_->stop();
}

void HeadlessHost::setSettleTimerEnabled(bool enabled) {
  if (!enabled) {
    settleTimer_->stop();
    return;
  }
  settleTimer_->start();
  // Called once the timer is running and not when it is stopped, so a test can act in the middle
  // of the wait.
  if (onSettleWait) onSettleWait();
}

void HeadlessHost::yieldOnce() { QCoreApplication::processEvents(); }

void HeadlessHost::waitUntil(const std::function<bool()>& condition) {
  framework::WaitUntil(condition);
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
