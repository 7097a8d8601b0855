#pragma once
// Lists the entries of a folder's tree, for measuring a folder before it goes on a disc and for
// the backup scan. Regular files are reported, and links that lead to a regular file (with that
// file's size and time, marked as links). Links to folders are neither entered nor reported, so
// a tree with a loop in it ends; FIFOs, sockets and devices are passed over without being
// opened, so nothing can hang on them. Unreadable folders and dangling links are passed over. A
// caller that must account for everything it did not get is told of the links to folders, the
// unreadable folders, the dangling links and the FIFOs, sockets and devices that the masks take.
// Thread: the caller's; blocking; it pumps no events itself: the report can (and can end the
// listing).
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>

namespace framework {

enum class ListingEnd { Complete, Stopped };

/// Calls `report`(path, size in bytes) for each file under `folder`, in no fixed order;
/// a report returning false ends the listing at once (Stopped).
ListingEnd ListFolderFiles(const QString& folder,
                           const std::function<bool(const QString& path, std::int64_t size)>& report);

/// File-name patterns as users type them: separated by ';' (or ','), blanks around each one
/// ignored, '*' standing for any run of characters and '?' for one, letter case not counted,
/// "*.*" taking names without a dot too. A mask with no pattern matches nothing.
class FileMask {
 public:
  explicit FileMask(const QString& text);
  bool isEmpty() const { return patterns_.isEmpty(); }
  /// True when `name` (a file's name, without its folder) matches one of the patterns.
  bool matches(QStringView name) const;

 private:
  QStringList patterns_;
  bool matchesAll_ = false;
};

/// Why an entry of the tree was not reported.
enum class PassedOver { LinkToFolder, Unreadable, DanglingLink, NotFileOrFolder };

/// Why the target of a link could not be looked at, from the error (errno) of the look: it is
/// not there, or the links go round (DanglingLink), or it is closed to the caller (Unreadable).
PassedOver LinkTargetFailure(int error);

struct ListingOptions {
  bool subfolders = true;   // without it only the files directly inside are reported
  QString includeMask;      // files taken; empty takes every file
  QString excludeMask;      // files left out of those; empty leaves none out
  /// Told of each link to a folder, unreadable folder, dangling link and FIFO, socket or
  /// device (when the masks take its name) met (full path, a folder's without a trailing '/');
  /// may be empty.
  std::function<void(const QString& path, PassedOver why)> passedOver;
};

/// One entry of a tree listing. Paths use '/'; a folder's paths end in '/'.
struct ListedEntry {
  QString relativePath;         // below the listed folder
  QString path;                 // the full path
  bool isFolder = false;
  std::int64_t size = 0;        // a file's bytes; 0 for a folder
  std::int64_t modified = 0;    // last change, in seconds since 1970-01-01 UTC
  bool nameDecodes = true;      // the entry's own name is valid UTF-8, so `path` opens it
  bool isLink = false;          // a link to a file, reported as that file
};

enum class EntryAnswer { Continue, SkipFolder, Stop };

/// Reports every entry under `folder`, a folder before the entries inside it, the entries of
/// one folder in the byte order of their names. The masks apply to files only; every folder
/// is reported (none when `subfolders` is off). A report's SkipFolder for a folder leaves its
/// contents out; Stop ends the listing at once (Stopped).
ListingEnd ListFolderTree(const QString& folder, const ListingOptions& options,
                          const std::function<EntryAnswer(const ListedEntry&)>& report);

}  // namespace framework
