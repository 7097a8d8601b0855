/*
 * Carries out the file system side of a restore below one target folder, held open as a
 * descriptor. A checked relative name goes to TargetFolder::place, which walks and creates its
 * folders and returns the open folder with the last name; PendingFile then writes a temporary file
 * there and puts it under that name. Working from open descriptors means that a folder renamed or
 * swapped on the way cannot redirect a later step. Failures come back as errno values, with ELOOP
 * for a link in the way. Folder looks and times are set by separate functions, which belong after
 * the folder's contents are written.
 */
#include "backup/restore/target_files.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/own_temporary.h"
#include "backup/engine/backup_log.h"

namespace backup {
namespace {

// The process's umask still cuts this down: with 022 a new folder gets 0755.
constexpr mode_t kFolderMode = 0777;
// Strips the file type from st_mode but keeps the set-ID and sticky bits: 041555 becomes 01555.
constexpr mode_t kModeBits = 07777;

/// Opens the folder `name` inside `parent` without following a link.
int openFolderAt(int parent, const QByteArray& name) {
  // O_NOFOLLOW guards only the last part of a path, so name must be a single part.
  return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/// A link where a folder should be gives ELOOP (O_NOFOLLOW), a file ENOTDIR: both mean that
/// something stands in the way.
int inTheWay(int parent, const QByteArray& name, int errorNumber) {
  // The name itself is examined, so a link yields ELOOP whichever error the failed open gave.
  struct stat status {};
  if (::fstatat(parent, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(status.st_mode))
    return ELOOP;
  return errorNumber;
}

/// Whether the folder of `status` is this user's own and keeps its owner from reading, writing
/// or entering it.
bool keepsItsOwnerOut(const struct stat& status) {
  // All three owner bits must be set: 0555 leaves 0500 of 0700 and counts as keeping the owner
  // out.
  return status.st_uid == ::geteuid() && (status.st_mode & S_IRWXU) != S_IRWXU;
}

/// The path under /proc that reaches what the descriptor `fd` holds, even one opened only to
/// be reached (O_PATH).
std::string pathOfDescriptor(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::optional<struct timespec> timeOfStamp(const QString& stamp) {
  const auto seconds = SecondsOfTimeStamp(stamp);
  if (!seconds) return std::nullopt;
  struct timespec time {};
  time.tv_sec = static_cast<time_t>(*seconds);
  return time;
}

}  // namespace

std::optional<QString> SafeRelativePath(const QString& name) {
  if (name.isEmpty() || name.startsWith(u'/') || name.contains(QChar(u'\0'))) return std::nullopt;
  // Only the start is tested, so "C:/x" is refused but "x/C:" passes.
  if (name.size() >= 2 && name[1] == u':' && name[0].isLetter()) return std::nullopt;
  QStringList parts;
  // Empty parts fall away: "a//b/" becomes "a/b".
  for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
    if (part == u"." || part == u"..") return std::nullopt;
    parts << part;
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(u'/');
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // The source is left with -1, so its destructor does not close the descriptor that now belongs
    // here.
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::optional<struct stat> StatusAt(const TargetPlace& place) {
  struct stat status {};
  if (::fstatat(place.folder->get(), place.name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return std::nullopt;
  return status;
}

TargetFolder::TargetFolder(const QString& root) : opensForOwner_(::geteuid() != 0) {
  // On failure root_ stays null, and place and makeFolder then report ENOENT.
  const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) root_ = std::make_shared<const Descriptor>(fd);
}

std::shared_ptr<const Descriptor> TargetFolder::folderOf(const QStringList& parts,
                                                         int& errorNumber) {
  const QString key = parts.join(u'/');
  // The descriptor is tested too, because the root's own key is empty and would match the initial
  // lastFolder_ before anything was opened.
  if (lastFolderFd_ && key == lastFolder_) return lastFolderFd_;
  std::shared_ptr<const Descriptor> folder = root_;
  QString relative;
  for (const QString& part : parts) {
    relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + part;
    const QByteArray name = QFile::encodeName(part);
    int fd = openFolder(folder->get(), name, relative);
    if (fd < 0 && errno == ENOENT) {
      // EEXIST is no failure: someone else may have created the name in between, and the second
      // open decides whether it is a usable folder.
      if (::mkdirat(folder->get(), name.constData(), kFolderMode) != 0 && errno != EEXIST) {
        errorNumber = errno;
        return nullptr;
      }
      fd = openFolder(folder->get(), name, relative);
    }
    if (fd < 0) {
      errorNumber = inTheWay(folder->get(), name, errno);
      return nullptr;
    }
    folder = std::make_shared<const Descriptor>(fd);
  }
  lastFolder_ = key;
  lastFolderFd_ = folder;
  return folder;
}

int TargetFolder::openFolder(int parent, const QByteArray& name, const QString& relative) {
  const int fd = openFolderAt(parent, name);
  if (!opensForOwner_) return fd;
  struct stat status {};
  if (fd >= 0) {
    // Open for reading but not for writing or entering: the owner may change that on it.
    if (::fstat(fd, &status) == 0 && keepsItsOwnerOut(status) &&
        ::fchmod(fd, (status.st_mode & kModeBits) | S_IRWXU) == 0)
      opened_.push_back({relative, status.st_mode & kModeBits});
    return fd;
  }
  // errno stays as the open left it, since folderOf creates the folder only on ENOENT.
  if (errno != EACCES) return -1;
  // Not even readable: reached without reading it, opened for its owner, then opened as a
  // folder, always the one reached.
  const Descriptor reached(
      ::openat(parent, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // A descriptor opened with O_PATH cannot be used for fchmod, so the change goes through its
  // /proc path, which still leads to the very folder that was examined.
  const std::string path = pathOfDescriptor(reached.get());
  if (!reached.valid() || ::fstat(reached.get(), &status) != 0 || !keepsItsOwnerOut(status) ||
      ::chmod(path.c_str(), (status.st_mode & kModeBits) | S_IRWXU) != 0) {
    errno = EACCES;
    return -1;
  }
  // Listed before the open, which may yet fail: the permissions are already changed and have to be
  // given back either way.
  opened_.push_back({relative, status.st_mode & kModeBits});
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::optional<TargetPlace> TargetFolder::place(const QString& relative, int& errorNumber) {
  if (!root_) {
    errorNumber = ENOENT;
    return std::nullopt;
  }
  QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
  if (parts.isEmpty()) {
    errorNumber = EINVAL;
    return std::nullopt;
  }
  // The last part is neither opened nor checked here; a link under that name is caught in
  // PendingFile::place.
  const QString leaf = parts.takeLast();
  auto folder = folderOf(parts, errorNumber);
  if (!folder) return std::nullopt;
  return TargetPlace{std::move(folder), QFile::encodeName(leaf)};
}

bool TargetFolder::makeFolder(const QString& relative, int& errorNumber) {
  if (!root_) {
    errorNumber = ENOENT;
    return false;
  }
  return folderOf(relative.split(u'/', Qt::SkipEmptyParts), errorNumber) != nullptr;
}

void TargetFolder::sweepLeftovers(const TargetPlace& place) {
  // Files come folder by folder: the folder swept last needs no look.
  if (place.folder == lastSwept_) return;
  // Holding the pointer keeps its address from being reused, so the comparison above is sound. A
  // folder reopened later has a new descriptor and is recognised by device and inode instead.
  lastSwept_ = place.folder;
  struct stat folder {};
  if (::fstat(place.folder->get(), &folder) != 0 ||
      !swept_.emplace(folder.st_dev, folder.st_ino).second)
    return;
  platform::RemoveOwnTemporaries(place.folder->get());
}

PendingFile::PendingFile(TargetPlace target, platform::OwnTemporaryFile file)
    : target_(std::move(target)), file_(std::move(file)) {}

std::optional<PendingFile> PendingFile::create(const TargetPlace& target, int& errorNumber) {
  auto file = platform::OwnTemporaryFile::create(target.folder->get());
  if (!file) {
    errorNumber = errno;
    return std::nullopt;
  }
  return PendingFile(target, std::move(*file));
}

bool PendingFile::place(const Look& look, int& errorNumber) {
  if (!file_) {
    errorNumber = EBADF;
    return false;
  }
  bool ok = true;
  // Keeps the first error; later ones do not overwrite it.
  const auto fail = [&](int number) {
    if (ok) errorNumber = number;
    ok = false;
  };
  // The owner comes before the mode because a change of owner can clear the set-ID bits.
  if (look.owner && *look.owner != file_->owner() &&
      ::fchown(file_->fd(), look.owner->first, look.owner->second) != 0)
    fail(errno);
  if (ok && ::fchmod(file_->fd(), look.mode) != 0) fail(errno);
  if (ok) {
    if (const auto time = timeOfStamp(look.stamp)) {
      // The access time is left as it is; only the modification time is set.
      struct timespec times[2] = {{0, UTIME_OMIT}, *time};
      if (::futimens(file_->fd(), times) != 0) fail(errno);
    }
  }
  // Most files are new: they are put in place at once, and only what is there already is
  // looked at.
  if (ok && file_->placeNew(target_.name.constData())) return true;
  if (ok && errno != EEXIST) fail(errno);
  if (ok) {
    const auto existing = StatusAt(target_);
    if (existing && S_ISLNK(existing->st_mode)) fail(ELOOP);
    if (ok && existing && ::fsync(file_->fd()) != 0) fail(errno);
  }
  if (ok && !file_->placeAt(target_.name.constData())) fail(errno);
  // Drops the temporary file. After this fd() must not be called, and another place gives EBADF.
  if (!ok) file_.reset();
  return ok;
}

bool GiveFolderItsLook(const TargetPlace& place, const PendingFile::Look& look, int& errorNumber) {
  const Descriptor folder(openFolderAt(place.folder->get(), place.name));
  if (!folder.valid()) {
    errorNumber = inTheWay(place.folder->get(), place.name, errno);
    return false;
  }
  // A folder that has its look already is left alone: its owner alone may change it.
  struct stat status {};
  if (::fstat(folder.get(), &status) != 0) {
    errorNumber = errno;
    return false;
  }
  const bool ownerKept =
      !look.owner || (status.st_uid == look.owner->first && status.st_gid == look.owner->second);
  // All twelve permission bits count, so 01755 does not pass for 0755.
  if (ownerKept && (status.st_mode & 07777) == look.mode) return true;
  if ((!ownerKept && ::fchown(folder.get(), look.owner->first, look.owner->second) != 0) ||
      ::fchmod(folder.get(), look.mode) != 0) {
    errorNumber = errno;
    return false;
  }
  return true;
}

// Call it once the folder's contents are final, since adding or renaming an entry moves the time
// again. A failure is not reported.
void StampFolder(const TargetPlace& place, const QString& stamp) {
  const auto time = timeOfStamp(stamp);
  if (!time) return;
  const struct timespec times[2] = {{0, UTIME_OMIT}, *time};
  ::utimensat(place.folder->get(), place.name.constData(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace backup
