#include "backup/restore/disc_copier.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <map>

#include "backup/engine/backup_helpers.h"
#include "backup/engine/file_utility.h"
#include "backup/restore/restore_texts.h"
#include "backup/restore/target_files.h"
#include "disclib/disclib.h"
#include "framework/lang_text.h"

namespace backup {
namespace {

namespace t = restore_texts;
using framework::GetLangText;

constexpr int kPercent = 100;

std::int64_t numberIn(const QStringList& item, int field) {
  return LeadingWholeNumber(item[field]);
}

std::string discPath(const QString& path) { return path.toStdString(); }

/// The chunk routine handed to the disc library: the bar, events once, and Stop.
int chunkDone(std::int32_t chunks, void* context) {
  auto* copier = static_cast<DiscCopier*>(context);
  copier->progress(chunks);
  return framework::G().gCancel ? -1 : 0;
}

}  // namespace

/// A split file being joined: its pieces are appended to a temporary file beside the target,
/// which takes the target's place once every piece is in and the sizes agree with the log.
struct DiscCopier::Join {
  QString target;
  QString temporary;  // empty until created; only when the file is written
  QString base;       // the disc folder of the pieces, ending in '/'
  QString stamp;
  int pieceCount = 0;
  int lastPieceDisc = 0;
  int pending = 0;     // the piece the next disc goes on with; 0 when none
  bool write = false;  // the restore mode lets the file be written
  bool broken = false; // a piece failed: the target stays as it was
  bool replacing = false;
  std::int64_t fileSize = 0;
  std::int64_t written = 0;
  std::map<int, std::int64_t> pieceSizes;  // by piece number, from the log's positions
};

DiscCopier::DiscCopier(RestoreHost& host, const CopyChoices& choices, const BackupLog& log)
    : host_(host), state_(StowmateG()), choices_(choices), log_(log) {}

DiscCopier::~DiscCopier() { dropJoin(); }

bool DiscCopier::ending() const {
  return state_.gCancel || state_.gDoneCode.load(std::memory_order_acquire) != 0;
}

void DiscCopier::restoreDisc(const DiscInHand& disc, DiscTally& tally) {
  disc_ = &disc;
  tally_ = &tally;
  host_.doAddEvent(GetLangText(t::kStartRestoring));
  if (join_ && join_->pending > 0) {
    host_.setProgressCaption(GetLangText(t::kAppending) + QStringLiteral(" - ") + join_->target);
    runPieces(join_->pending);
  }
  if ((join_ && join_->pending > 0) || ending()) return;
  for (int line = 0; line < log_.items.size(); ++line) {
    visitLine(line);
    host_.yieldOnce();
    if (ending()) break;
  }
}

void DiscCopier::visitLine(int line) {
  const QStringList& item = log_.items[line];
  if (item[kLogDisc] != QString::number(disc_->position)) return;
  tally_->next = tally_->done;
  const QString& type = item[kLogType];
  if (type == u"1") restoreFolder(item);
  else if (type == u"2") restoreFile(item);
  else if (type == u"3") restoreSplitFile(line);
}

std::optional<QString> DiscCopier::targetOf(const QString& name) {
  const auto relative = SafeRelativePath(name);
  if (!relative) {
    addError(GetLangText(t::kUnsafeName), name);
    return std::nullopt;
  }
  return choices_.targetFolder + *relative;
}

void DiscCopier::addError(const QString& errorText, const QString& target) {
  state_.gSkippedFileCount.fetch_add(1, std::memory_order_relaxed);
  host_.appendErrorRow({QString::number(disc_->position), disc_->label, errorText, target});
}

void DiscCopier::restoreFolder(const QStringList& item) {
  const auto target = targetOf(item[kLogName]);
  if (!target || CreateFolder(*target)) return;
  const int code = LastFileErrorCode();
  addError(FileErrorCodeText(code), *target);
  if (code == kDiskFull) {
    driveFull_ = true;
    state_.gDoneCode.store(-1, std::memory_order_release);
  }
}

void DiscCopier::restoreFile(const QStringList& item) {
  const QString& origin = item[kLogOriginName];
  const auto target = targetOf(origin.isEmpty() ? item[kLogName] : origin);
  if (!target) return;
  const QString& source = item[kLogName];
  const auto entry = disc_->reader->find(discPath(source));
  if (!entry || entry->isFolder) {
    addError(GetLangText(t::kSourceNotFound), *target);
    return;
  }
  tally_->next += entry->size;
  bool write = true;
  if (choices_.mode != kReplaceAll && QFileInfo::exists(*target))
    write = shouldWrite(*target, source, entry->size, item[kLogModified]);
  if (ending()) return;
  if (write) {
    host_.setProgressCaption(GetLangText(t::kCopying) + QStringLiteral(" - ") + *target);
    if (copyOver(source, *target, item[kLogModified])) ++tally_->filesAccessed;
  } else {
    ++tally_->filesSkipped;
  }
  tally_->done = tally_->next;
  progress(0);
}

bool DiscCopier::shouldWrite(const QString& target, const QString& source,
                             std::int64_t backedUpSize, const QString& backedUpTime) {
  if (choices_.mode == kSkipExisting) return false;
  if (choices_.skipOpen && IsOpenElsewhere(target)) return false;
  if (choices_.skipSystem && IsSystemFile(target)) return false;
  const QString existingTime = ModifiedStamp(target);
  if (choices_.mode == kReplaceOlder)
    return LeadingWholeNumber(existingTime) <= LeadingWholeNumber(backedUpTime);
  host_.setProgressCaption({});
  switch (host_.askReplace({target, source, FileSizeOf(target), backedUpSize, existingTime,
                            backedUpTime})) {
    case ReplaceAnswer::Replace: return true;
    case ReplaceAnswer::Keep: return false;
    case ReplaceAnswer::StopTask: state_.gCancel = true; return false;
  }
  return false;
}

bool DiscCopier::copyOver(const QString& source, const QString& target, const QString& stamp) {
  const bool replacing = QFileInfo::exists(target);
  int why = 0;
  const auto temporary = CreateTemporaryBeside(target, why);
  if (!temporary) {
    copyFailed(target, why);
    return false;
  }
  if (!disc_->reader->copyFile(discPath(source), QFile::encodeName(*temporary).toStdString(), false,
                               kCopyChunkBytes, &chunkDone, this, &why)) {
    QFile::remove(*temporary);
    copyFailed(target, why);
    return false;
  }
  if (!PlaceOver(*temporary, target, replacing, why)) {
    copyFailed(target, why);
    return false;
  }
  SetModifiedStamp(target, stamp);
  return true;
}

void DiscCopier::copyFailed(const QString& target, int errorNumber) {
  if (state_.gCancel) {
    addError(GetLangText(t::kWriteInterrupted), target);
    return;
  }
  const int code = CopyErrorCode(errorNumber);
  addError(FileErrorCodeText(code), target);
  if (code == kDiskFull) {
    driveFull_ = true;
    state_.gDoneCode.store(-1, std::memory_order_release);
  }
}

void DiscCopier::restoreSplitFile(int line) {
  const QStringList& item = log_.items[line];
  const QString& origin = item[kLogOriginName];
  const auto target = targetOf(origin.isEmpty() ? item[kLogName] : origin);
  if (!target) return;
  auto join = std::make_unique<Join>();
  join->target = *target;
  join->replacing = QFileInfo::exists(*target);
  join->write = true;
  join->fileSize = numberIn(item, kLogSize);
  if (choices_.mode != kReplaceAll && join->replacing)
    join->write = shouldWrite(*target, *target, join->fileSize, item[kLogModified]);
  if (ending()) return;
  join->base = item[kLogName].endsWith(u'/') ? item[kLogName] : item[kLogName] + u'/';
  join->stamp = item[kLogModified];
  join->pieceCount = static_cast<int>(numberIn(item, kLogSplitNumber));
  join->lastPieceDisc = static_cast<int>(numberIn(item, kLogEndPos));
  const QString pieceName = join->base + QStringLiteral("Split");
  for (int k = line + 1; k < log_.items.size() && log_.items[k][kLogType] == u"4"; ++k) {
    const QStringList& piece = log_.items[k];
    if (piece[kLogName] != pieceName) continue;
    const std::int64_t start = numberIn(piece, kLogStartPos);
    const std::int64_t end = numberIn(piece, kLogEndPos);
    join->pieceSizes[static_cast<int>(numberIn(piece, kLogSplitNumber))] =
        end >= start && start > 0 ? end - start + 1 : numberIn(piece, kLogSize);
  }
  join_ = std::move(join);
  if (join_->write) {
    int why = 0;
    if (const auto temporary = CreateTemporaryBeside(*target, why)) {
      join_->temporary = *temporary;
    } else {
      copyFailed(*target, why);
      join_->broken = true;
    }
  }
  runPieces(1);
}

void DiscCopier::runPieces(int firstPiece) {
  Join& join = *join_;
  join.pending = 0;
  for (int piece = firstPiece; piece <= join.pieceCount; ++piece) {
    const QString path = join.base + QStringLiteral("Split.") +
                         QStringLiteral("%1").arg(piece, 3, 10, QChar(u'0'));
    const auto entry = disc_->reader->find(discPath(path));
    if (entry && !entry->isFolder) {
      tally_->next += entry->size;
      if (!join.write) {
        ++tally_->filesSkipped;
      } else if (!join.broken) {
        host_.setProgressCaption(GetLangText(t::kAppending) + QStringLiteral(" - ") + join.target);
        appendPiece(piece, path, entry->size);
      }
    } else if (join.lastPieceDisc > disc_->position) {
      join.pending = piece;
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
      dropJoin();
      return;
    }
  }
  finishJoin();
}

void DiscCopier::appendPiece(int piece, const QString& discPath, std::int64_t size) {
  Join& join = *join_;
  const auto expected = join.pieceSizes.find(piece);
  if (expected != join.pieceSizes.end() && expected->second != size) {
    addError(GetLangText(t::kPieceSize), join.target);
    join.broken = true;
    return;
  }
  int why = 0;
  if (!disc_->reader->copyFile(discPath.toStdString(), QFile::encodeName(join.temporary).toStdString(),
                               true, kCopyChunkBytes, &chunkDone, this, &why)) {
    copyFailed(join.target, why);
    join.broken = true;
    return;
  }
  join.written += size;
  ++tally_->filesAccessed;
}

void DiscCopier::finishJoin() {
  Join& join = *join_;
  if (join.write && !join.broken) {
    int why = 0;
    if (join.written != join.fileSize)
      addError(GetLangText(t::kJoinIncomplete), join.target);
    else if (PlaceOver(join.temporary, join.target, join.replacing, why))
      SetModifiedStamp(join.target, join.stamp);
    else
      copyFailed(join.target, why);
  }
  dropJoin();
}

void DiscCopier::dropJoin() {
  if (!join_) return;
  if (!join_->temporary.isEmpty()) QFile::remove(join_->temporary);
  join_.reset();
}

void DiscCopier::abandonPendingJoin(const DiscInHand& lastDisc) {
  if (!join_) return;
  disc_ = &lastDisc;
  if (join_->write && !join_->broken && !state_.gCancel)
    addError(GetLangText(t::kJoinIncomplete), join_->target);
  dropJoin();
}

void DiscCopier::progress(std::int64_t chunks) {
  DiscTally& tally = *tally_;
  if (tally.total < tally.done) tally.total = tally.done + kCopyChunkBytes;
  const double finished = static_cast<double>(tally.done + chunks * kCopyChunkBytes);
  const int percent = tally.total > 0
                          ? std::min(kPercent, static_cast<int>(std::floor(
                                                   finished / static_cast<double>(tally.total) * kPercent)))
                          : kPercent;
  if (percent > tally.bar) {
    tally.bar = percent;
    host_.setProgressFill(percent);
  }
  host_.yieldOnce();
}

}  // namespace backup
