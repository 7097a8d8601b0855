#pragma once
// The burning engines' host without a window: the task layer's recording host with the data
// of the burning task pages, which the test sets up.
#include "burning/tasks/task_host.h"
#include "framework/tasks/testing/recording_host.h"

namespace burning::testing {

class HeadlessHost final : public framework::tasks::testing::RecordingHost, public PressmateHost {
 public:
  TaskPageOptions pageOptions(std::int16_t) override { return options; }
  const DataDiscList& dataDiscs() override { return discs; }
  const GrabTargetList& grabTargets() override { return targets; }
  const BurnImageList& burnImages() override { return images; }

  TaskPageOptions options;
  DataDiscList discs;
  GrabTargetList targets;
  BurnImageList images;
};

}  // namespace burning::testing
