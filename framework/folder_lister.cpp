/*
 * Walks a folder tree depth first and hands each accepted entry to a callback, whose answer steers
 * the walk. ListFolderTree prepares the masks and the root in a Walk that all levels share;
 * listFolder then reads, sorts, filters and reports one folder and calls itself for subfolders.
 * Folders are opened by their raw name bytes, while masks and reports use decoded names. Entries
 * left out for their kind or for an error can go to a second, optional callback. ListFolderFiles
 * is a files-only front to the same walk.
 */
#include "framework/folder_lister.h"

#include <QFile>
#include <QStringDecoder>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace framework {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

using EntryReport = std::function<EntryAnswer(const ListedEntry&)>;

bool isDotEntry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Folds only the second character; the first must come from a pattern that the FileMask
// constructor has folded.
bool sameLetter(QChar folded, QChar other) { return folded == other.toCaseFolded(); }

// `pattern` is case-folded already. '*' backtracks to the last star only, which is enough
// for a pattern without character classes.
bool wildcardMatches(QStringView pattern, QStringView name) {
  // "*.txt" against "a.b.txt": the star first takes nothing, then "a". The first dot matches but
  // "t" fails on "b", so the star grows to "a." and then "a.b", after which ".txt" fits to the
  // end.
  qsizetype p = 0;
  qsizetype n = 0;
  qsizetype starAt = -1;
  qsizetype starName = 0;
  while (n < name.size()) {
    // The star is tested before the plain comparison because a file name may itself contain '*',
    // which would otherwise use up the wildcard as an ordinary character.
    if (p < pattern.size() && pattern[p] == u'*') {
      starAt = p++;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || sameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starAt >= 0) {
      p = starAt + 1;
      // Lets the last star take one more character and tries the rest of the pattern from there.
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // The name is used up; what is left of the pattern may only be stars, so "a*" matches "a" but
  // "a?" does not.
  return p == pattern.size();
}

// Holds references to the caller's options and callback, so it must not outlive the ListFolderTree
// call that builds it.
struct Walk {
  const ListingOptions& options;
  FileMask include;
  FileMask exclude;
  const EntryReport& report;
  QString rootPrefix;  // the listed folder with one '/' at its end
};

bool fileTaken(const Walk& walk, QStringView name) {
  // An empty include mask takes every file; a name that fits both masks is left out.
  if (!walk.include.isEmpty() && !walk.include.matches(name)) return false;
  return walk.exclude.isEmpty() || !walk.exclude.matches(name);
}

void tellPassedOver(const Walk& walk, const std::string& path, PassedOver why) {
  if (walk.options.passedOver)
    walk.options.passedOver(QFile::decodeName(QByteArray::fromStdString(path)), why);
}

// Most names are plain ASCII, which needs no decoder.
QString decodedName(const std::string& raw, bool& valid) {
  const QByteArrayView bytes(raw.data(), static_cast<qsizetype>(raw.size()));
  if (std::all_of(raw.begin(), raw.end(), [](char c) { return (c & 0x80) == 0; })) {
    valid = true;
    return QString::fromLatin1(bytes);
  }
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString name = decoder.decode(bytes);
  // Invalid UTF-8 still gives a name to show, but one that cannot be turned back into the original
  // bytes; the flag tells the receiver so.
  valid = !decoder.hasError();
  return name;
}

// All names are read before the first is reported, so changes that a callback makes in the folder
// do not disturb the reading. Sorting by bytes gives a repeatable order, in which "B" comes before
// "a".
std::vector<std::string> sortedNames(DIR* dir) {
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir))
    if (!isDotEntry(entry->d_name)) names.emplace_back(entry->d_name);
  std::sort(names.begin(), names.end());
  return names;
}

// Walks one folder; false when the report stopped the listing.
// `openFlags` holds O_NOFOLLOW below the root: a folder swapped for a link between the look
// and the open is not entered. The root itself is the one the user chose, link or not.
bool listFolder(Walk& walk, const std::string& folder, const QString& relative, int openFlags) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | openFlags);
  DirHandle dir(fd < 0 ? nullptr : ::fdopendir(fd));
  if (!dir) {
    // After a successful fdopendir the descriptor belongs to `dir` and closedir closes it; only
    // when that call failed must it be closed here.
    if (fd >= 0) ::close(fd);
    tellPassedOver(walk, folder, PassedOver::Unreadable);
    // An unreadable folder is passed over and the walk goes on, so even an unreadable root ends as
    // Complete. False is kept for a stop that the callback asked for.
    return true;
  }
  for (const std::string& rawName : sortedNames(dir.get())) {
    struct stat own {};
    // Looks at the entry itself, not through a link. An entry that has vanished since the names
    // were read is skipped without a report.
    if (::fstatat(::dirfd(dir.get()), rawName.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool isFolder = S_ISDIR(own.st_mode);
    if (isFolder && !walk.options.subfolders) continue;
    // For anything but a link the target is the entry itself; for a link the next call fills in
    // what it leads to.
    struct stat target = own;
    if (S_ISLNK(own.st_mode) &&
        ::fstatat(::dirfd(dir.get()), rawName.c_str(), &target, 0) != 0) {
      tellPassedOver(walk, folder + '/' + rawName, LinkTargetFailure(errno));
      continue;
    }
    // Links to folders are not followed, which keeps a link that points back up the tree from
    // causing an endless walk.
    if (S_ISLNK(own.st_mode) && S_ISDIR(target.st_mode)) {
      if (walk.options.subfolders)
        tellPassedOver(walk, folder + '/' + rawName, PassedOver::LinkToFolder);
      continue;
    }
    bool nameDecodes = true;
    const QString name = decodedName(rawName, nameDecodes);
    // The masks apply to files only: with "*.txt" a subfolder "photos" is still reported and can
    // be entered.
    if (!isFolder && !fileTaken(walk, name)) continue;
    // Comes after the masks, so a device or socket that they rule out is not told as passed over.
    if (!isFolder && !S_ISREG(target.st_mode)) {  // FIFOs, sockets, devices
      tellPassedOver(walk, folder + '/' + rawName, PassedOver::NotFileOrFolder);
      continue;
    }

    ListedEntry entry;
    // Inside "a/" the folder "b" becomes "a/b/", which is also the prefix handed down for its own
    // entries.
    entry.relativePath = relative + name;
    if (isFolder) entry.relativePath += u'/';
    entry.path = walk.rootPrefix + entry.relativePath;
    entry.isFolder = isFolder;
    // For a link to a file, size and time are those of the target, not of the link.
    entry.size = isFolder ? 0 : static_cast<std::int64_t>(target.st_size);
    entry.modified = static_cast<std::int64_t>(target.st_mtime);
    entry.nameDecodes = nameDecodes;
    entry.isLink = S_ISLNK(own.st_mode);

    const EntryAnswer answer = walk.report(entry);
    if (answer == EntryAnswer::Stop) return false;
    // A folder is reported before its contents. Any answer other than Continue or Stop leaves it
    // unopened and goes on with the next name. Each level keeps its directory open during the
    // descent, so a deep tree holds one descriptor per level.
    if (isFolder && answer == EntryAnswer::Continue &&
        !listFolder(walk, folder + '/' + rawName, entry.relativePath, O_NOFOLLOW))
      return false;
  }
  return true;
}

}  // namespace

PassedOver LinkTargetFailure(int error) {
  // These errors mean that the target path leads nowhere or in circles. With others, such as a
  // denied access, the target may well exist.
  return error == ENOENT || error == ENOTDIR || error == ELOOP ? PassedOver::DanglingLink
                                                               : PassedOver::Unreadable;
}

FileMask::FileMask(const QString& text) {
  QString separated = text;
  separated.replace(u',', u';');
  for (const QString& part : separated.split(u';', Qt::SkipEmptyParts)) {
    // "*.jpg, *.PNG;" gives the patterns "*.jpg" and "*.png"; blanks around a part are dropped.
    const QString pattern = part.trimmed().toCaseFolded();
    if (pattern.isEmpty()) continue;
    // "*.*" is to take names without a dot too, which wildcardMatches would refuse.
    if (pattern == u"*" || pattern == u"*.*") matchesAll_ = true;
    patterns_.append(pattern);
  }
}

bool FileMask::matches(QStringView name) const {
  if (matchesAll_) return true;
  return std::any_of(patterns_.cbegin(), patterns_.cend(),
                     [&](const QString& pattern) { return wildcardMatches(pattern, name); });
}

ListingEnd ListFolderTree(const QString& folder, const ListingOptions& options,
                          const EntryReport& report) {
  std::string root = QFile::encodeName(folder).toStdString();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  Walk walk{options, FileMask(options.includeMask), FileMask(options.excludeMask), report,
            QFile::decodeName(QByteArray::fromStdString(root))};
  // The root "/" already ends in the separator; a second one would put "//" at the start of the
  // reported paths.
  if (!walk.rootPrefix.endsWith(u'/')) walk.rootPrefix += u'/';
  return listFolder(walk, root, QString(), 0) ? ListingEnd::Complete : ListingEnd::Stopped;
}

ListingEnd ListFolderFiles(const QString& folder,
                           const std::function<bool(const QString&, std::int64_t)>& report) {
  return ListFolderTree(folder, ListingOptions(), [&](const ListedEntry& entry) {
    // Folders are answered here without reaching the caller, and Continue lets the walk enter
    // them.
    if (entry.isFolder) return EntryAnswer::Continue;
    return report(entry.path, entry.size) ? EntryAnswer::Continue : EntryAnswer::Stop;
  });
}

}  // namespace framework
