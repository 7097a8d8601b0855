#include "backup/restore/target_files.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "backup/engine/backup_log.h"

namespace backup {
namespace {

constexpr int kTemporaryAttempts = 100;
constexpr mode_t kFolderMode = 0777;
// ".mbrs-" and six letters or digits: short enough to fit beside any name of 255 bytes.
constexpr char kTemporaryPrefix[] = ".mbrs-";
constexpr int kTemporaryLetters = 6;

QByteArray temporaryName() {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QByteArray name(kTemporaryPrefix);
  for (int i = 0; i < kTemporaryLetters; ++i)
    name += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters) - 1)];
  return name;
}

/// Our temporary names, and those of earlier versions (".name.restoring-pid-attempt").
bool isOurLeftover(const QByteArray& name) {
  static const QRegularExpression pattern(
      QStringLiteral(R"(^(\.mbrs-[A-Za-z0-9]{6}|\..+\.restoring-[0-9]+-[0-9]+)$)"));
  return pattern.match(QString::fromLocal8Bit(name)).hasMatch();
}

/// Opens the folder `name` inside `parent` without following a link.
int openFolderAt(int parent, const QByteArray& name) {
  return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/// A link where a folder should be gives ELOOP (O_NOFOLLOW), a file ENOTDIR: both mean that
/// something stands in the way.
int inTheWay(int parent, const QByteArray& name, int errorNumber) {
  struct stat status {};
  if (::fstatat(parent, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(status.st_mode))
    return ELOOP;
  return errorNumber;
}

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
  if (name.size() >= 2 && name[1] == u':' && name[0].isLetter()) return std::nullopt;
  QStringList parts;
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
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool Descriptor::close() {
  return ::close(std::exchange(fd_, -1)) == 0;
}

std::optional<struct stat> StatusAt(const TargetPlace& place) {
  struct stat status {};
  if (::fstatat(place.folder->get(), place.name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return std::nullopt;
  return status;
}

TargetFolder::TargetFolder(const QString& root) {
  const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) root_ = std::make_shared<const Descriptor>(fd);
}

std::shared_ptr<const Descriptor> TargetFolder::folderOf(const QStringList& parts,
                                                         int& errorNumber) {
  const QString key = parts.join(u'/');
  if (lastFolderFd_ && key == lastFolder_) return lastFolderFd_;
  std::shared_ptr<const Descriptor> folder = root_;
  for (const QString& part : parts) {
    const QByteArray name = QFile::encodeName(part);
    int fd = openFolderAt(folder->get(), name);
    if (fd < 0 && errno == ENOENT) {
      if (::mkdirat(folder->get(), name.constData(), kFolderMode) != 0 && errno != EEXIST) {
        errorNumber = errno;
        return nullptr;
      }
      fd = openFolderAt(folder->get(), name);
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
  struct stat folder {};
  if (::fstat(place.folder->get(), &folder) != 0 ||
      !swept_.emplace(folder.st_dev, folder.st_ino).second)
    return;
  const int fd = ::openat(place.folder->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* listing = ::fdopendir(fd);
  if (!listing) {
    ::close(fd);
    return;
  }
  const uid_t self = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    const QByteArray name(entry->d_name);
    struct stat status {};
    if (isOurLeftover(name) &&
        ::fstatat(place.folder->get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == self)
      ::unlinkat(place.folder->get(), name.constData(), 0);
  }
  ::closedir(listing);
}

PendingFile::PendingFile(TargetPlace target, QByteArray temporaryName, Descriptor file)
    : target_(std::move(target)), temporaryName_(std::move(temporaryName)), file_(std::move(file)) {}

std::optional<PendingFile> PendingFile::create(const TargetPlace& target, int& errorNumber) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    QByteArray name = temporaryName();
    const int fd = ::openat(target.folder->get(), name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return PendingFile(target, std::move(name), Descriptor(fd));
    if (errno != EEXIST) {
      errorNumber = errno;
      return std::nullopt;
    }
  }
  errorNumber = EEXIST;
  return std::nullopt;
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)), temporaryName_(std::move(other.temporaryName_)),
      file_(std::move(other.file_)), done_(std::exchange(other.done_, true)) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
  if (this != &other) {
    discard();
    target_ = std::move(other.target_);
    temporaryName_ = std::move(other.temporaryName_);
    file_ = std::move(other.file_);
    done_ = std::exchange(other.done_, true);
  }
  return *this;
}

PendingFile::~PendingFile() { discard(); }

void PendingFile::discard() {
  if (done_ || temporaryName_.isEmpty() || !target_.folder) return;
  done_ = true;
  file_ = Descriptor();
  ::unlinkat(target_.folder->get(), temporaryName_.constData(), 0);
}

bool PendingFile::place(const Look& look, int& errorNumber) {
  const int folder = target_.folder->get();
  const auto existing = StatusAt(target_);
  bool ok = true;
  const auto fail = [&](int number) {
    if (ok) errorNumber = number;
    ok = false;
  };
  if (existing && S_ISLNK(existing->st_mode)) fail(ELOOP);
  if (ok && look.owner && ::fchown(file_.get(), look.owner->first, look.owner->second) != 0)
    fail(errno);
  if (ok && ::fchmod(file_.get(), look.mode) != 0) fail(errno);
  if (ok) {
    if (const auto time = timeOfStamp(look.stamp)) {
      struct timespec times[2] = {{0, UTIME_OMIT}, *time};
      if (::futimens(file_.get(), times) != 0) fail(errno);
    }
  }
  if (ok && existing && ::fsync(file_.get()) != 0) fail(errno);
  if (ok && !file_.close()) fail(errno);
  if (ok && ::renameat(folder, temporaryName_.constData(), folder, target_.name.constData()) != 0)
    fail(errno);
  if (ok) {
    done_ = true;
    return true;
  }
  discard();
  return false;
}

void StampFolder(const TargetPlace& place, const QString& stamp) {
  const auto time = timeOfStamp(stamp);
  if (!time) return;
  const struct timespec times[2] = {{0, UTIME_OMIT}, *time};
  ::utimensat(place.folder->get(), place.name.constData(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace backup
