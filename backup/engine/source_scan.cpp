#include "backup/engine/source_scan.h"

#include <QFile>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "framework/folder_lister.h"

namespace backup {
namespace {

constexpr qsizetype kShortenedHead = 20;
constexpr qsizetype kShortenedTail = 6;
constexpr int kShortenedDigits = 5;

// A name that the backup log and a disc can hold: the log separates its fields with TAB and
// its lines with CR LF, and '\' is the path separator of logs from the other system.
bool nameFitsBackup(QStringView name) {
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c == u'\\') return false;
  return true;
}

qsizetype utf8Length(QStringView text) {
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

QString withoutTrailingSlash(const QString& name) {
  return name.endsWith(u'/') ? name.chopped(1) : name;
}

// The text after the last '/'; the whole text when it holds none.
QStringView lastPart(QStringView path) { return path.mid(path.lastIndexOf(u'/') + 1); }

struct SourceFacts {
  enum Kind { Unusable, Folder, File } kind = Unusable;
  std::int64_t size = 0;
  std::int64_t modified = 0;
};

// Links are followed: the user chose the item. Anything but a folder or a regular file
// (missing, FIFO, socket, device) is unusable.
SourceFacts factsOf(const QString& path) {
  struct stat status {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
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
  Scanner(const ScanRequest& request, AnalysisHost& host) : request_(request), host_(host) {}

  ScanResult run() {
    if (!listSources()) return cancelled();
    if (result_.rows.empty()) {
      result_.end = ScanEnd::NoSourceData;
      return std::move(result_);
    }
    if (!shortenLongNames()) return cancelled();
    host_.showProgress(AnalysisPhase::Sorting, QString());
    if (request_.discType == DiscType::Dvd && !splitLargeFiles()) return cancelled();
    return std::move(result_);
  }

 private:
  ScanResult cancelled() {
    result_.end = ScanEnd::Cancelled;
    return std::move(result_);
  }

  bool stopRequested() {
    host_.pump();
    return host_.cancelRequested();
  }

  void addRow(RowFlag flag, const QString& name, RowType type, std::int64_t size,
              std::int64_t modified, const QString& source) {
    LayoutRow row;
    row.flag = flag;
    row.nameOnDisc = name;
    row.type = type;
    row.size = size;
    row.modified = TimeStamp(modified);
    row.sourcePath = source;
    if (type == RowType::File) result_.totalBytes += size;
    result_.rows.push_back(std::move(row));
  }

  // False when the user cancelled.
  bool listSources() {
    for (const ScanSource& source : request_.sources) {
      host_.showProgress(AnalysisPhase::Listing, source.path);
      const QString sourcePath =
          source.path.size() > 1 ? withoutTrailingSlash(source.path) : source.path;
      const QString name = lastPart(sourcePath).toString();
      const SourceFacts facts = factsOf(sourcePath);
      if (facts.kind == SourceFacts::Unusable || name.isEmpty()) continue;
      if (host_.cancelRequested()) return false;
      if (!nameFitsBackup(name)) {
        host_.askIgnoreName(source.path);
      } else if (facts.kind == SourceFacts::File) {
        addRow(RowFlag::ProjectItem, name, RowType::File, facts.size, facts.modified, sourcePath);
      } else {
        addRow(RowFlag::ProjectItem, name + u'/', RowType::Folder, 0, facts.modified, QString());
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
    const framework::ListingEnd end =
        framework::ListFolderTree(folder, options, [&](const framework::ListedEntry& entry) {
          return addListed(entry, prefix);
        });
    return end == framework::ListingEnd::Complete;
  }

  framework::EntryAnswer addListed(const framework::ListedEntry& entry, const QString& prefix) {
    // The names above the entry were taken already, so the whole relative path is checked.
    if (!entry.nameDecodes || !nameFitsBackup(entry.relativePath)) {
      host_.askIgnoreName(entry.path);
      if (host_.cancelRequested()) return framework::EntryAnswer::Stop;
      return entry.isFolder ? framework::EntryAnswer::SkipFolder : framework::EntryAnswer::Continue;
    }
    if (entry.isFolder)
      addRow(RowFlag::Listed, prefix + entry.relativePath, RowType::Folder, 0, entry.modified,
             QString());
    else
      addRow(RowFlag::Listed, prefix + entry.relativePath, RowType::File, entry.size,
             entry.modified, entry.path);
    return stopRequested() ? framework::EntryAnswer::Stop : framework::EntryAnswer::Continue;
  }

  // Only the row itself is renamed: the rows inside a shortened folder keep their names.
  bool shortenLongNames() {
    host_.showProgress(AnalysisPhase::CheckingNames, QString());
    std::int64_t shortened = 0;
    for (LayoutRow& row : result_.rows) {
      if (row.flag == RowFlag::ProjectItem && row.type == RowType::File) continue;
      if (stopRequested()) return false;
      const QString path = withoutTrailingSlash(row.nameOnDisc);
      if (utf8Length(lastPart(path)) <= kLongestNameBytes) continue;
      row.originName = row.nameOnDisc;
      row.nameOnDisc = ShortenedName(path, ++shortened);
      if (row.type == RowType::Folder) row.nameOnDisc += u'/';
    }
    return true;
  }

  bool splitLargeFiles() {
    std::vector<LayoutRow> rows;
    rows.reserve(result_.rows.size());
    for (LayoutRow& row : result_.rows) {
      if (stopRequested()) return false;
      if (row.type != RowType::File || row.size <= kDvdSplitAbove) {
        rows.push_back(std::move(row));
        continue;
      }
      row.nameOnDisc += u'/';
      row.type = RowType::SplitFile;
      const QString pieceName = row.nameOnDisc + QStringLiteral("Split");
      const QString source = row.sourcePath;
      const std::int64_t size = row.size;
      rows.push_back(std::move(row));
      appendPieces(rows, pieceName, source, size);
    }
    result_.rows = std::move(rows);
    return true;
  }

  static void appendPieces(std::vector<LayoutRow>& rows, const QString& pieceName,
                           const QString& source, std::int64_t size) {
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
      rows.push_back(std::move(piece));
    }
  }

  const ScanRequest& request_;
  AnalysisHost& host_;
  ScanResult result_;
};

}  // namespace

ScanResult ScanSources(const ScanRequest& request, AnalysisHost& host) {
  return Scanner(request, host).run();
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

QString TimeStamp(std::int64_t secondsSinceEpoch) {
  const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local {};
  if (!::localtime_r(&time, &local)) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return QString::fromLatin1(text);
}

}  // namespace backup
