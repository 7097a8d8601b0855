#include "backup/engine/disc_layout.h"

#include <QFile>
#include <sys/stat.h>

#include "backup/engine/backup_log.h"

namespace backup {
namespace {

constexpr std::int64_t kBlockBytes = 2048;
constexpr std::int64_t kGibibyte = 1073741824;
const QString kRoot = QStringLiteral("\\");

/// A layout name ("a/b/c", folders ending in '/') split into the library's parent folder and
/// own name. A name without a parent part lies at the root.
struct DiscPath {
  QString parent;  // "\" or "\a\b"
  QString name;
};

DiscPath splitName(QString name) {
  if (name.endsWith(u'/')) name.chop(1);
  const qsizetype slash = name.lastIndexOf(u'/');
  if (slash < 0) return {kRoot, name};
  QString parent = kRoot + name.left(slash);
  parent.replace(u'/', u'\\');
  return {parent, name.mid(slash + 1)};
}

bool isFolder(RowType type) {
  return type == RowType::Folder || type == RowType::SplitFile || type == RowType::RepeatedFolder;
}

/// A range of `length` bytes from `start` (1-based, on a block boundary) of the source.
void setRange(DiscLayoutStep& step, std::int64_t start, std::int64_t length) {
  step.kind = DiscLayoutStep::Kind::InsertRange;
  step.startBlock = static_cast<std::int32_t>((start - 1) / kBlockBytes);
  step.restBytes = static_cast<std::int32_t>(length % kGibibyte);
  step.gibibytes = static_cast<std::int32_t>(length / kGibibyte);
}

}  // namespace

SourceState CheckSourceFile(const QString& path, const LoggedSource& logged) {
  struct stat status {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
    return SourceState::Missing;
  if (!S_ISREG(status.st_mode) || static_cast<std::int64_t>(status.st_size) != logged.size ||
      (logged.modified && static_cast<std::int64_t>(status.st_mtime) != *logged.modified))
    return SourceState::Changed;
  return SourceState::AsLogged;
}

DiscLayoutPlan PlanDiscLayout(const Layout& layout, std::int64_t disc, const SourceCheck& check) {
  DiscLayoutPlan plan;
  LoggedSource wholeFile;  // of the split file whose pieces follow
  for (const LayoutRow& row : layout) {
    if (row.type == RowType::SplitFile) wholeFile = {row.size, row.modified};
    if (row.disc != disc) continue;
    ++plan.rows;
    const DiscPath path = splitName(row.nameOnDisc);
    DiscLayoutStep step;
    if (isFolder(row.type)) {
      if (row.type == RowType::SplitFile) {
        ++plan.files;
        plan.bytes += row.size;
      }
      step.kind = DiscLayoutStep::Kind::CreateFolder;
      step.folder = path.parent == kRoot ? kRoot : path.parent + u'\\';
      step.name = path.name;
      if (row.type == RowType::Folder) step.source = row.sourcePath;
      plan.steps.push_back(std::move(step));
      continue;
    }
    const bool backupLog = row.flag == RowFlag::ProjectItem && row.nameOnDisc == kBackupLogName;
    const LoggedSource logged =
        row.type == RowType::File ? LoggedSource{row.size, row.modified} : wholeFile;
    const SourceState state = backupLog ? SourceState::AsLogged : check(row.sourcePath, logged);
    if (state != SourceState::AsLogged) {
      (state == SourceState::Missing ? plan.missingSources : plan.changedSources) << row.sourcePath;
      continue;
    }
    step.folder = path.parent;
    step.source = row.sourcePath;
    if (row.type == RowType::File) {
      // The catalogue is the set's own, not a file backed up: the run's file count agrees
      // with the analysis's and the restore's.
      if (!backupLog) {
        ++plan.files;
        plan.bytes += row.size;
      }
      step.name = path.name;
      if (backupLog) step.kind = DiscLayoutStep::Kind::InsertFile;
      else setRange(step, 1, row.size);
    } else {
      step.name = QStringLiteral("%1.%2").arg(path.name).arg(row.splitNumber, 3, 10, QLatin1Char('0'));
      setRange(step, row.startPos, row.endPos - row.startPos + 1);
    }
    plan.steps.push_back(std::move(step));
  }
  return plan;
}

}  // namespace backup
