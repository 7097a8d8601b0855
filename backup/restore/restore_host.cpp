/*
 * Formats the figures of a backup set for display: LinesOf pairs each language caption with its
 * value, sending the stamp through StampText and the larger figures through the shared number
 * formatters.
 */
#include "backup/restore/restore_host.h"

#include <QDateTime>
#include <QLocale>

#include "backup/engine/backup_helpers.h"
#include "backup/restore/restore_texts.h"
#include "framework/disc_texts.h"
#include "framework/grid_export.h"
#include "framework/lang_text.h"
#include "framework/number_format.h"

namespace backup {
namespace {

const QString kGap = QStringLiteral("  ");

QString line(const framework::LangRef& caption, const QString& value) {
  return framework::GetLangText(caption) + kGap + value;
}

}  // namespace

QString StampText(const QString& stamp) {
  // "20240131235959" parses, while "20240231000000" names no real day and takes the
  // FormatTimestamp way.
  const QDateTime time = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss"));
  if (!time.isValid()) return FormatTimestamp(stamp);
  // With its seconds: the file-exists question sets two times side by side that may differ
  // by no more.
  return framework::GeneralDateText(time, QLocale());
}

ReadyToRestoreLines LinesOf(const ReadyToRestoreFacts& facts) {
  namespace t = restore_texts;
  // The fields are filled by position and are all strings, so a swapped pair would still compile.
  return {line(t::kBackupTime, StampText(facts.backupTime)),
          line(t::kDiscCount, QString::number(facts.discs)),
          line(t::kTotalFiles, framework::FormatGrouped(facts.files)),
          line(t::kTotalSize, framework::FormatSize(3, true, facts.totalBytes)),
          line(t::kSplitFiles, framework::FormatGrouped(facts.splitFiles))};
}

}  // namespace backup
