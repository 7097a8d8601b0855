#include "backup/engine/disc_layout.h"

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

}  // namespace

DiscLayoutPlan PlanDiscLayout(const Layout& layout, std::int64_t disc,
                              const std::function<bool(const QString&)>& sourceExists) {
  DiscLayoutPlan plan;
  for (const LayoutRow& row : layout) {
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
    if (!sourceExists(row.sourcePath)) {
      plan.missingSources << row.sourcePath;
      continue;
    }
    step.folder = path.parent;
    step.source = row.sourcePath;
    if (row.type == RowType::File) {
      ++plan.files;
      plan.bytes += row.size;
      step.kind = DiscLayoutStep::Kind::InsertFile;
      step.name = path.name;
    } else {
      const std::int64_t length = row.endPos - row.startPos + 1;
      step.kind = DiscLayoutStep::Kind::InsertPiece;
      step.name = QStringLiteral("%1.%2").arg(path.name).arg(row.splitNumber, 3, 10, QLatin1Char('0'));
      step.startBlock = static_cast<std::int32_t>((row.startPos - 1) / kBlockBytes);
      step.restBytes = static_cast<std::int32_t>(length % kGibibyte);
      step.gibibytes = static_cast<std::int32_t>(length / kGibibyte);
    }
    plan.steps.push_back(std::move(step));
  }
  return plan;
}

}  // namespace backup
