#pragma once
// The work of the long operations, run on the worker thread. Each returns kErrorNone or the
// error number of its failure, and holds the drive only while it runs.
#include <cstdint>
#include <filesystem>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "disclib/burn_libraries.h"
#include "disclib/drive_access.h"
#include "disclib/image_composer.h"
#include "disclib/layout.h"
#include "disclib/operation_runner.h"
#include "disclib/source_problems.h"

namespace disclib::detail {

/// An image composed from a layout, with what a later write needs to trust it. The calls'
/// thread makes it; a write on the worker thread uses it (one write at a time) and marks it
/// spoiled when the image no longer matches its sources.
struct PreparedImage {
  std::vector<LayoutItem> recipe;
  std::shared_ptr<IsoImage> image;
  std::shared_ptr<SourceProblems> problems;     // where the image's file streams report
  std::vector<SourceProblem> composeProblems;   // sources missing when it was composed
  std::vector<FolderStamp> folders;             // every source folder listed
  std::size_t files = 0;
  std::array<std::int64_t, 2> bytes{-1, -1};    // image size without / with Joliet; -1 unknown
  std::atomic<bool> spoiled{false};             // a write found a source changed or unreadable
};

/// Everything a write needs of the layout, taken when the operation starts. `prepared`, when
/// set, is the layout's image as a preparation listed it; the write uses it instead of listing
/// the sources again. Its files are still probed, once each, before they are written: an
/// unreadable one is recorded as always, and a changed one makes the write compose afresh.
struct LayoutSnapshot {
  Layout layout;
  WriteOptions options;
  std::shared_ptr<PreparedImage> prepared;
};

struct SpeedRequest {
  int readKBs = 0;   // 0: maximum
  int writeKBs = 0;
};

std::int32_t burnLayoutJob(const DriveAddress& drive, const SpeedRequest& speeds,
                           const LayoutSnapshot& snapshot,
                           const std::shared_ptr<SourceProblems>& problems,
                           OperationControl& control);
std::int32_t buildImageFileJob(const LayoutSnapshot& snapshot, const std::filesystem::path& target,
                               const std::shared_ptr<SourceProblems>& problems,
                               OperationControl& control);
std::int32_t burnImageFileJob(const DriveAddress& drive, const SpeedRequest& speeds,
                              const WriteOptions& options, const std::filesystem::path& image,
                              OperationControl& control);
/// An erase that has begun runs to its end; an abort asked for before that stops it. A simulated
/// drive declared to hang in its erase (platform/erase_faults.h) holds it before it begins, deaf
/// to the abort, for as long as the declaration is there; then it erases only the disc it was
/// given: kErrorNotReady when that disc has left the tray meanwhile.
std::int32_t eraseDiscJob(const DriveAddress& drive, bool quick, OperationControl& control);

/// Composes the layout on a new image (sources are listed anew, so that what changed since the
/// layout was made is seen); its streams report into `problems`. Null with `error` set on
/// failure.
std::shared_ptr<PreparedImage> composeFreshImage(const Layout& layout,
                                                 std::shared_ptr<SourceProblems> problems,
                                                 std::int32_t& error);

}  // namespace disclib::detail
