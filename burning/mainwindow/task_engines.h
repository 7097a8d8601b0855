#pragma once
// The task engines as the run button calls them: one call runs a page's whole task on the
// window that hosts it and returns when the task has ended. The program uses the burning
// tasks' engines; tests give engines of their own. Thread: UI; the call pumps events.
#include "burning/tasks/task_host.h"

namespace mainwindow {

class TaskEngines {
 public:
  virtual ~TaskEngines() = default;
  /// Runs the task of `page` (the Burn Data page builds ISO files when `buildIso`). A page
  /// without an engine returns at once.
  virtual void runTask(burning::PressmateHost& host, int page, bool buildIso) = 0;
};

/// The burning application's engines, one per task page.
class PressmateEngines final : public TaskEngines {
 public:
  void runTask(burning::PressmateHost& host, int page, bool buildIso) override;
};

}  // namespace mainwindow
