#pragma once
// A task host without a window: it records event lines, result rows, progress and lamp calls
// (the lamps are the window's business; recording them spares each test the port openings),
// answers message boxes from a script, and runs the real progress and settle timers on the
// test's event loop. Tests may act at chosen moments through hooks. An application's test host
// adds its page data by deriving from it and from the application's host interface.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "framework/prompt.h"
#include "framework/tasks/task_host.h"
#include "framework/tasks/task_timers.h"

namespace framework::tasks::testing {

class RecordingHost : public virtual TaskHost {
 public:
  RecordingHost();
  ~RecordingHost() override;

  AppState& appState() override;
  TaskWindowVariables& vars() override { return vars_; }
  Prompt& prompt() override { return prompt_; }
  void doAddEvent(const QString& text) override;
  void appendResultRow(std::int16_t page, const TaskResultRow& row) override;
  void setProgressFill(int percent) override { progressFill = percent; }
  void setProgressCaption(const QString& caption) override { progressCaption = caption; }
  SelectedLoader selectedLoader() override { return loader; }
  void doMakeTempFolder() override;
  void doLedGreenFlash() override;
  void doLedGreenOn() override;
  void doLedRedOn() override;
  void setProgressTimerEnabled(bool enabled) override;
  void setSettleTimerEnabled(bool enabled) override;
  void yieldOnce() override;
  void waitUntil(const std::function<bool()>& condition) override;

  // What the test sets up.
  SelectedLoader loader;
  ScriptedPrompt prompt_;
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
  /// Aborts the progress timer asked of the disc library.
  int abortsRequested() const { return operation_.aborts; }
  QStringList lamps;  // "green flash", "green", "red" in call order

  /// Rows as "disc#|result|disc type|volume id|note" for compact comparisons.
  QStringList rowSummaries() const;
  /// Whether an event line equals `text`.
  bool hasEvent(const QString& text) const { return events.contains(text); }

 private:
  /// The disc library's running operation, counting the aborts asked of it.
  struct CountedOperation final : OperationProgress {
    std::int32_t blocksWritten() override { return library.blocksWritten(); }
    std::int32_t imageSize() override { return library.imageSize(); }
    void abort() override {
      ++aborts;
      library.abort();
    }
    DiscLibraryProgress library;
    int aborts = 0;
  };

  TaskWindowVariables vars_;
  CountedOperation operation_;
  std::unique_ptr<ProgressTimer> progressTimer_;
  std::unique_ptr<SettleTimer> settleTimer_;
};

}  // namespace framework::tasks::testing
