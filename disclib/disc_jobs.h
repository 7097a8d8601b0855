#pragma once
// The work of the long operations, run on the worker thread. Each returns kErrorNone or the
// error number of its failure, and holds the drive only while it runs.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "disclib/burn_libraries.h"
#include "disclib/drive_access.h"
#include "disclib/layout.h"
#include "disclib/operation_runner.h"
#include "disclib/source_problems.h"

namespace disclib::detail {

/// An image composed from the layout when it was prepared, with the problem list its file
/// streams report into.
struct ComposedImage {
  std::shared_ptr<IsoImage> image;
  std::shared_ptr<SourceProblems> problems;
};

/// Everything a write needs of the layout, taken when the operation starts. `composed`, when
/// set, is the layout's image as the preparation listed it; the write uses it instead of
/// listing the sources again (the files in it are still checked before they are written).
struct LayoutSnapshot {
  Layout layout;
  WriteOptions options;
  ComposedImage composed;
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
/// An erase that has begun runs to its end; an abort asked for before that stops it.
std::int32_t eraseDiscJob(const DriveAddress& drive, bool quick, OperationControl& control);

/// Composes the layout on a new image (sources are listed anew, so that what changed since the
/// layout was made is seen). Null with `error` set on failure.
std::shared_ptr<IsoImage> composeFreshImage(const Layout& layout,
                                            const std::shared_ptr<SourceProblems>& problems,
                                            std::int32_t& error);

}  // namespace disclib::detail
