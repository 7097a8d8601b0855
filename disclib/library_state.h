#pragma once
// The process-wide state behind the do_* calls (drive list, selected drive, layout, options,
// the one long operation, the last error) and the checks the calls share. Thread: the calls'
// (UI) thread, except lastError, which the worker sets too.
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "disclib/disc_jobs.h"
#include "disclib/drive_access.h"
#include "disclib/kept_images.h"
#include "disclib/layout.h"
#include "disclib/medium_facts.h"
#include "disclib/operation_runner.h"
#include "platform/device_facts.h"

namespace disclib::detail {

/// One per process (see state()).
struct LibraryState {
  std::vector<platform::OpticalDrive> drives;
  std::optional<DriveAddress> selected;
  SpeedRequest speeds;
  Layout layout;
  WriteOptions options;
  bool prepared = false;
  /// The image do_Prepare composed or found kept, while the layout is still at
  /// `preparedRevision`; the next write takes it.
  std::shared_ptr<PreparedImage> preparedImage;
  std::uint64_t preparedRevision = 0;
  KeptImages keptImages;
  std::atomic<std::int32_t> lastError{kErrorNone};
  OperationRunner runner{[this](std::int32_t error) { lastError.store(error); }};
};

LibraryState& state();

/// Records `error` as the last error and returns 0, the refusal of a call.
std::int32_t fail(std::int32_t error);
/// The selected drive, unless a long operation holds the library (then null, kErrorBusy) or
/// none is selected (null, kErrorNoDevice).
const DriveAddress* idleDrive();
/// The medium of the selected drive; empty (with the error recorded) when there is none.
std::optional<MediumFacts> selectedMedium();
/// A block count as the calls return it.
std::int32_t clampBlocks(std::int64_t blocks);

}  // namespace disclib::detail
