#pragma once
// Temporary files that can always be told from a user's, so that the clean-up after a killed
// write removes what the suite made and nothing else.
//
// A file being written has no name (O_TMPFILE) until it is whole. It is then linked in under
// its target's name when nothing is there; otherwise it takes its own name for the instant
// before it is renamed over its target. Its own name is ".mirabant-" followed by its inode
// number in 16 hex digits: a file counts as a leftover only when its name is the own name of
// that very file, which a name a user chose never is by chance (a user's ".mirabant-Budget",
// or a copy of an old leftover, which has another inode, stays).
//
// Where the file system has no unnamed files, the file takes its own name as soon as it is
// made, through a random name ".mirabant-new-XXXXXX" held for an instant (and kept where the
// file system can neither rename without replacing nor link): what a kill leaves under that
// name no clean-up can tell from a user's file, so it stays.
//
// Thread: any. Every call blocks on the file system.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/unique_fd.h"

namespace platform {

class OwnTemporaryFile {
 public:
  /// A new empty file, readable and writable by its owner only, in the open folder `folder`,
  /// which must stay open while the file lives; unnamed where the file system allows it.
  /// nullopt with errno set when it cannot be made.
  static std::optional<OwnTemporaryFile> create(int folder);
  /// The same, named from the start, as on a file system without unnamed files.
  static std::optional<OwnTemporaryFile> createNamed(int folder);

  OwnTemporaryFile(OwnTemporaryFile&& other) noexcept;
  OwnTemporaryFile& operator=(OwnTemporaryFile&& other) noexcept;
  OwnTemporaryFile(const OwnTemporaryFile&) = delete;
  OwnTemporaryFile& operator=(const OwnTemporaryFile&) = delete;
  /// Removes the file unless it was placed.
  ~OwnTemporaryFile();

  int fd() const { return file_.get(); }
  /// Gives the file its own name in its folder; nothing changes once it has one. False with
  /// errno set (EEXIST when a file of another is there under that name); the file keeps the
  /// name it had.
  bool takeOwnName();
  /// The owner and group the file was made with.
  std::pair<uid_t, gid_t> owner() const { return owner_; }
  /// Closes the file and puts it at `name` in its folder when nothing is there. False with
  /// errno set: EEXIST when something is there, and the file is kept for placeAt; otherwise
  /// the file is gone.
  bool placeNew(const char* name);
  /// Closes the file and puts it at `name` in its folder, in place of what is there (a folder
  /// there stays). False with errno set; the file is then gone.
  bool placeAt(const char* name);

 private:
  OwnTemporaryFile(int folder, UniqueFd file, ino_t inode, std::string name);
  void discard();
  /// Discards the file, keeping errno; false.
  bool fail();

  int folder_ = -1;
  UniqueFd file_;
  ino_t inode_ = 0;
  std::pair<uid_t, gid_t> owner_{};
  std::string name_;  // empty while the file has no name
  bool done_ = false;
};

/// Removes from the open folder `folder` the leftovers of killed writes: every regular file
/// that this user owns and whose name is its own temporary name. Nothing else is touched.
void RemoveOwnTemporaries(int folder);
/// The same for the folder at `folder`; nothing happens when it cannot be opened.
void RemoveOwnTemporaries(const std::filesystem::path& folder);

/// 0 when this process can make a file in the folder `folder` (its permissions, file system
/// and flags allow it), else the error number of the failure. Asked by making a file of our
/// own kind and dropping it at once, so that whatever would refuse a file refuses it and
/// nothing is left behind.
int FileCreationError(const std::filesystem::path& folder);

}  // namespace platform
