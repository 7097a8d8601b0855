#pragma once
// Turns the layout recipe into libisofs nodes, on a fresh image or on the tree of an imported
// session (where a new item replaces an old one of the same name, and folders merge).
#include <cstdint>
#include <memory>

#include "disclib/burn_libraries.h"
#include "disclib/layout.h"
#include "disclib/source_problems.h"

namespace disclib::detail {

struct ComposeOutcome {
  bool ok = false;
  std::int32_t errorNumber = 0;   // when not ok
};

/// Adds every item of `layout` to `image`. Local files get streams that report read failures
/// into `problems`. Folders that went missing since they were put in the layout are recorded
/// there too and left out. Blocks while source folders are listed.
ComposeOutcome composeLayout(IsoImage* image, const Layout& layout,
                             const std::shared_ptr<SourceProblems>& problems);

/// Tries every local source file of the image once. Unreadable ones are recorded in `problems`
/// and, when `removeUnreadable`, taken out of the image. True when all were readable.
bool checkSourceFiles(IsoImage* image, SourceProblems& problems, bool removeUnreadable);

/// Image options for our discs and image files: ISO level 3, Rock Ridge, Joliet (long names)
/// when asked. Null when out of memory.
IsoWriteOptsPtr newImageWriteOptions(const WriteOptions& options);

}  // namespace disclib::detail
