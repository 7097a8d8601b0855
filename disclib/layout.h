#pragma once
// The disc layout as the programs describe it, call by call: folders to create, source folders
// and files to put in, a source disc to copy, and the write options. It is a recipe: the disc
// image is composed from it when it is prepared (or taken from an earlier preparation of the
// same recipe whose source folders are unchanged), and the write that follows uses that image
// unless the recipe changed in between; the write checks every source file again, so that a
// source that went away or changed in between is noticed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "disclib/disc_tree.h"

namespace disclib::detail {

/// A folder inside the layout as its names from the root; empty for the root.
using LayoutPath = std::vector<std::string>;

/// "\" is the root; "\a\b", "\a\b\", "a/b" name folder a\b. Empty when a name in it is bad.
std::optional<LayoutPath> parseLayoutPath(std::string_view text);
/// A name that can stand in a folder: not empty, not "." or "..", no "/", no control
/// character, at most 255 bytes. A "\" is an ordinary character of a local name, so a name
/// given on its own may hold one (a layout path cannot name it: it splits there).
bool isValidEntryName(std::string_view name);

struct WriteOptions {
  bool joliet = true;
  bool burnProof = true;
  bool performOpc = true;
  bool udfBridge = false;      // kept for the callers; nothing can write UDF here
  bool finalize = false;
  bool testWrite = false;
  bool skipFileOnError = false;
  bool fileErrorSkip = false;
  bool importSession = false;
  std::string volumeId;
  std::string volumeSetId;

  bool skipsUnreadableFiles() const { return skipFileOnError && fileErrorSkip; }
};

struct LayoutItem {
  enum class Kind { Folder, FolderContents, DiscContents, File };
  Kind kind = Kind::Folder;
  LayoutPath destination;              // the folder the item goes into
  std::string name;                    // Folder, File: the new entry's name
  std::filesystem::path source;        // FolderContents, File; Folder: whose looks it takes
  std::vector<std::string> masks;      // FolderContents: file name patterns
  bool recurse = false;                // FolderContents
  std::shared_ptr<const DiscTree> disc;  // DiscContents: the source disc's tree
  std::int64_t offset = 0;             // File: first byte taken
  std::optional<std::int64_t> length;  // File: bytes taken; whole rest when empty

  bool operator==(const LayoutItem&) const = default;
};

class Layout {
 public:
  void clear();
  const std::vector<LayoutItem>& items() const { return items_; }
  /// Changes with every change of the items, so that an image composed from them can tell
  /// whether it still matches.
  std::uint64_t revision() const { return revision_; }

  // Each returns false (and changes nothing) for input the layout cannot take.
  /// A folder with a `source` takes that local folder's permissions, owner and times.
  bool createFolder(const LayoutPath& parent, std::string_view name,
                    const std::filesystem::path& source = {});
  bool addFolderContents(const LayoutPath& destination, const std::filesystem::path& source,
                         std::string_view masks, bool recurse);
  bool addDiscContents(const LayoutPath& destination, std::shared_ptr<const DiscTree> disc);
  bool addFile(const LayoutPath& destination, const std::filesystem::path& source,
               std::string_view name, std::int64_t offset, std::optional<std::int64_t> length);

  /// Whether a folder is known to exist: the root, a created one, or any folder once the
  /// previous session is imported (its folders are only known when it is read).
  bool folderKnown(const LayoutPath& folder, bool importing) const;

 private:
  void append(LayoutItem item);

  std::vector<LayoutItem> items_;
  std::set<LayoutPath> folders_;
  std::uint64_t revision_ = 0;
};

/// "*.*" and "*" take every name; several masks may be separated by ';'. Matching ignores
/// letter case, as it does on the programs' home system.
std::vector<std::string> splitMasks(std::string_view masks);
bool nameMatchesMasks(const std::string& name, const std::vector<std::string>& masks);

}  // namespace disclib::detail
