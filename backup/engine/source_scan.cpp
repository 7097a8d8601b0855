#include "backup/engine/source_scan.h"

#include <QFile>
#include <algorithm>
#include <sys/stat.h>

#include "framework/folder_lister.h"

namespace backup {
namespace {

constexpr qsizetype kShortenedHead = 20;
constexpr qsizetype kShortenedTail = 6;
constexpr int kShortenedDigits = 5;

// A name that the backup log and a disc can hold: the log separates its fields with TAB and
// its lines with CR LF, and '\' is the path separator of logs written on older machines.
bool nameFitsBackup(QStringView name) {
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c == u'\\') return false;
  return true;
}

QString withoutTrailingSlash(const QString& name) {
  return name.endsWith(u'/') ? name.chopped(1) : name;
}

// The text after the last '/'; the whole text when it holds none.
QStringView lastPart(QStringView path) { return path.mid(path.lastIndexOf(u'/') + 1); }

struct SourceFacts {
  enum Kind { Missing, Unusable, Folder, File } kind = Unusable;
  std::int64_t size = 0;
  std::int64_t modified = 0;
};

// Links are followed: the user chose the item. Anything but a folder or a regular file
// (missing, FIFO, socket, device) is unusable.
SourceFacts factsOf(const QString& path) {
  struct stat status {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
    return {SourceFacts::Missing};
  SourceFacts facts;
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
    result_.rows = std::move(leading);
  }

  ScanResult run() {
    if (!listSources()) {
      result_.end = ScanEnd::Cancelled;
    } else if (result_.rows.size() == leadingRows_) {
      result_.end = ScanEnd::NoSourceData;
    }
    return std::move(result_);
  }

 private:
  bool stopRequested() {
    host_.pump();
    return host_.cancelRequested();
  }

  // Each row is named, and on DVD cut, as it is listed: the listing gives the rows in their
  // final order (a folder before its contents), so the over-long names are numbered in it.
  void addRow(RowFlag flag, const QString& name, RowType type, std::int64_t size,
              std::int64_t modified, const QString& source) {
    LayoutRow row;
    row.flag = flag;
    row.nameOnDisc = insideShortenedFolder(name);
    if (row.nameOnDisc != name) row.originName = name;
    row.type = type;
    row.size = size;
    row.modified = modified;
    row.sourcePath = source;
    if (type == RowType::File) result_.totalBytes += size;
    if (flag != RowFlag::ProjectItem || type != RowType::File) shortenIfLong(row, name);
    const bool cut = request_.discType == DiscType::Dvd && type == RowType::File &&
                     size > kDvdSplitAbove;
    if (cut) {
      row.nameOnDisc += u'/';
      row.type = RowType::SplitFile;
    }
    const QString pieceName = cut ? row.nameOnDisc + QStringLiteral("Split") : QString();
    result_.rows.push_back(std::move(row));
    if (cut) appendPieces(pieceName, source, size);
  }

  // `listedName` is the row's name as listed, before any folder above it was shortened; it is
  // the name a restore gives back.
  void shortenIfLong(LayoutRow& row, const QString& listedName) {
    QStringView path(row.nameOnDisc);
    if (path.endsWith(u'/')) path.chop(1);
    if (CharacterCount(lastPart(path)) <= kLongestNameCharacters) return;
    row.originName = listedName;
    row.nameOnDisc = ShortenedName(path.toString(), ++shortened_);
    if (row.type != RowType::Folder) return;
    row.nameOnDisc += u'/';
    shortenedFolders_.push_back({listedName, row.nameOnDisc});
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
      const QString sourcePath =
          source.path.size() > 1 ? withoutTrailingSlash(source.path) : source.path;
      const QString name = lastPart(sourcePath).toString();
      const SourceFacts facts = factsOf(sourcePath);
      if (facts.kind == SourceFacts::Missing) leaveOut(sourcePath, LeftOutItem::Reason::Missing);
      if (facts.kind == SourceFacts::Missing || facts.kind == SourceFacts::Unusable ||
          name.isEmpty())
        continue;
      if (host_.cancelRequested()) return false;
      if (!nameFitsBackup(name)) {
        if (!leaveOutRefusedName(sourcePath, AnalysisHost::NameProblem::ForbiddenCharacter))
          return false;
      } else if (facts.kind == SourceFacts::File) {
        addRow(RowFlag::ProjectItem, name, RowType::File, facts.size, facts.modified, sourcePath);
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
      leaveOut(path, why == framework::PassedOver::LinkToFolder ? LeftOutItem::Reason::LinkToFolder
                                                               : LeftOutItem::Reason::Unreadable);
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
      if (!leaveOutRefusedName(withoutTrailingSlash(entry.path), problem))
        return framework::EntryAnswer::Stop;
      return entry.isFolder ? framework::EntryAnswer::SkipFolder : framework::EntryAnswer::Continue;
    }
    if (entry.isFolder)
      addRow(RowFlag::Listed, prefix + entry.relativePath, RowType::Folder, 0, entry.modified,
             withoutTrailingSlash(entry.path));
    else
      addRow(RowFlag::Listed, prefix + entry.relativePath, RowType::File, entry.size,
             entry.modified, entry.path);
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
};

}  // namespace

ScanResult ScanSources(const ScanRequest& request, AnalysisHost& host, Layout leading) {
  return Scanner(request, host, std::move(leading)).run();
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
  return path.left(head) + QStringLiteral("~$") +
         QStringLiteral("%1").arg(number, kShortenedDigits, 10, QLatin1Char('0')) +
         path.right(tail);
}

}  // namespace backup
