/*
 * Turns a page's options into a TaskRun for the loader selected at the time of the call, after
 * recording the page and readying that loader's burner.
 */
#include "burning/tasks/pressmate_tasks.h"

namespace burning {

TaskRun startTask(PressmateHost& host, const TaskDesign& design, const TaskPageOptions& options,
                  int plannedCount, TaskWrites writes) {
  // A task that writes nothing gets no test write and a failure limit of 0, regardless of the
  // page's values.
  const bool writing = writes == TaskWrites::Discs;
  host.vars().TaskPage = design.page;
  const SelectedLoader loader = host.selectedLoader();
  framework::tasks::readyBurnerForTask(loader);
  return TaskRun(host, design,
                 {.loader = loader,
                  .separateBadDisc = options.separateBadDisc,
                  .testWrite = writing && options.testWrite,
                  .plannedCount = plannedCount,
                  .failureLimit = writing ? options.failureLimit : 0,
                  .playChime = options.playChime});
}

}  // namespace burning
