#pragma once
// A task host without a window: it records event lines, result rows, progress and lamp calls
// (the lamps are the window's business; recording them spares each test the port openings),
// answers message boxes from a script, and runs the progress and settle timers on the test's
// event loop the way the main window runs them. Tests may act at chosen moments through hooks.
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

#include "burning/tasks/task_host.h"
#include "framework/prompt.h"

namespace burning::testing {

class HeadlessHost final : public TaskHost {
 public:
  HeadlessHost();

  framework::AppState& appState() override;
  TaskWindowVariables& vars() override { return vars_; }
  framework::Prompt& prompt() override { return prompt_; }
  void doAddEvent(const QString& text) override;
  void appendResultRow(std::int16_t page, const TaskResultRow& row) override;
  void setProgressFill(int percent) override { progressFill = percent; }
  void setProgressCaption(const QString& caption) override { progressCaption = caption; }
  SelectedLoader selectedLoader() override { return loader; }
  TaskPageOptions pageOptions(std::int16_t page) override;
  const DataDiscList& dataDiscs() override { return discs; }
  void doLedGreenFlash() override;
  void doLedGreenOn() override;
  void doLedRedOn() override;
  void setProgressTimerEnabled(bool enabled) override;
  void setSettleTimerEnabled(bool enabled) override;
  void yieldOnce() override;
  void waitUntil(const std::function<bool()>& condition) override;

  // What the test sets up.
  SelectedLoader loader;
  TaskPageOptions options;
  DataDiscList discs;
  framework::ScriptedPrompt prompt_;
  /// Called with every event line after it was recorded.
  std::function<void(const QString&)> onEvent;
  /// Called with every result row after it was recorded.
  std::function<void(const TaskResultRow&)> onRow;
  /// Called when the settle timer is started.
  std::function<void()> onSettleWait;

  // What the engines left.
  QStringList events;
  std::vector<TaskResultRow> rows;
  std::vector<std::int16_t> rowPages;
  int progressFill = 0;
  QString progressCaption;
  int abortsRequested = 0;
  QStringList lamps;  // "green flash", "green", "red" in call order

  /// Rows as "disc#|result|disc type|volume id|note" for compact comparisons.
  QStringList rowSummaries() const;
  /// Whether an event line equals `text`.
  bool hasEvent(const QString& text) const { return events.contains(text); }

 private:
  void progressTick();

  TaskWindowVariables vars_;
  QTimer progressTimer_;
  QTimer settleTimer_;
  int progressStage_ = 0;
  std::int32_t imageBlocks_ = 0;
};

}  // namespace burning::testing
