#pragma once
// Turns the layout recipe into libisofs nodes, on a fresh image or on the tree of an imported
// session (where a new item replaces an old one of the same name, and folders merge).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "disclib/burn_libraries.h"
#include "disclib/layout.h"
#include "disclib/source_problems.h"

namespace disclib::detail {

/// A source folder as it was when it was listed: its entries change its times.
struct FolderStamp {
  std::string path;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FolderStamp&) const = default;
};

struct ComposeOutcome {
  bool ok = false;
  std::int32_t errorNumber = 0;   // when not ok
  std::vector<FolderStamp> folders;  // every source folder listed
  std::size_t files = 0;             // local files put in
};

/// Adds every item of `layout` to `image`. Local files get streams that report read failures
/// into `problems`. Folders that went missing since they were put in the layout are recorded
/// there too and left out. Blocks while source folders are listed.
ComposeOutcome composeLayout(IsoImage* image, const Layout& layout,
                             const std::shared_ptr<SourceProblems>& problems);

/// Whether every folder still has the times it had when it was listed (false when one went).
bool foldersUnchanged(const std::vector<FolderStamp>& folders);

struct SourceCheck {
  bool allReadable = true;
  bool changed = false;  // a readable file is no longer the version the image was composed from
};

/// Tries every local source file of the image once. Unreadable ones are recorded in `problems`
/// and, when `removeUnreadable`, taken out of the image.
SourceCheck checkSourceFiles(IsoImage* image, SourceProblems& problems, bool removeUnreadable);

/// Image options for our discs and image files: ISO level 3, Rock Ridge, Joliet (long names)
/// when asked. Null when out of memory.
IsoWriteOptsPtr newImageWriteOptions(const WriteOptions& options);

}  // namespace disclib::detail
