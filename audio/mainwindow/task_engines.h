#pragma once
// The task engines as the run buttons call them: one call runs a page's whole task on the
// window that hosts it and returns when the task has ended. Tests give engines of their own.
// Thread: UI; the call pumps events.
#include "audio/tasks/task_host.h"

namespace tunemate {

class TaskEngines {
 public:
  virtual ~TaskEngines() = default;
  /// Runs the task of `page` (audio::TaskPageNumber).
  virtual void runTask(audio::TunemateHost& host, int page) = 0;
};

/// The application's engines on the real audio components.
class TunemateTaskEngines final : public TaskEngines {
 public:
  void runTask(audio::TunemateHost& host, int page) override;
};

}  // namespace tunemate
