/*
 * Checks what callers want on the disc and records it as an ordered list of items, without listing
 * folder contents or opening files. Paths arrive as text and are split into checked names. Each
 * add method validates first and then hands a filled item to append(), which also raises the
 * revision, so a refused call leaves both list and revision alone.
 */
#include "disclib/layout.h"

#include <fnmatch.h>

#include <algorithm>

namespace disclib::detail {

namespace fs = std::filesystem;

bool isValidEntryName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there
    // and be refused as control characters.
    return c == '/' || static_cast<unsigned char>(c) < 0x20;
  });
}

std::optional<LayoutPath> parseLayoutPath(std::string_view text) {
  LayoutPath path;
  std::string part;
  auto flush = [&]() -> bool {
    // Empty parts are skipped, so leading, doubled and trailing separators vanish: "\a\\b\" gives
    // a, b.
    if (part.empty()) return true;
    if (!isValidEntryName(part)) return false;
    path.push_back(std::move(part));
    part.clear();
    return true;
  };
  for (char c : text) {
    if (c == '\\' || c == '/') {
      if (!flush()) return std::nullopt;
    } else {
      part.push_back(c);
    }
  }
  if (!flush()) return std::nullopt;
  return path;
}

std::vector<std::string> splitMasks(std::string_view masks) {
  std::vector<std::string> result;
  std::string current;
  auto flush = [&] {
    const auto first = current.find_first_not_of(' ');
    const auto last = current.find_last_not_of(' ');
    // A mask of blanks only is dropped: " *.jpg ; ;*.png" gives "*.jpg" and "*.png".
    if (first != std::string::npos) result.push_back(current.substr(first, last - first + 1));
    current.clear();
  };
  for (char c : masks) {
    if (c == ';') flush();
    else current.push_back(c);
  }
  flush();
  return result;
}

bool nameMatchesMasks(const std::string& name, const std::vector<std::string>& masks) {
  if (masks.empty()) return true;
  return std::any_of(masks.begin(), masks.end(), [&](const std::string& mask) {
    // fnmatch would demand a dot for "*.*" and so miss a name like README.
    if (mask == "*" || mask == "*.*") return true;
    return ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
  });
}

void Layout::clear() {
  items_.clear();
  folders_.clear();
  // The count goes on rather than back to 0, so a revision noted before clearing cannot match a
  // later layout.
  ++revision_;
}

void Layout::append(LayoutItem item) {
  items_.push_back(std::move(item));
  ++revision_;
}

bool Layout::folderKnown(const LayoutPath& folder, bool importing) const {
  return folder.empty() || importing || folders_.count(folder) > 0;
}

bool Layout::createFolder(const LayoutPath& parent, std::string_view name,
                          const fs::path& source) {
  if (!isValidEntryName(name)) return false;
  LayoutPath folder = parent;
  folder.emplace_back(name);
  // A folder created twice succeeds without a second item, and the revision stays; the `source` of
  // the second call is ignored.
  if (folders_.count(folder) > 0) return true;
  LayoutItem item;
  item.kind = LayoutItem::Kind::Folder;
  item.destination = parent;
  item.name = std::string(name);
  item.source = source;
  append(std::move(item));
  folders_.insert(std::move(folder));
  return true;
}

bool Layout::addFolderContents(const LayoutPath& destination, const fs::path& source,
                               std::string_view masks, bool recurse) {
  std::error_code ec;
  if (!source.is_absolute() || !fs::is_directory(source, ec)) return false;
  LayoutItem item;
  item.kind = LayoutItem::Kind::FolderContents;
  item.destination = destination;
  item.source = source;
  item.masks = splitMasks(masks);
  item.recurse = recurse;
  append(std::move(item));
  return true;
}

bool Layout::addDiscContents(const LayoutPath& destination, std::shared_ptr<const DiscTree> disc) {
  if (!disc) return false;
  LayoutItem item;
  item.kind = LayoutItem::Kind::DiscContents;
  item.destination = destination;
  item.disc = std::move(disc);
  append(std::move(item));
  return true;
}

bool Layout::addFile(const LayoutPath& destination, const fs::path& source, std::string_view name,
                     std::int64_t offset, std::optional<std::int64_t> length) {
  std::error_code ec;
  if (!isValidEntryName(name) || !source.is_absolute() || !fs::is_regular_file(source, ec))
    return false;
  if (offset < 0 || (length && *length < 0)) return false;
  const auto size = static_cast<std::int64_t>(fs::file_size(source, ec));
  // An offset equal to the size is still accepted: a file of 4096 bytes takes offset 4096 and
  // refuses 4097.
  if (ec || offset > size) return false;
  LayoutItem item;
  item.kind = LayoutItem::Kind::File;
  item.destination = destination;
  item.name = std::string(name);
  item.source = source;
  item.offset = offset;
  item.length = length;
  append(std::move(item));
  return true;
}

}  // namespace disclib::detail
