#pragma once
// The Erase CD-RW task: CD-RWs fed by the loader one after another, each erased quickly or
// fully as the page says (read at every disc), empty ones passed over on request, others
// recorded as type errors and put aside when bad discs are separated. Every loaded disc gives
// one result row. Ends after the number of discs (0, "Auto detect": until the tank is empty),
// on Stop (an erase once started runs to its end), or on a loader error.
//
// Before each disc the chosen loader's burner is selected and the done code of the disc
// before is cleared, so each disc is checked and erased where it lies and sorted on its own
// result. An erase that reports no end within `limits` fails its disc and ends the task as a
// device error: the burner is still busy with it.
//
// Thread: UI; returns when the task has ended; pumps events throughout and blocks on every
// loader command.
#include <chrono>
#include <cstdint>
#include <functional>

#include "audio/tasks/task_host.h"

namespace audio {

/// How long an erase may take before its disc counts as failed.
struct EraseLimits {
  std::chrono::milliseconds quick = std::chrono::minutes(10);
  std::chrono::milliseconds full = std::chrono::minutes(45);
};

/// Starts the erase of the disc in the selected burner, quick or full: 0 when refused, else
/// the erase runs and reports its end as framework::tasks::doStartErase does.
using EraseStarter = std::function<std::int16_t(bool quick)>;

/// `startErase` none: the disc library's erase.
void doEraseCDRW(TunemateHost& host, const EraseLimits& limits = {},
                 const EraseStarter& startErase = {});

}  // namespace audio
