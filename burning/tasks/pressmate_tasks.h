#pragma once
// How the burning application's engines stand on the shared task layer: the layer's vocabulary
// in the burning namespace, and the start of a task from the options of its page.
// Thread: UI.
#include "burning/tasks/task_host.h"
#include "framework/tasks/task_run.h"

namespace burning {

using framework::tasks::DiscExit;
using framework::tasks::DiscPass;
using framework::tasks::PassPlan;
using framework::tasks::PlanCount;
using framework::tasks::ResultTotal;
using framework::tasks::RunPasses;
using framework::tasks::SelectedLoader;
using framework::tasks::SortingDecision;
using framework::tasks::TaskDesign;
using framework::tasks::TaskEndCode;
using framework::tasks::TaskResultRow;
using framework::tasks::TaskRun;
using framework::tasks::TaskWindowVariables;
using framework::tasks::WatchedRun;
using framework::tasks::decideSorting;
using framework::tasks::discTypeText;
using framework::tasks::newPass;
using framework::tasks::kTaskComplete;
using framework::tasks::kTaskCopyError;
using framework::tasks::kTaskDeviceError;
using framework::tasks::kTaskFailureLimit;
using framework::tasks::kTaskNoTargetDisc;
using framework::tasks::kTaskReadError;
using framework::tasks::kTaskStoppedByUser;
using framework::tasks::kTaskTankEmpty;

/// Whether a task writes discs, so that its page's test-write box and failure limit apply.
enum class TaskWrites { Discs, Nothing };

/// Starts a loader task of `design` on its page: the running page for the timers, the burner of
/// the chosen loader readied, and the run with the page's choices and `plannedCount` (what the
/// plan counts: good discs or loads).
TaskRun startTask(PressmateHost& host, const TaskDesign& design, const TaskPageOptions& options,
                  int plannedCount, TaskWrites writes);

}  // namespace burning
