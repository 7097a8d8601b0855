#include "framework/folder_lister.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace framework {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

using Report = std::function<bool(const QString&, std::int64_t)>;

bool isDotEntry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Walks one folder; false when the report ended the listing.
// `openFlags` holds O_NOFOLLOW below the root: a folder swapped for a link between the look
// and the open is not entered. The root itself is the one the user chose, link or not.
bool listFolder(const std::string& folder, const Report& report, int openFlags) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | openFlags);
  if (fd < 0) return true;
  DirHandle dir(::fdopendir(fd));
  if (!dir) {
    ::close(fd);
    return true;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    if (isDotEntry(entry->d_name)) continue;
    const std::string path = folder + '/' + entry->d_name;
    struct stat own {};
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(own.st_mode)) {
      if (!listFolder(path, report, O_NOFOLLOW)) return false;
      continue;
    }
    struct stat target = own;
    if (S_ISLNK(own.st_mode) && ::fstatat(::dirfd(dir.get()), entry->d_name, &target, 0) != 0)
      continue;  // a dangling link
    if (!S_ISREG(target.st_mode)) continue;  // links to folders, FIFOs, sockets, devices
    if (!report(QFile::decodeName(QByteArray::fromStdString(path)),
                static_cast<std::int64_t>(target.st_size)))
      return false;
  }
  return true;
}

}  // namespace

ListingEnd ListFolderFiles(const QString& folder, const Report& report) {
  std::string root = QFile::encodeName(folder).toStdString();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return listFolder(root, report, 0) ? ListingEnd::Complete : ListingEnd::Stopped;
}

}  // namespace framework
