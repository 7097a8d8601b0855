/*
 * Builds the tree of a libisofs image from a layout, checks later whether its sources still hold,
 * and prepares the options for writing it. Each layout item first gets its destination folder,
 * then adds a folder, a local file, a walked local folder or the tree of an existing disc. Trouble
 * with a source file or folder goes into the shared problem list and composing carries on, while a
 * libisofs failure stops it. The folder stamps gathered on the way serve to tell whether a kept
 * image is still current, and the file check covers the contents.
 */
#include "disclib/image_composer.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "disclib/disclib.h"
#include "disclib/file_range_stream.h"

namespace disclib::detail {

namespace fs = std::filesystem;

namespace {

void copyAttributes(IsoNode* node, const struct stat& st) {
  // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type
  // bits that st_mode also holds.
  iso_node_set_permissions(node, st.st_mode & 07777);
  iso_node_set_uid(node, st.st_uid);
  iso_node_set_gid(node, st.st_gid);
  iso_node_set_mtime(node, st.st_mtime);
  iso_node_set_atime(node, st.st_atime);
  iso_node_set_ctime(node, st.st_ctime);
}

void copyAttributes(IsoNode* node, IsoNode* from) {
  iso_node_set_permissions(node, iso_node_get_permissions(from));
  iso_node_set_uid(node, iso_node_get_uid(from));
  iso_node_set_gid(node, iso_node_get_gid(from));
  iso_node_set_mtime(node, iso_node_get_mtime(from));
  iso_node_set_atime(node, iso_node_get_atime(from));
  iso_node_set_ctime(node, iso_node_get_ctime(from));
}

void setNewFolderAttributes(IsoNode* node) {
  const time_t now = std::time(nullptr);
  iso_node_set_permissions(node, 0755);
  iso_node_set_mtime(node, now);
  iso_node_set_atime(node, now);
  iso_node_set_ctime(node, now);
}

std::int64_t nanoseconds(const struct timespec& t) {
  // Widened before multiplying, so that the product is computed in 64 bits: 2 s and 5 ns give
  // 2,000,000,005.
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FolderStamp stampOf(const fs::path& folder, const struct stat& st) {
  // The change time is kept beside the modification time because a program can set the latter
  // back, but not the former.
  return {folder.string(), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

// Applies layout items one after another to a single image. Its methods return false or null only
// when the image could not be extended; an unreadable source is recorded in problems_ and counts
// as handled. Items applied later win: a file replaces whatever has its name, while folders of the
// same name are merged.
class Composer {
 public:
  Composer(IsoImage* image, const std::shared_ptr<SourceProblems>& problems)
      : image_(image), problems_(problems) {}

  // Moves the stamps out, so call it once, after the last item has been applied.
  std::vector<FolderStamp> takeFolders() { return std::move(folders_); }
  std::size_t files() const { return files_; }

  bool apply(const LayoutItem& item) {
    IsoDir* destination = folderAt(item.destination);
    if (destination == nullptr) return false;
    switch (item.kind) {
      case LayoutItem::Kind::Folder:
        return addFolder(destination, item) != nullptr;
      case LayoutItem::Kind::FolderContents: {
        // Starts empty for each item, as it tracks only the folders that this one walk is inside
        // of.
        std::set<std::pair<dev_t, ino_t>> openFolders;
        return addFolderContents(destination, item.source, item, openFolders);
      }
      case LayoutItem::Kind::DiscContents:
        return addDiscFolder(destination, iso_image_get_root(item.disc->image()));
      case LayoutItem::Kind::File:
        return addFileItem(destination, item);
    }
    return false;
  }

 private:
  IsoDir* folderAt(const LayoutPath& path) {
    // An empty path yields the root itself. Missing folders on the way are made with default
    // attributes.
    IsoDir* dir = iso_image_get_root(image_);
    for (const auto& name : path) {
      dir = childFolder(dir, name);
      if (dir == nullptr) return nullptr;
    }
    return dir;
  }

  /// The folder `name` in `parent`, made when missing; an old entry of another kind goes.
  IsoDir* childFolder(IsoDir* parent, const std::string& name, const struct stat* attrs = nullptr,
                      IsoNode* attrsFrom = nullptr) {
    IsoNode* existing = nullptr;
    if (iso_dir_get_node(parent, name.c_str(), &existing) == 1) {
      // A folder that is already there is reused with its contents and keeps its own attributes;
      // attrs and attrsFrom apply only to a new one.
      if (iso_node_get_type(existing) == LIBISO_DIR) return reinterpret_cast<IsoDir*>(existing);
      iso_node_remove(existing);
    }
    IsoDir* dir = nullptr;
    if (iso_image_add_new_dir(image_, parent, name.c_str(), &dir) < 0) return nullptr;
    auto* node = reinterpret_cast<IsoNode*>(dir);
    if (attrs) copyAttributes(node, *attrs);
    else if (attrsFrom) copyAttributes(node, attrsFrom);
    else setNewFolderAttributes(node);
    return dir;
  }

  /// A created folder; one made like a source folder records that folder's looks when it can
  /// still be read.
  IsoDir* addFolder(IsoDir* destination, const LayoutItem& item) {
    struct stat st {};
    // When the source is gone or is no folder, the new folder gets default attributes and no
    // problem is recorded.
    const bool like = !item.source.empty() && ::stat(item.source.c_str(), &st) == 0 &&
                      S_ISDIR(st.st_mode);
    return childFolder(destination, item.name, like ? &st : nullptr);
  }

  /// Puts a file with `stream` (whose reference it takes) as `name` into `parent`, replacing
  /// whatever had that name.
  IsoFile* putFile(IsoDir* parent, const std::string& name, IsoStream* stream) {
    IsoNode* existing = nullptr;
    // libisofs refuses a second node of the same name in a folder, so the old one has to go first.
    if (iso_dir_get_node(parent, name.c_str(), &existing) == 1) iso_node_remove(existing);
    IsoFile* file = nullptr;
    if (iso_image_add_new_file(image_, parent, name.c_str(), stream, &file) < 0) {
      // The image takes over the reference only on success; after a failure it must be dropped
      // here or the stream would leak.
      iso_stream_unref(stream);
      return nullptr;
    }
    return file;
  }

  bool addLocalFile(IsoDir* parent, const std::string& name, const fs::path& source,
                    const struct stat& st, std::int64_t offset, std::int64_t length) {
    // The version comes from the same stat that gave the attributes, so probeFileRange can later
    // tell whether the file has changed since.
    IsoStream* stream = newFileRangeStream(source, offset, length, problems_, versionOf(st));
    if (stream == nullptr) return false;
    IsoFile* file = putFile(parent, name, stream);
    if (file == nullptr) return false;
    copyAttributes(reinterpret_cast<IsoNode*>(file), st);
    ++files_;
    return true;
  }

  bool addFileItem(IsoDir* destination, const LayoutItem& item) {
    struct stat st {};
    if (::stat(item.source.c_str(), &st) != 0) {
      problems_->add(fileErrorNumberOf(errno), item.source.string());
      return true;
    }
    if (!S_ISREG(st.st_mode)) {
      problems_->add(kFileReadFault, item.source.string());
      return true;
    }
    const std::int64_t size = st.st_size;
    // An offset equal to the size is allowed and gives an empty file; only one beyond the end is a
    // problem.
    if (item.offset > size) {
      problems_->add(kFileReadFault, item.source.string());
      return true;
    }
    const std::int64_t rest = size - item.offset;
    // The range is cut at the end of the file: with size 1000 and offset 400, a length of 800
    // becomes 600, a length of 100 stays, and no length means 600.
    const std::int64_t length = item.length ? std::min(*item.length, rest) : rest;
    return addLocalFile(destination, item.name, item.source, st, item.offset, length);
  }

  bool addFolderContents(IsoDir* destination, const fs::path& folder, const LayoutItem& item,
                         std::set<std::pair<dev_t, ino_t>>& openFolders) {
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0) {
      problems_->add(fileErrorNumberOf(errno), folder.string());
      return true;
    }
    // A link back up the tree would never end.
    if (!openFolders.insert({folderStat.st_dev, folderStat.st_ino}).second) return true;
    // Stamped from the stat taken before the listing, so an entry added during the walk makes
    // foldersUnchanged report a difference later.
    folders_.push_back(stampOf(folder, folderStat));
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
      problems_->add(fileErrorNumberOf(ec.value()), folder.string());
      openFolders.erase({folderStat.st_dev, folderStat.st_ino});
      return true;
    }
    bool ok = true;
    for (; ok && it != fs::directory_iterator(); it.increment(ec)) {
      const fs::path& path = it->path();
      const std::string name = path.filename().string();
      struct stat st {};
      // stat follows links, so a linked file or folder is added as what it points to. A dangling
      // link is recorded as a problem and skipped.
      if (::stat(path.c_str(), &st) != 0) {
        problems_->add(fileErrorNumberOf(errno), path.string());
        continue;
      }
      if (S_ISDIR(st.st_mode)) {
        // Without recursion, subfolders are left out altogether, not added as empty ones.
        if (!item.recurse) continue;
        IsoDir* sub = childFolder(destination, name, &st);
        ok = sub != nullptr && addFolderContents(sub, path, item, openFolders);
      } else if (S_ISREG(st.st_mode) && nameMatchesMasks(name, item.masks)) {
        ok = addLocalFile(destination, name, path, st, 0, st.st_size);
      }
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops quietly and
    // the error shows only here.
    if (ec) problems_->add(fileErrorNumberOf(ec.value()), folder.string());
    // Taken out again on leaving, so the set holds just the chain of folders being walked. A
    // folder reached twice by separate links is therefore added twice, and only a loop is cut.
    openFolders.erase({folderStat.st_dev, folderStat.st_ino});
    return ok;
  }

  bool addDiscFolder(IsoDir* destination, IsoDir* discFolder) {
    IsoDirIter* iter = nullptr;
    if (iso_dir_get_children(discFolder, &iter) < 0) return false;
    // The children are gathered and the iterator is freed before anything is added, so that no
    // tree is altered while an iterator is open.
    std::vector<IsoNode*> children;
    IsoNode* child = nullptr;
    while (iso_dir_iter_next(iter, &child) == 1) children.push_back(child);
    iso_dir_iter_free(iter);
    for (IsoNode* node : children) {
      const std::string name = iso_node_get_name(node);
      if (iso_node_get_type(node) == LIBISO_DIR) {
        IsoDir* sub = childFolder(destination, name, nullptr, node);
        if (sub == nullptr || !addDiscFolder(sub, reinterpret_cast<IsoDir*>(node))) return false;
      } else if (iso_node_get_type(node) == LIBISO_FILE) {
        IsoStream* stream = iso_file_get_stream(reinterpret_cast<IsoFile*>(node));
        // The stream still belongs to the disc's node as well, and putFile takes over one
        // reference, so an extra one is needed. The content itself is not read here.
        iso_stream_ref(stream);
        IsoFile* file = putFile(destination, name, stream);
        if (file == nullptr) return false;
        copyAttributes(reinterpret_cast<IsoNode*>(file), node);
      }
    }
    return true;
  }

  IsoImage* image_;
  // A reference to the caller's shared_ptr, which must therefore outlive the composer; each stream
  // made from it holds its own share.
  const std::shared_ptr<SourceProblems>& problems_;
  std::vector<FolderStamp> folders_;
  // Counts files added from local sources; those taken over from a disc are not included.
  std::size_t files_ = 0;
};

// Walks the tree and probes each file that has a stream from newFileRangeStream. Unreadable nodes
// are only collected, because removing one during the walk would upset the open iterator.
void collectUnreadable(IsoDir* dir, SourceProblems& problems, std::vector<IsoNode*>& unreadable,
                       bool& changed) {
  IsoDirIter* iter = nullptr;
  if (iso_dir_get_children(dir, &iter) < 0) return;
  IsoNode* node = nullptr;
  while (iso_dir_iter_next(iter, &node) == 1) {
    if (iso_node_get_type(node) == LIBISO_DIR) {
      collectUnreadable(reinterpret_cast<IsoDir*>(node), problems, unreadable, changed);
    } else if (iso_node_get_type(node) == LIBISO_FILE) {
      IsoStream* stream = iso_file_get_stream(reinterpret_cast<IsoFile*>(node));
      const std::string* source = fileRangeSourceOf(stream);
      // Content taken over from a disc has no local source file to probe.
      if (source == nullptr) continue;
      const FileProbe probe = probeFileRange(stream);
      if (probe.error != 0) {
        problems.add(probe.error, *source);
        unreadable.push_back(node);
      }
      changed = changed || probe.changed;
    }
  }
  iso_dir_iter_free(iter);
}

}  // namespace

ComposeOutcome composeLayout(IsoImage* image, const Layout& layout,
                             const std::shared_ptr<SourceProblems>& problems) {
  Composer composer(image, problems);
  // Stops at the first item that fails; what earlier items added stays in the image.
  for (const auto& item : layout.items())
    if (!composer.apply(item)) return {false, kErrorDevice, {}, 0};
  return {true, kErrorNone, composer.takeFolders(), composer.files()};
}

// Compares each stamp with a fresh stat; a folder that is gone counts as changed, and an empty
// list as unchanged. Rewriting a file in place does not touch its folder's times, so
// checkSourceFiles has to find that.
bool foldersUnchanged(const std::vector<FolderStamp>& folders) {
  for (const auto& folder : folders) {
    struct stat st {};
    if (::stat(folder.path.c_str(), &st) != 0 || !(stampOf(folder.path, st) == folder))
      return false;
  }
  return true;
}

SourceCheck checkSourceFiles(IsoImage* image, SourceProblems& problems, bool removeUnreadable) {
  std::vector<IsoNode*> unreadable;
  SourceCheck check;
  collectUnreadable(iso_image_get_root(image), problems, unreadable, check.changed);
  if (removeUnreadable)
    for (IsoNode* node : unreadable) iso_node_remove(node);
  // Tells what the probe found, so it stays false even when the unreadable nodes have just been
  // removed.
  check.allReadable = unreadable.empty();
  return check;
}

IsoWriteOptsPtr newImageWriteOptions(const WriteOptions& options) {
  IsoWriteOpts* raw = nullptr;
  if (iso_write_opts_new(&raw, 0) < 0) return nullptr;
  // Owned from here on, so the options are freed on every way out; raw is only borrowed by the
  // setters.
  IsoWriteOptsPtr opts(raw);
  // Level 3 lets a file span several extents, which files of 4 GiB and more need.
  iso_write_opts_set_iso_level(raw, 3);
  iso_write_opts_set_rockridge(raw, 1);
  iso_write_opts_set_joliet(raw, options.joliet ? 1 : 0);
  iso_write_opts_set_joliet_longer_paths(raw, 1);
  iso_write_opts_set_joliet_long_names(raw, 1);
  // Keep the volume id exactly as given: the backup reads its labels back to match discs.
  iso_write_opts_set_relaxed_vol_atts(raw, 1);
  return opts;
}

}  // namespace disclib::detail
