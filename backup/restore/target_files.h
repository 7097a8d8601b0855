#pragma once
// Writing into the target folder of a restore without ever harming it: names from a backup log
// are checked before they are joined to the target folder; every path below the target folder
// is opened from it one part at a time without following a symbolic link, so that a link
// planted in the target leads no write outside it; every file is written in the folder of its
// target as a temporary file of our own (platform/own_temporary.h), unnamed until it is
// complete, and then takes the target's place. What a restore that was killed left there is
// removed the next time a restore writes into that folder, and nothing else is. A folder of
// the user's own whose permissions keep even its owner out, as a restore before may have left
// it, is opened for its owner on the way, as a folder the restore makes is, and its
// permissions are given back at the end.
// Thread: any, one thread at a time per TargetFolder; every call blocks on the file system.
#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/own_temporary.h"

namespace backup {

/// The relative path `name` of a backup log ('/' between its parts, a trailing '/' allowed)
/// with empty parts dropped, when it stays inside the folder it is joined to; nullopt when it
/// is empty, absolute, starts with a drive ("C:"), holds a "." or ".." part or a NUL.
std::optional<QString> SafeRelativePath(const QString& name);

/// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

/// A name inside the target folder: its folder, held open, and the name in that folder.
struct TargetPlace {
  std::shared_ptr<const Descriptor> folder;
  QByteArray name;  // in the file system's encoding
};

/// The status of what is at `place`, a link itself rather than what it leads to; nullopt when
/// nothing is there (or it cannot be read).
std::optional<struct stat> StatusAt(const TargetPlace& place);

/// The target folder of a restore.
class TargetFolder {
 public:
  /// `root` is the existing folder that the user chose (a link to it counts as the folder).
  explicit TargetFolder(const QString& root);
  bool isOpen() const { return root_ != nullptr; }

  /// The place of `relative` (a result of SafeRelativePath); its missing folders are created
  /// first. nullopt with `errorNumber` set: ELOOP when a link stands in the way, ENOTDIR when
  /// a file does.
  std::optional<TargetPlace> place(const QString& relative, int& errorNumber);
  /// Creates the folder `relative` and its missing parents; true when it is a folder
  /// afterwards (ELOOP when a link stands in its place).
  bool makeFolder(const QString& relative, int& errorNumber);

  /// A folder on the way that this user owns but whose permissions keep its owner from
  /// reading, writing or entering it, opened for its owner: where it is and the permissions
  /// it had. Root, whom no permission keeps out, opens none.
  struct OpenedFolder {
    QString relative;
    mode_t formerMode;
  };
  /// The folders opened so far, each before the folders inside it.
  const std::vector<OpenedFolder>& openedFolders() const { return opened_; }
  /// Removes, once per folder, the leftovers of a killed restore in the folder of `place`:
  /// our own temporary files that this user owns (platform/own_temporary.h).
  void sweepLeftovers(const TargetPlace& place);

 private:
  std::shared_ptr<const Descriptor> folderOf(const QStringList& parts, int& errorNumber);
  /// Opens the folder `name` in `parent`, first for its owner where it keeps this user, its
  /// owner, out (listed as `relative`); -1 with errno set.
  int openFolder(int parent, const QByteArray& name, const QString& relative);

  std::shared_ptr<const Descriptor> root_;
  const bool opensForOwner_;
  std::vector<OpenedFolder> opened_;
  // Files come folder by folder: the last folder opened is kept.
  QString lastFolder_;
  std::shared_ptr<const Descriptor> lastFolderFd_;
  std::set<std::pair<dev_t, ino_t>> swept_;
  std::shared_ptr<const Descriptor> lastSwept_;
};

/// A new file being written in the folder of its target, without a name of its own until it is
/// placed.
class PendingFile {
 public:
  /// Creates the empty file, readable by its owner only until it is placed.
  static std::optional<PendingFile> create(const TargetPlace& target, int& errorNumber);

  int fd() const { return file_->fd(); }
  /// The look the file takes when it is placed.
  struct Look {
    mode_t mode = 0644;
    std::optional<std::pair<uid_t, gid_t>> owner;  // set when given (root's restore)
    QString stamp;  // modification time, local "yyyymmddhhmmss"; no valid time changes nothing
  };
  /// Gives the file its look and puts it in its target's place; when a file is replaced its
  /// data reach the disk first, so that a crash leaves the old or the new file, never an empty
  /// one. A link that came into the target's place is not replaced (ELOOP). False with
  /// `errorNumber` set; the temporary file is then gone. A file not placed goes with the
  /// object.
  bool place(const Look& look, int& errorNumber);

 private:
  PendingFile(TargetPlace target, platform::OwnTemporaryFile file);

  TargetPlace target_;
  std::optional<platform::OwnTemporaryFile> file_;  // empty once it failed
};

/// Gives the folder at `place` (not through a link) the owner and permissions of `look`; its
/// time is StampFolder's. False with `errorNumber` set (ELOOP when a link is in its place).
bool GiveFolderItsLook(const TargetPlace& place, const PendingFile::Look& look, int& errorNumber);

/// Sets the modification time of the folder at `place` (not through a link) to `stamp`.
void StampFolder(const TargetPlace& place, const QString& stamp);

}  // namespace backup
