#include "backup/restore/disc_copier.h"

#include <QSet>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "backup/engine/backup_helpers.h"
#include "backup/restore/restore_texts.h"
#include "disclib/disclib.h"
#include "framework/lang_text.h"
#include "framework/number_format.h"

namespace backup {
namespace {

namespace t = restore_texts;
using framework::GetLangText;

constexpr int kPercent = 100;
constexpr mode_t kModeBits = 07777;
constexpr mode_t kModeWithoutRecord = 0644;
// Rows of the error list, each about 1.7 KB in the window: a log that names a hundred thousand
// missing files lists the first ones and sums up the rest in one row.
constexpr std::int64_t kMostListedErrors = 10000;
// Events run this often while files are copied: Stop and the window stay live, and a disc of
// many small files does not pay for the event loop file by file.
constexpr std::chrono::milliseconds kEventInterval{25};

std::string discPath(const QString& path) { return path.toStdString(); }

QString pieceName(const QString& base, int piece) {
  return base + QStringLiteral("Split.") + QStringLiteral("%1").arg(piece, 3, 10, QChar(u'0'));
}

/// The chunk routine handed to the disc library: the bar, events once, and Stop.
int chunkDone(std::int32_t chunks, void* context) {
  auto* copier = static_cast<DiscCopier*>(context);
  copier->progress(chunks);
  return framework::G().gCancel ? -1 : 0;
}

/// The look a restored file takes from its disc entry: the permissions and (from the log) the
/// time; when root restores, also the owner and group the disc records, and only then
/// set-user-id and set-group-id, which without their owner would hand another user's rights to
/// whoever owns the copy. A disc that records no permissions gives the usual ones, and no owner.
PendingFile::Look lookOf(const disclib::DiscEntry& entry, const QString& stamp, bool byRoot) {
  PendingFile::Look look;
  look.stamp = stamp;
  look.mode = kModeWithoutRecord;
  if (!entry.permissionsRecorded) return look;
  look.mode = static_cast<mode_t>(entry.mode) & kModeBits;
  if (byRoot) look.owner = std::make_pair(entry.owner, entry.group);
  else look.mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
  return look;
}

/// The text of the row of a file that is not restored: that the existing file is kept only
/// where a file of its name is there.
QString notRestoredText(const std::optional<struct stat>& existing, const framework::LangRef& kept,
                        const framework::LangRef& nothingKept) {
  return GetLangText(existing && S_ISREG(existing->st_mode) ? kept : nothingKept);
}

}  // namespace

/// A split file being joined: its pieces are appended to a temporary file beside the target,
/// which takes the target's place once every piece is in and the sizes agree with the log.
struct DiscCopier::Join {
  int line = 0;  // the split-file line
  QString target;
  std::optional<Existing> place;
  std::optional<PendingFile> file;  // only when the file is written
  QString base;                     // the disc folder of the pieces, ending in '/'
  QString stamp;
  int pieceCount = 0;
  int lastPieceDisc = 0;
  int pending = 0;      // the piece the next disc goes on with; 0 when none
  int awaited = 0;      // the disc it waits for: the one after the disc where it stopped
  bool write = false;   // the restore mode lets the file be written
  bool broken = false;  // a piece failed: the target stays as it was
  disclib::DiscEntry firstPiece;  // its permissions and owner are the file's
  std::int64_t fileSize = 0;
  std::int64_t written = 0;
  std::vector<std::int64_t> pieceSizes;  // of pieces 1..pieceCount, from the log's positions
};

DiscCopier::DiscCopier(RestoreHost& host, const CopyChoices& choices, const BackupLog& log)
    : host_(host), state_(StowmateG()), choices_(choices), log_(log),
      folder_(choices.targetFolder), byRoot_(::geteuid() == 0),
      restoredLines_(log.items.size(), false) {
  // The time zone as it stands now: every file's time is then converted without reading the
  // zone files again.
  ::tzset();
  for (int line = 0; line < static_cast<int>(log.items.size()); ++line)
    if (const BackupLogItem& item = log.items[static_cast<std::size_t>(line)]; item.type == '4')
      pieceLines_[item.name].lines.push_back(line);
  sinceEvents_.start();
}

DiscCopier::~DiscCopier() = default;

bool DiscCopier::ending() const {
  return state_.gCancel || state_.gDoneCode.load(std::memory_order_acquire) != 0;
}

void DiscCopier::restoreDisc(const DiscInHand& disc, DiscTally& tally) {
  disc_ = &disc;
  tally_ = &tally;
  openElsewhere_.reset();
  listedOnDisc_.clear();
  host_.doAddEvent(GetLangText(t::kStartRestoring));
  if (join_ && join_->pending > 0) {
    host_.setProgressCaption(GetLangText(t::kAppending) + QStringLiteral(" - ") + join_->target);
    runPieces(join_->pending);
  }
  // A split file that goes on beyond this disc leaves the disc's other lines to be restored
  // all the same: a log that lists any beside a middle piece loses none of them.
  if (!ending()) {
    for (int line = 0; line < static_cast<int>(log_.items.size()); ++line) {
      visitLine(line);
      letEventsRun();
      if (ending()) break;
    }
  }
  stampFolders();
}

void DiscCopier::visitLine(int line) {
  const BackupLogItem& item = log_.items[static_cast<std::size_t>(line)];
  if (item.disc != disc_->position) return;
  tally_->next = tally_->done;
  if (item.type == '1') restoreFolder(item);
  else if (item.type == '2') restoreFile(line);
  else if (item.type == '3') restoreSplitFile(line);
}

// An item whose name was shortened on the disc, or that lies in a folder whose name was, goes
// back under the name it had.
std::optional<QString> DiscCopier::relativeTargetOf(const BackupLogItem& item) {
  const QString& name = item.originName.isEmpty() ? item.name : item.originName;
  const auto relative = SafeRelativePath(name);
  if (!relative) addError(GetLangText(t::kUnsafeName), name);
  return relative;
}

bool DiscCopier::firstListing(const QString& relative, const QString& target) {
  const auto listing = listedOnDisc_.find(relative);
  if (listing == listedOnDisc_.end()) {
    listedOnDisc_.insert(relative, false);
    return true;
  }
  if (!listing.value()) addError(GetLangText(t::kListedAgain), target);
  listing.value() = true;
  return false;
}

void DiscCopier::addError(const QString& errorText, const QString& target) {
  state_.gSkippedFileCount.fetch_add(1, std::memory_order_relaxed);
  if (listedErrors_ == kMostListedErrors) {
    ++unlistedErrors_;
    return;
  }
  ++listedErrors_;
  host_.appendErrorRow({QString::number(disc_->position), disc_->label, errorText, target});
}

void DiscCopier::listUnlistedErrors(const DiscInHand& lastDisc) {
  if (unlistedErrors_ == 0) return;
  host_.appendErrorRow({QString::number(lastDisc.position), lastDisc.label,
                        GetLangText(t::kErrorsNotListed, framework::FormatGrouped(unlistedErrors_)),
                        QString()});
  unlistedErrors_ = 0;
}

void DiscCopier::restoreFolder(const BackupLogItem& item) {
  const auto relative = relativeTargetOf(item);
  if (!relative) return;
  int why = 0;
  if (folder_.makeFolder(*relative, why)) {
    RestoredFolder folder{*relative, item.modified, std::nullopt,
                          {nullptr, disc_->position, disc_->label}};
    // A folder whose disc records no permissions keeps those it was made with.
    if (const auto entry = disc_->reader->find(discPath(item.name));
        entry && entry->isFolder && entry->permissionsRecorded)
      folder.look = lookOf(*entry, item.modified, byRoot_);
    folders_.push_back(std::move(folder));
    return;
  }
  copyFailed(choices_.targetFolder + *relative, why);
}

std::optional<DiscCopier::Existing> DiscCopier::existingAt(const QString& relative,
                                                         const QString& target) {
  int why = 0;
  auto place = folder_.place(relative, why);
  if (!place) {
    copyFailed(target, why);
    return std::nullopt;
  }
  Existing existing{std::move(*place), std::nullopt};
  existing.status = StatusAt(existing.place);
  if (existing.status && S_ISLNK(existing.status->st_mode)) {
    copyFailed(target, ELOOP);
    return std::nullopt;
  }
  return existing;
}

void DiscCopier::restoreFile(int line) {
  const BackupLogItem& item = log_.items[static_cast<std::size_t>(line)];
  const auto relative = relativeTargetOf(item);
  if (!relative) return;
  const QString target = choices_.targetFolder + *relative;
  if (!firstListing(*relative, target)) return;
  const QString& source = item.name;
  const auto entry = disc_->reader->find(discPath(source));
  if (!entry || entry->isFolder) {
    addError(GetLangText(t::kSourceNotFound), target);
    return;
  }
  const auto existing = existingAt(*relative, target);
  if (!existing) return;
  // Another size than the log's is another file: a disc of another backup, or a source that
  // changed while it was burned.
  if (entry->size != item.size) {
    addError(notRestoredText(existing->status, t::kFileSize, t::kFileSizeNotRestored), target);
    return;
  }
  tally_->next = SaturatingSum(tally_->next, entry->size);
  bool write = true;
  if (choices_.mode != kReplaceAll && existing->status)
    write = shouldWrite(target, *existing->status, source, entry->size, item.modified);
  if (ending()) return;
  if (write) {
    host_.setProgressCaption(GetLangText(t::kCopying) + QStringLiteral(" - ") + target);
    if (copyOver(*entry, *existing, target, item.modified)) {
      ++tally_->filesAccessed;
      restoredLines_[static_cast<std::size_t>(line)] = true;
    }
  } else {
    ++tally_->filesSkipped;
    restoredLines_[static_cast<std::size_t>(line)] = true;
  }
  tally_->done = tally_->next;
  progress(0);
}

const FilesOpenElsewhere& DiscCopier::filesOpenElsewhere() {
  if (!openElsewhere_) openElsewhere_ = FilesOpenElsewhere::gather();
  return *openElsewhere_;
}

bool DiscCopier::shouldWrite(const QString& target, const struct stat& existing,
                             const QString& source, std::int64_t backedUpSize,
                             const QString& backedUpTime) {
  if (choices_.mode == kSkipExisting) return false;
  if (choices_.skipOpen && filesOpenElsewhere().holds(existing.st_dev, existing.st_ino))
    return false;
  if (choices_.skipSystem &&
      IsSystemEntry(existing.st_uid, S_ISREG(existing.st_mode) || S_ISDIR(existing.st_mode)))
    return false;
  const QString existingTime = TimeStamp(existing.st_mtime);
  if (choices_.mode == kReplaceOlder)
    return LeadingWholeNumber(existingTime) <= LeadingWholeNumber(backedUpTime);
  host_.setProgressCaption({});
  const std::int64_t existingSize = S_ISREG(existing.st_mode) ? existing.st_size : 0;
  switch (host_.askReplace({target, source, existingSize, backedUpSize, existingTime,
                            backedUpTime})) {
    case ReplaceAnswer::Replace: return true;
    case ReplaceAnswer::Keep: return false;
    case ReplaceAnswer::StopTask: state_.gCancel = true; return false;
  }
  return false;
}

bool DiscCopier::copyOver(const disclib::DiscEntry& source, const Existing& target,
                          const QString& targetPath, const QString& stamp) {
  folder_.sweepLeftovers(target.place);
  int why = 0;
  auto file = PendingFile::create(target.place, why);
  if (!file) {
    copyFailed(targetPath, why);
    return false;
  }
  if (!disc_->reader->copyInto(source.path, file->fd(), kCopyChunkBytes, &chunkDone, this,
                               &why) ||
      !file->place(lookOf(source, stamp, byRoot_), why)) {
    copyFailed(targetPath, why);
    return false;
  }
  return true;
}

void DiscCopier::copyFailed(const QString& target, int errorNumber) {
  if (state_.gCancel) {
    addError(GetLangText(t::kWriteInterrupted), target);
    return;
  }
  if (errorNumber == ELOOP) {
    addError(GetLangText(t::kLinkInTheWay), target);
    return;
  }
  const int code = errorNumber == EIO ? kReadFault : FileErrorCodeOf(errorNumber);
  addError(code == kOtherFileError ? QString::fromLocal8Bit(std::strerror(errorNumber))
                                   : FileErrorCodeText(code),
           target);
  if (code == kDiskFull) {
    driveFull_ = true;
    state_.gDoneCode.store(-1, std::memory_order_release);
  }
}

std::optional<DiscCopier::Join> DiscCopier::claimJoin(int line, const QString& target) {
  const auto& items = log_.items;
  const BackupLogItem& item = items[static_cast<std::size_t>(line)];
  Join join;
  join.line = line;
  join.target = target;
  join.fileSize = item.size;
  join.base = item.name.endsWith(u'/') ? item.name : item.name + u'/';
  join.stamp = item.modified;
  join.lastPieceDisc =
      static_cast<int>(std::clamp<std::int64_t>(item.endPos, 0, log_.summary.discCount));
  const std::int64_t count = item.splitNumber;
  if (join.fileSize <= 0 || count < 1) return std::nullopt;
  // The pieces' lines follow the split-file line, in order, and serve it alone: each piece
  // needs a line of its own, so the count is bounded by the unclaimed piece lines of that name
  // that follow. The lines read are claimed whether they agree or not.
  const auto named = pieceLines_.find(join.base + QStringLiteral("Split"));
  if (named == pieceLines_.end()) return std::nullopt;
  PieceLines& pieces = named.value();
  const auto claimed = pieces.lines.begin() + static_cast<std::ptrdiff_t>(pieces.claimed);
  const auto first =
      std::max(std::upper_bound(pieces.lines.begin(), pieces.lines.end(), line), claimed);
  if (count > pieces.lines.end() - first) return std::nullopt;
  std::int64_t end = 0;  // never negative: every piece ends after the one before
  for (auto at = first; at != first + count; ++at) {
    pieces.claimed = static_cast<std::size_t>(at - pieces.lines.begin()) + 1;
    const BackupLogItem& piece = items[static_cast<std::size_t>(*at)];
    const std::int64_t pieceEnd = piece.endPos;
    // startPos - 1 rather than end + 1: an end at the largest number has no next position.
    if (piece.splitNumber != static_cast<std::int64_t>(join.pieceSizes.size()) + 1 ||
        piece.startPos - 1 != end || pieceEnd <= end)
      return std::nullopt;
    join.pieceSizes.push_back(pieceEnd - end);
    end = pieceEnd;
  }
  if (join.pieceSizes.size() != static_cast<std::size_t>(count) || end != join.fileSize)
    return std::nullopt;
  join.pieceCount = static_cast<int>(count);
  return join;
}

void DiscCopier::restoreSplitFile(int line) {
  const BackupLogItem& item = log_.items[static_cast<std::size_t>(line)];
  const auto relative = relativeTargetOf(item);
  const QString target = relative ? choices_.targetFolder + *relative : QString();
  // A line that lists a path again leaves the split file in hand alone.
  if (relative && !firstListing(*relative, target)) return;
  // A split file waiting for its next disc cannot go on once another one begins.
  if (join_) abandonJoin();
  if (!relative) return;
  auto join = claimJoin(line, target);
  if (!join) {
    addError(GetLangText(t::kSplitLineDamaged), target);
    return;
  }
  join->place = existingAt(*relative, target);
  if (!join->place) return;
  join->write = true;
  if (choices_.mode != kReplaceAll && join->place->status)
    join->write = shouldWrite(target, *join->place->status, target, join->fileSize,
                              item.modified);
  if (ending()) return;
  // An existing file kept by the user's choice is restored as chosen, whatever comes of the
  // pieces.
  if (!join->write) restoredLines_[static_cast<std::size_t>(line)] = true;
  join_ = std::make_unique<Join>(std::move(*join));
  if (join_->write) {
    folder_.sweepLeftovers(join_->place->place);
    int why = 0;
    join_->file = PendingFile::create(join_->place->place, why);
    if (!join_->file) {
      copyFailed(target, why);
      join_->broken = true;
    }
  }
  runPieces(1);
}

void DiscCopier::runPieces(int firstPiece) {
  Join& join = *join_;
  join.pending = 0;
  for (int piece = firstPiece; piece <= join.pieceCount; ++piece) {
    const QString path = pieceName(join.base, piece);
    const auto entry = disc_->reader->find(discPath(path));
    if (entry && !entry->isFolder) {
      tally_->next = SaturatingSum(tally_->next, entry->size);
      if (piece == 1) join.firstPiece = *entry;
      if (!join.write) {
        ++tally_->filesSkipped;
      } else if (!join.broken) {
        host_.setProgressCaption(GetLangText(t::kAppending) + QStringLiteral(" - ") + join.target);
        appendPiece(piece, path, entry->size);
      }
    } else if (join.lastPieceDisc > disc_->position) {
      join.pending = piece;
      join.awaited = disc_->position + 1;
      return;
    } else if (!join.write) {
      ++tally_->filesSkipped;
    } else if (!join.broken) {
      addError(GetLangText(t::kSourceNotFound), join.target);
      join.broken = true;
    }
    tally_->done = tally_->next;
    progress(0);
    if (ending()) {
      endJoin();
      return;
    }
  }
  finishJoin();
}

void DiscCopier::appendPiece(int piece, const QString& discPath, std::int64_t size) {
  Join& join = *join_;
  if (join.pieceSizes[static_cast<std::size_t>(piece - 1)] != size) {
    addError(GetLangText(t::kPieceSize), join.target);
    join.broken = true;
    return;
  }
  int why = 0;
  if (!disc_->reader->copyInto(discPath.toStdString(), join.file->fd(), kCopyChunkBytes,
                               &chunkDone, this, &why)) {
    copyFailed(join.target, why);
    join.broken = true;
    return;
  }
  join.written = SaturatingSum(join.written, size);
}

void DiscCopier::finishJoin() {
  Join& join = *join_;
  if (join.write && !join.broken) {
    int why = 0;
    if (join.written != join.fileSize) {
      addError(notRestoredText(join.place->status, t::kJoinIncomplete,
                               t::kJoinIncompleteNotRestored),
               join.target);
    } else if (!join.file->place(lookOf(join.firstPiece, join.stamp, byRoot_), why)) {
      copyFailed(join.target, why);
    } else {
      // Its pieces reached the target only now, whichever discs they came from.
      tally_->filesAccessed = SaturatingSum(tally_->filesAccessed, join.pieceCount);
      restoredLines_[static_cast<std::size_t>(join.line)] = true;
    }
  }
  endJoin();
}

void DiscCopier::abandonJoin() {
  if (join_->write && !join_->broken && !state_.gCancel)
    addError(notRestoredText(join_->place->status, t::kJoinIncomplete,
                             t::kJoinIncompleteNotRestored),
             join_->target);
  endJoin();
}

void DiscCopier::endJoin() {
  joinEnds_.insert(join_->line, disc_->position);
  join_.reset();
}

int DiscCopier::awaitedDisc() const { return join_ ? join_->awaited : 0; }

void DiscCopier::abandonPendingJoin(const DiscInHand& awaited) {
  if (!join_) return;
  disc_ = &awaited;
  abandonJoin();
  disc_ = nullptr;
}

void DiscCopier::stampFolders() {
  for (const RestoredFolder& folder : folders_) {
    int why = 0;
    if (const auto place = folder_.place(folder.relative, why)) StampFolder(*place, folder.stamp);
  }
}

void DiscCopier::finishFolders(const DiscInHand& lastDisc) {
  // Times first: permissions change no folder's time, and a folder that keeps its owner out
  // keeps the folders inside it from being reached.
  stampFolders();
  struct Closing {
    QString relative;
    PendingFile::Look look;
    DiscInHand disc;
  };
  std::vector<Closing> closing;
  QSet<QString> given;
  for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
    if (folder->look && !given.contains(folder->relative)) {
      given.insert(folder->relative);
      closing.push_back({folder->relative, *folder->look, folder->disc});
    }
  for (const TargetFolder::OpenedFolder& opened : folder_.openedFolders())
    if (!given.contains(opened.relative)) {
      given.insert(opened.relative);
      PendingFile::Look former;
      former.mode = opened.formerMode;
      closing.push_back({opened.relative, former, lastDisc});
    }
  // Inner folders first: an outer one may lose the permissions that lead into it.
  std::stable_sort(closing.begin(), closing.end(), [](const Closing& a, const Closing& b) {
    return a.relative.count(u'/') > b.relative.count(u'/');
  });
  for (const Closing& folder : closing) {
    int why = 0;
    const auto place = folder_.place(folder.relative, why);
    if (place && GiveFolderItsLook(*place, folder.look, why)) continue;
    disc_ = &folder.disc;
    copyFailed(choices_.targetFolder + folder.relative, why);
    disc_ = nullptr;
  }
}

bool DiscCopier::restored(int line) const {
  return line >= 0 && static_cast<std::size_t>(line) < restoredLines_.size() &&
         restoredLines_[static_cast<std::size_t>(line)];
}

int DiscCopier::joinEndedOn(int line) const { return joinEnds_.value(line, 0); }

void DiscCopier::progress(std::int64_t chunks) {
  DiscTally& tally = *tally_;
  if (tally.total < tally.done) tally.total = SaturatingSum(tally.done, kCopyChunkBytes);
  const double finished = static_cast<double>(tally.done) + static_cast<double>(chunks * kCopyChunkBytes);
  const int percent = tally.total > 0
                          ? std::min(kPercent, static_cast<int>(std::floor(
                                                   finished / static_cast<double>(tally.total) * kPercent)))
                          : kPercent;
  if (percent > tally.bar) {
    tally.bar = percent;
    host_.setProgressFill(percent);
  }
  letEventsRun();
}

void DiscCopier::letEventsRun() {
  if (sinceEvents_.elapsed() < kEventInterval.count()) return;
  host_.yieldOnce();
  sinceEvents_.start();
}

}  // namespace backup
