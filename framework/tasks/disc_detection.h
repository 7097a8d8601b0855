#pragma once
// Bringing the next disc into the burner and telling what it is.
#include <cstdint>

#include "framework/tasks/task_host.h"
#include "framework/tasks/task_texts.h"

namespace framework::tasks {

enum DetectStatus : std::int32_t {
  kDiscReady = 0,         // also when Stop was pressed during the settle wait: test gCancel
  kNoDiscLoaded = 1,      // the burner is not ready after the change (tank empty)
  kDiscTypeUnknown = 2,   // medium code 0
  kLoaderCommandError = 3,
};

/// Has loader `deviceIndex` change the disc (a change that failed because the input tank is
/// empty, the loader still answering, counts as a change after which no disc is ready), waits
/// until the burner reports ready, lets the disc settle (the host's settle timer), reads its
/// medium code into vars().DiscTypeCode and writes each step as an event line in the words of
/// `texts`. DiscTypeCode is only written past the settle wait.
/// Thread: UI. Blocks for the loader command; pumps events while it waits.
DetectStatus doDetectDisc(TaskHost& host, const DetectTexts& texts, std::int32_t deviceIndex);

}  // namespace framework::tasks
