#pragma once
// Writing into the target folder of a restore without ever harming it: names from a backup log
// are checked before they are joined to the target folder; every path below the target folder
// is opened from it one part at a time without following a symbolic link, so that a link
// planted in the target leads no write outside it; every file is written beside its target
// under a short name of its own (it fits beside the longest name) and replaces the target only
// once it is complete. Such names left by a restore that was killed are removed the next time
// a restore writes into their folder.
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
  /// Closes now; false, with errno, when closing reported a delayed write error.
  bool close();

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
  /// Removes, once per folder, the leftovers of a killed restore in the folder of `place`:
  /// files of our temporary naming that this user owns.
  void sweepLeftovers(const TargetPlace& place);

 private:
  std::shared_ptr<const Descriptor> folderOf(const QStringList& parts, int& errorNumber);

  std::shared_ptr<const Descriptor> root_;
  // Files come folder by folder: the last folder opened is kept.
  QString lastFolder_;
  std::shared_ptr<const Descriptor> lastFolderFd_;
  std::set<std::pair<dev_t, ino_t>> swept_;
};

/// A new file being written under a temporary name in the folder of its target.
class PendingFile {
 public:
  /// Creates the empty file, readable by its owner only until it is placed.
  static std::optional<PendingFile> create(const TargetPlace& target, int& errorNumber);
  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&& other) noexcept;
  /// Removes the temporary file unless it was placed.
  ~PendingFile();

  int fd() const { return file_.get(); }
  /// The look the file takes when it is placed.
  struct Look {
    mode_t mode = 0644;
    std::optional<std::pair<uid_t, gid_t>> owner;  // kept from a replaced file, when allowed
    QString stamp;  // modification time, local "yyyymmddhhmmss"; no valid time changes nothing
  };
  /// Gives the file its look and renames it over its target; when a file is replaced its data
  /// reach the disk first, so that a crash leaves the old or the new file, never an empty one.
  /// A link that came into the target's place is not replaced (ELOOP). False with
  /// `errorNumber` set; the temporary file is then gone.
  bool place(const Look& look, int& errorNumber);

 private:
  PendingFile(TargetPlace target, QByteArray temporaryName, Descriptor file);
  void discard();

  TargetPlace target_;
  QByteArray temporaryName_;
  Descriptor file_;
  bool done_ = false;
};

/// Sets the modification time of the folder at `place` (not through a link) to `stamp`.
void StampFolder(const TargetPlace& place, const QString& stamp);

}  // namespace backup
