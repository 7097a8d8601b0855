#include "backup/engine/source_scan.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "framework/folder_lister.h"

namespace backup {
namespace {

constexpr qsizetype kShortenedHead = 20;
constexpr qsizetype kShortenedTail = 6;
constexpr int kShortenedDigits = 5;
const QString kShortenedMark = QStringLiteral("~$");

// A name that the backup log and a disc can hold: the log separates its fields with TAB and
// its lines with CR LF, and '\' is the path separator of logs written on older machines.
bool nameFitsBackup(QStringView name) {
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c == u'\\') return false;
  return true;
}

// `path` without the '/'s at its end; the system root stays "/".
QString withoutTrailingSlashes(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

// The text after the last '/'; the whole text when it holds none.
QStringView lastPart(QStringView path) { return path.mid(path.lastIndexOf(u'/') + 1); }

LeftOutItem::Reason leftOutReason(framework::PassedOver why) {
  switch (why) {
    case framework::PassedOver::LinkToFolder: return LeftOutItem::Reason::LinkToFolder;
    case framework::PassedOver::Unreadable: return LeftOutItem::Reason::Unreadable;
    case framework::PassedOver::DanglingLink: return LeftOutItem::Reason::DanglingLink;
    case framework::PassedOver::NotFileOrFolder: return LeftOutItem::Reason::NotFileOrFolder;
  }
  return LeftOutItem::Reason::Unreadable;
}

struct SourceFacts {
  enum Kind { Unusable, Folder, File } kind = Unusable;
  LeftOutItem::Reason unusableBecause = LeftOutItem::Reason::NotFileOrFolder;  // when Unusable
  bool isLink = false;
  std::int64_t size = 0;
  std::int64_t modified = 0;
};

// Links are followed: the user chose the item. Anything but a folder or a regular file is
// unusable: the system root, a missing item, a dangling link, a FIFO, socket or device.
SourceFacts factsOf(const QString& path) {
  if (IsSystemRoot(path)) return {SourceFacts::Unusable, LeftOutItem::Reason::SystemRoot};
  const QByteArray encoded = QFile::encodeName(path);
  struct stat own {};
  if (path.isEmpty() || ::lstat(encoded.constData(), &own) != 0)
    return {SourceFacts::Unusable, LeftOutItem::Reason::Missing};
  struct stat status = own;
  if (S_ISLNK(own.st_mode) && ::stat(encoded.constData(), &status) != 0)
    return {SourceFacts::Unusable, leftOutReason(framework::LinkTargetFailure(errno))};
  SourceFacts facts;
  facts.isLink = S_ISLNK(own.st_mode);
  facts.modified = static_cast<std::int64_t>(status.st_mtime);
  if (S_ISDIR(status.st_mode)) {
    facts.kind = SourceFacts::Folder;
  } else if (S_ISREG(status.st_mode)) {
    facts.kind = SourceFacts::File;
    facts.size = static_cast<std::int64_t>(status.st_size);
  }
  return facts;
}

class Scanner {
 public:
  Scanner(const ScanRequest& request, AnalysisHost& host, Layout leading)
      : request_(request), host_(host), leadingRows_(leading.size()) {
    for (const LayoutRow& row : leading) takeName(row.nameOnDisc);
    result_.rows = std::move(leading);
  }

  ScanResult run() {
    if (!listSources()) {
      result_.end = ScanEnd::Cancelled;
    } else if (result_.rows.size() == leadingRows_) {
      result_.end = ScanEnd::NoSourceData;
    } else {
      nameListedRows();
    }
    return std::move(result_);
  }

 private:
  bool stopRequested() {
    host_.pump();
    return host_.cancelRequested();
  }

  // Rows are named only once the whole listing is in: a shortened name must differ from
  // every name of its folder, and a user's file that looks like one may be listed after it.
  void addRow(RowFlag flag, const QString& name, RowType type, std::int64_t size,
              std::int64_t modified, const QString& source) {
    LayoutRow row;
    row.flag = flag;
    row.nameOnDisc = name;
    row.type = type;
    row.size = size;
    row.modified = modified;
    row.sourcePath = source;
    if (type == RowType::File) result_.totalBytes += size;
    takeName(name);
    result_.rows.push_back(std::move(row));
  }

  // Over-long names are shortened and numbered in the listing's order (a folder before its
  // contents), what lies inside a shortened folder follows it, and on DVD big files are cut.
  void nameListedRows() {
    Layout listed = std::move(result_.rows);
    result_.rows = Layout();
    result_.rows.reserve(listed.size());
    for (qsizetype r = 0; r < listed.size(); ++r) {
      LayoutRow& row = listed[r];
      if (r < leadingRows_) {
        result_.rows.push_back(std::move(row));
        continue;
      }
      const QString listedName = row.nameOnDisc;
      row.nameOnDisc = insideShortenedFolder(listedName);
      if (row.nameOnDisc != listedName) row.originName = listedName;
      if (row.flag != RowFlag::ProjectItem || row.type != RowType::File)
        shortenIfLong(row, listedName);
      const bool cut = request_.discType == DiscType::Dvd && row.type == RowType::File &&
                       row.size > kDvdSplitAbove;
      if (cut) {
        row.nameOnDisc += u'/';
        row.type = RowType::SplitFile;
      }
      const QString pieceName = cut ? row.nameOnDisc + QStringLiteral("Split") : QString();
      const QString source = row.sourcePath;
      const std::int64_t size = row.size;
      result_.rows.push_back(std::move(row));
      if (cut) appendPieces(pieceName, source, size);
    }
  }

  // `listedName` is the row's name as listed, before any folder above it was shortened; it is
  // the name a restore gives back.
  void shortenIfLong(LayoutRow& row, const QString& listedName) {
    QStringView path(row.nameOnDisc);
    if (path.endsWith(u'/')) path.chop(1);
    if (CharacterCount(lastPart(path)) <= kLongestNameCharacters) return;
    row.originName = listedName;
    row.nameOnDisc = freeShortenedName(path.toString());
    if (row.type != RowType::Folder) return;
    row.nameOnDisc += u'/';
    shortenedFolders_.push_back({listedName, row.nameOnDisc});
  }

  // The next numbered short form of `path` that no other entry of its folder has. Letter case
  // is not counted, so the names stay apart for a reader that does not count it either.
  QString freeShortenedName(const QString& path) {
    for (;;) {
      QString name = ShortenedName(path, ++shortened_);
      if (takeName(name)) return name;
    }
  }

  // Remembers a name on the disc (a folder's with or without its '/') that a shortened name
  // could equal; false when it was taken already. Only a name holding the mark of a short form
  // can equal one. Listed names stand for names on the disc: what moves with a shortened folder
  // lies below a name that is taken itself.
  bool takeName(QStringView name) {
    if (name.endsWith(u'/')) name.chop(1);
    if (!lastPart(name).contains(kShortenedMark)) return true;
    const QString folded = name.toString().toCaseFolded();
    if (takenNames_.contains(folded)) return false;
    takenNames_.insert(folded);
    return true;
  }

  // The listing names an entry by the folders it was found in; inside a shortened folder it
  // goes under the shortened name, the deepest shortened folder deciding.
  QString insideShortenedFolder(const QString& listedName) const {
    const ShortenedFolder* holder = nullptr;
    for (const ShortenedFolder& folder : shortenedFolders_)
      if (listedName.startsWith(folder.listedName) &&
          (!holder || folder.listedName.size() > holder->listedName.size()))
        holder = &folder;
    return holder ? holder->nameOnDisc + listedName.mid(holder->listedName.size())
                  : listedName;
  }

  void appendPieces(const QString& pieceName, const QString& source, std::int64_t size) {
    std::int64_t offset = 0;
    for (std::int64_t number = 1; offset < size; ++number) {
      LayoutRow piece;
      piece.flag = RowFlag::Listed;
      piece.nameOnDisc = pieceName;
      piece.type = RowType::Piece;
      piece.sourcePath = source;
      piece.splitNumber = number;
      piece.startPos = offset + 1;
      piece.size = std::min(kPieceBytes, size - offset);
      offset += piece.size;
      piece.endPos = offset;
      result_.rows.push_back(std::move(piece));
    }
  }

  // False when the user cancelled.
  bool listSources() {
    for (const ScanSource& source : request_.sources) {
      host_.showProgress(AnalysisPhase::Listing, source.path);
      const QString sourcePath = withoutTrailingSlashes(source.path);
      const QString name = lastPart(sourcePath).toString();
      const SourceFacts facts = factsOf(sourcePath);
      if (facts.kind == SourceFacts::Unusable) {
        leaveOut(sourcePath, facts.unusableBecause);
        continue;
      }
      if (host_.cancelRequested()) return false;
      if (!nameFitsBackup(name)) {
        if (!leaveOutRefusedName(sourcePath, AnalysisHost::NameProblem::ForbiddenCharacter))
          return false;
      } else if (facts.kind == SourceFacts::File) {
        addRow(RowFlag::ProjectItem, name, RowType::File, facts.size, facts.modified, sourcePath);
        if (facts.isLink) leaveOut(sourcePath, LeftOutItem::Reason::LinkToFile);
      } else {
        addRow(RowFlag::ProjectItem, name + u'/', RowType::Folder, 0, facts.modified, sourcePath);
        if (!listFolder(sourcePath, name + u'/', source.subfolders)) return false;
      }
      if (stopRequested()) return false;
    }
    return true;
  }

  bool listFolder(const QString& folder, const QString& prefix, bool subfolders) {
    framework::ListingOptions options;
    options.subfolders = subfolders;
    options.includeMask = request_.includeMask.trimmed();
    options.excludeMask = request_.excludeMask.trimmed();
    options.passedOver = [this](const QString& path, framework::PassedOver why) {
      leaveOut(path, leftOutReason(why));
    };
    const framework::ListingEnd end =
        framework::ListFolderTree(folder, options, [&](const framework::ListedEntry& entry) {
          return addListed(entry, prefix);
        });
    return end == framework::ListingEnd::Complete;
  }

  framework::EntryAnswer addListed(const framework::ListedEntry& entry, const QString& prefix) {
    // The folders above the entry were taken already: its own name is what is left to check.
    QStringView name(entry.relativePath);
    if (entry.isFolder) name.chop(1);
    if (!entry.nameDecodes || !nameFitsBackup(lastPart(name))) {
      const auto problem = entry.nameDecodes ? AnalysisHost::NameProblem::ForbiddenCharacter
                                             : AnalysisHost::NameProblem::Undecodable;
      if (!leaveOutRefusedName(withoutTrailingSlashes(entry.path), problem))
        return framework::EntryAnswer::Stop;
      return entry.isFolder ? framework::EntryAnswer::SkipFolder : framework::EntryAnswer::Continue;
    }
    if (entry.isFolder)
      addRow(RowFlag::Listed, prefix + entry.relativePath, RowType::Folder, 0, entry.modified,
             withoutTrailingSlashes(entry.path));
    else
      addRow(RowFlag::Listed, prefix + entry.relativePath, RowType::File, entry.size,
             entry.modified, entry.path);
    if (entry.isLink) leaveOut(entry.path, LeftOutItem::Reason::LinkToFile);
    return stopRequested() ? framework::EntryAnswer::Stop : framework::EntryAnswer::Continue;
  }

  void leaveOut(const QString& path, LeftOutItem::Reason reason) {
    result_.leftOut.push_back({path, reason});
  }

  // Asks about a name a disc cannot hold; false when the user cancelled the analysis.
  bool leaveOutRefusedName(const QString& path, AnalysisHost::NameProblem problem) {
    host_.askIgnoreName(path, problem);
    if (host_.cancelRequested()) return false;
    leaveOut(path, LeftOutItem::Reason::NameRefused);
    return true;
  }

  struct ShortenedFolder {
    QString listedName;  // both end in '/'
    QString nameOnDisc;
  };

  const ScanRequest& request_;
  AnalysisHost& host_;
  const qsizetype leadingRows_;
  ScanResult result_;
  std::int64_t shortened_ = 0;
  std::vector<ShortenedFolder> shortenedFolders_;
  QSet<QString> takenNames_;  // case-folded, folders without their '/'
};

}  // namespace

ScanResult ScanSources(const ScanRequest& request, AnalysisHost& host, Layout leading) {
  return Scanner(request, host, std::move(leading)).run();
}

bool IsSystemRoot(QStringView path) {
  return !path.isEmpty() && std::all_of(path.begin(), path.end(), [](QChar c) { return c == u'/'; });
}

qsizetype CharacterCount(QStringView name) {
  return name.size() - std::count_if(name.begin(), name.end(),
                                     [](QChar c) { return c.isLowSurrogate(); });
}

QString ShortenedName(const QString& path, std::int64_t number) {
  qsizetype head = std::min(kShortenedHead, path.size());
  if (head > 0 && head < path.size() && path[head - 1].isHighSurrogate()) --head;
  qsizetype tail = std::min(kShortenedTail, path.size());
  if (tail > 0 && tail < path.size() && path[path.size() - tail].isLowSurrogate()) --tail;
  return path.left(head) + kShortenedMark +
         QStringLiteral("%1").arg(number, kShortenedDigits, 10, QLatin1Char('0')) +
         path.right(tail);
}

}  // namespace backup
