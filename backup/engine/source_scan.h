#pragma once
// The first half of a backup's analysis: the project's sources expanded into the flat, ordered
// layout of everything that goes onto the backup discs. Each project item is listed (a folder
// with the project's include and exclude masks applied to its files, its subfolders when its
// Subfolder box is checked), each listed folder comes before its contents; once the listing
// is in, over-long names are shortened and numbered in that order (what lies inside a shortened
// folder follows it there; a number whose short name another entry of the folder has already
// is passed over), and on DVD every file above 1.5 GiB is cut into pieces of 1 GiB.
// What the set will lack is accounted for: missing project items, the system root as an item,
// links to folders, dangling links, unreadable folders, pipes, sockets and devices inside a
// folder or as an item, and names the user chose to leave out; so is a link to a file, which the
// set holds as a copy of the file it leads to.
// Thread: the caller's; blocking; events are pumped through the host.
#include <QString>
#include <cstdint>
#include <vector>

#include "backup/engine/analysis_host.h"
#include "backup/engine/backup_options.h"
#include "backup/engine/layout_row.h"

namespace backup {

/// A name part longer than this many characters is shortened, except a project file's.
inline constexpr qsizetype kLongestNameCharacters = 107;
/// On DVD, files above this many bytes are cut into pieces of kPieceBytes, the last one
/// taking the rest.
inline constexpr std::int64_t kDvdSplitAbove = 1610612736;
inline constexpr std::int64_t kPieceBytes = 1073741824;

struct ScanSource {
  QString path;             // the source file or folder
  bool subfolders = true;   // a folder's Subfolder box
};

struct ScanRequest {
  std::vector<ScanSource> sources;  // the project items, in project order
  QString includeMask;              // empty takes every file
  QString excludeMask;
  DiscType discType = DiscType::Dvd;
};

enum class ScanEnd { Complete, Cancelled, NoSourceData };

/// A source item that the set does not hold as it stands, and why: one left out, or a link to a
/// file (LinkToFile), held as a copy of that file.
struct LeftOutItem {
  enum class Reason {
    Missing,
    LinkToFolder,
    Unreadable,
    NameRefused,
    NotFileOrFolder,
    LinkToFile,
    DanglingLink,
    SystemRoot,
  };
  QString path;
  Reason reason = Reason::Missing;
  bool operator==(const LeftOutItem&) const = default;
};

struct ScanResult {
  ScanEnd end = ScanEnd::Complete;
  Layout rows;                  // `leading` and then the sources' rows, in disc order
  std::int64_t totalBytes = 0;  // all files found, before any splitting
  std::vector<LeftOutItem> leftOut;  // in the order they were met
};

/// Lists, names, orders and (on DVD) splits the sources into rows after `leading` (the rows
/// that go before them, such as the backup log's). A cancel leaves the rows made so far;
/// NoSourceData means that no row was added.
ScanResult ScanSources(const ScanRequest& request, AnalysisHost& host, Layout leading = {});

/// Whether `path` is the system root ("/", or more '/' and nothing else): it has no name of its
/// own to go under on a disc, and it holds the system's running state (/proc, /sys, /dev).
bool IsSystemRoot(QStringView path);

/// The characters of `name` as a reader counts them: a character outside the Basic
/// Multilingual Plane is one.
qsizetype CharacterCount(QStringView name);

/// The shortened form of `path` (a name on disc without its trailing '/'): its first 20
/// characters, "~$", `number` with at least five digits, its last 6 characters. A character
/// outside the Basic Multilingual Plane is never cut in two.
QString ShortenedName(const QString& path, std::int64_t number);

}  // namespace backup
