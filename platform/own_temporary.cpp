/*
 * Creates a file in an open folder, either unnamed or under a random name, and records its inode
 * and owner before the caller writes through fd(). placeNew moves it to a free target name;
 * placeAt tries that first and replaces the target only on EEXIST. While done_ is false, the
 * destructor, a move assignment or fail() still removes the file, using name_ when it has one.
 * RemoveOwnTemporaries recomputes names with the same ownNameOf, so making and cleaning up must
 * agree on its format.
 */
#include "platform/own_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string_view>

namespace platform {
namespace {

constexpr std::string_view kOwnPrefix = ".mirabant-";
constexpr int kInodeDigits = 16;
constexpr std::string_view kRandomPrefix = ".mirabant-new-";
constexpr int kRandomLetters = 6;
constexpr int kRandomAttempts = 100;
constexpr mode_t kPrivateMode = 0600;

std::string ownNameOf(ino_t inode) {
  char digits[kInodeDigits + 1];
  // Zero padding keeps every own name equally long, as hasOwnNameForm expects: inode 255 gives
  // ".mirabant-00000000000000ff".
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(inode));
  return std::string(kOwnPrefix) + digits;
}

std::optional<std::string> randomName() {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kRandomLetters];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return std::nullopt;
  std::string name(kRandomPrefix);
  // The remainder picks one of 36 letters: byte 40 gives 40 % 36 = 4, the letter 'e'. Two calls
  // may give the same name, which O_EXCL in createNamed detects.
  for (const unsigned char byte : bytes) name += kLetters[byte % kLetters.size()];
  return name;
}

/// The file systems that have no unnamed files answer O_TMPFILE with one of these.
bool noUnnamedFiles(int errorNumber) {
  return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
}

/// Whether `name` could be an own name at all: the prefix and 16 lower-case hex digits.
bool hasOwnNameForm(std::string_view name) {
  // The length alone already turns away a random name: ".mirabant-new-abc123" has 20 characters,
  // an own name 26.
  if (name.size() != kOwnPrefix.size() + kInodeDigits || !name.starts_with(kOwnPrefix))
    return false;
  for (const char c : name.substr(kOwnPrefix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

OwnTemporaryFile::OwnTemporaryFile(int folder, UniqueFd file, ino_t inode, std::string name)
    : folder_(folder), file_(std::move(file)), inode_(inode), name_(std::move(name)) {}

std::optional<OwnTemporaryFile> OwnTemporaryFile::create(int folder) {
  // O_EXCL must stay out here: together with O_TMPFILE it would forbid linking the file in later.
  UniqueFd file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kPrivateMode));
  if (!file.valid()) {
    if (noUnnamedFiles(errno)) return createNamed(folder);
    return std::nullopt;
  }
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return std::nullopt;
  OwnTemporaryFile made(folder, std::move(file), status.st_ino, {});
  made.owner_ = {status.st_uid, status.st_gid};
  return made;
}

std::optional<OwnTemporaryFile> OwnTemporaryFile::createNamed(int folder) {
  for (int attempt = 0; attempt < kRandomAttempts; ++attempt) {
    const auto name = randomName();
    if (!name) return std::nullopt;
    UniqueFd file(::openat(folder, name->c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode));
    if (!file.valid()) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    // The object takes over the file before fstat, with 0 in place of the inode, so that fail()
    // can already remove the named file.
    OwnTemporaryFile made(folder, std::move(file), 0, *name);
    struct stat status {};
    if (::fstat(made.fd(), &status) != 0) {
      made.fail();
      return std::nullopt;
    }
    made.inode_ = status.st_ino;
    made.owner_ = {status.st_uid, status.st_gid};
    // A file system that can give it no other name leaves it under the random one.
    static_cast<void>(made.takeOwnName());
    return made;
  }
  errno = EEXIST;
  return std::nullopt;
}

// The source is marked done, so its destructor leaves alone the file that now belongs to this
// object.
OwnTemporaryFile::OwnTemporaryFile(OwnTemporaryFile&& other) noexcept
    : folder_(other.folder_), file_(std::move(other.file_)), inode_(other.inode_),
      owner_(other.owner_), name_(std::move(other.name_)),
      done_(std::exchange(other.done_, true)) {}

OwnTemporaryFile& OwnTemporaryFile::operator=(OwnTemporaryFile&& other) noexcept {
  if (this != &other) {
    // The file held so far must go first, while folder_ and name_ still say where it is.
    discard();
    folder_ = other.folder_;
    file_ = std::move(other.file_);
    inode_ = other.inode_;
    owner_ = other.owner_;
    name_ = std::move(other.name_);
    done_ = std::exchange(other.done_, true);
  }
  return *this;
}

OwnTemporaryFile::~OwnTemporaryFile() { discard(); }

// Setting done_ first makes a second call do nothing. An unnamed file vanishes with its last
// descriptor, so only a named one needs unlinking.
void OwnTemporaryFile::discard() {
  if (done_) return;
  done_ = true;
  file_.reset();
  if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
}

bool OwnTemporaryFile::fail() {
  // Closing and unlinking may overwrite errno, and callers report the error that led here.
  const int errorNumber = errno;
  discard();
  errno = errorNumber;
  return false;
}

namespace {

/// Links the unnamed open file `file` in at `name` in `folder`; EEXIST when something is there.
bool linkUnnamed(int file, int folder, const char* name) {
  // The descriptor itself may be linked by a process that can look up any path (root);
  // everyone else goes through its name under /proc, which costs a walk of that path.
  static std::atomic<bool> byDescriptor{true};
  if (byDescriptor.load(std::memory_order_relaxed)) {
    if (::linkat(file, "", folder, name, AT_EMPTY_PATH) == 0) return true;
    // ENOENT is taken as a refusal of the descriptor form, and the whole process then stays with
    // /proc. Other errors, EEXIST among them, go to the caller. Relaxed order is enough, since a
    // stale true costs only one more failed call.
    if (errno != ENOENT) return false;
    byDescriptor.store(false, std::memory_order_relaxed);
  }
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", file);
  // The /proc entry is a symbolic link, so without AT_SYMLINK_FOLLOW the call would try to link
  // that entry instead of the open file.
  return ::linkat(AT_FDCWD, path, folder, name, AT_SYMLINK_FOLLOW) == 0;
}

/// Renames `from` to `to` in `folder` unless something is at `to` (EEXIST).
bool renameWithoutReplacing(int folder, const char* from, const char* to) {
  if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  // A file system that cannot rename so: a second link, and the first one goes.
  if (::linkat(folder, from, folder, to, 0) != 0) return false;
  if (::unlinkat(folder, from, 0) == 0) return true;
  // When the old name cannot be removed, the new one is taken back, so that the caller's name_
  // still names the file.
  const int errorNumber = errno;
  ::unlinkat(folder, to, 0);
  errno = errorNumber;
  return false;
}

}  // namespace

bool OwnTemporaryFile::takeOwnName() {
  const std::string own = ownNameOf(inode_);
  if (name_ == own) return true;
  const bool named = name_.empty() ? linkUnnamed(file_.get(), folder_, own.c_str())
                                   : renameWithoutReplacing(folder_, name_.c_str(), own.c_str());
  // name_ changes only on success, so discard() unlinks the name the file really has.
  if (named) name_ = own;
  return named;
}

bool OwnTemporaryFile::placeNew(const char* name) {
  if (done_) {
    errno = EBADF;
    return false;
  }
  const bool placed = name_.empty() ? linkUnnamed(file_.get(), folder_, name)
                                    : renameWithoutReplacing(folder_, name_.c_str(), name);
  // On EEXIST the file stays open under its present name, or none, which lets placeAt carry on
  // with it.
  if (!placed) return errno == EEXIST ? false : fail();
  // From here on the destructor must not touch the file, which now stands under its target name.
  done_ = true;
  name_.clear();
  if (file_.close()) return true;
  // A delayed write failed: the file that was put in place goes again, unless it was replaced
  // meanwhile.
  const int errorNumber = errno;
  struct stat status {};
  if (::fstatat(folder_, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && status.st_ino == inode_)
    ::unlinkat(folder_, name, 0);
  errno = errorNumber;
  return false;
}

bool OwnTemporaryFile::placeAt(const char* name) {
  if (placeNew(name)) return true;
  // done_ means the file was already placed or discarded, so only a live file stopped by EEXIST
  // goes on.
  if (done_ || errno != EEXIST) return false;
  // The order matters: an unnamed file needs a name before it can be renamed, and closing before
  // the rename lets a failed delayed write leave the old target untouched.
  if (!takeOwnName() || !file_.close() || ::renameat(folder_, name_.c_str(), folder_, name) != 0)
    return fail();
  done_ = true;
  return true;
}

void RemoveOwnTemporaries(int folder) {
  // closedir closes the descriptor it was given, so the listing gets one of its own and the
  // caller's `folder` stays open.
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* listing = ::fdopendir(listed);
  if (!listing) {
    ::close(listed);
    return;
  }
  const uid_t self = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    struct stat status {};
    // The cheap test of the form comes first and spares other entries the fstatat. A copy with
    // inode 256 named ".mirabant-00000000000000ff" stays, because its own name would end in "100".
    if (hasOwnNameForm(name) &&
        ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == self && ownNameOf(status.st_ino) == name)
      ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(listing);
}

void RemoveOwnTemporaries(const std::filesystem::path& folder) {
  const UniqueFd opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.valid()) RemoveOwnTemporaries(opened.get());
}

int FileCreationError(const std::filesystem::path& folder) {
  const UniqueFd opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened.valid()) return errno;
  // The new file lives only until this statement ends, and its destructor then removes it.
  return OwnTemporaryFile::create(opened.get()) ? 0 : errno;
}

}  // namespace platform
