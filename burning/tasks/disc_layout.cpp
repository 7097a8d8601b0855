#include "burning/tasks/disc_layout.h"

#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"

namespace burning {
namespace {

const std::string kRoot = "\\";
const std::string kAllFiles = "*.*";

/// Adds one row; false when the library refused it.
bool addRow(framework::tasks::TaskHost& host, const DiscContentRow& row) {
  const std::string name = row.name.toStdString();
  const std::string source = row.sourcePath.toStdString();
  if (row.isFolder) {
    if (do_CreateDir(kRoot, name) == 0) return false;
    host.yieldOnce();
    // By its name: a folder's name may hold a backslash, where a layout path would split it.
    return do_InsertDirWithName(kRoot, name, source, kAllFiles, disclib::kOn) != 0;
  }
  return do_InsertFileWithName(kRoot, source, name, std::string(), 0, 0, 0, 0) != 0;
}

}  // namespace

QString unreadableSourceLine(const QString& sourcePath) {
  return framework::GetLangText(texts::kDataAccessError) + ' ' + sourcePath;
}

LayoutWalk fillDiscLayout(framework::tasks::TaskHost& host, const std::vector<DiscContentRow>& rows,
                          LayoutPacing pacing) {
  LayoutWalk walk;
  for (const DiscContentRow& row : rows) {
    if (pacing.stopOnCancel && host.appState().gCancel) {
      walk.stopped = true;
      break;
    }
    if (!addRow(host, row)) {
      walk.refusedSources << row.sourcePath;
      host.doAddEvent(unreadableSourceLine(row.sourcePath));
    }
    if (pacing.yieldAfterEveryRow) host.yieldOnce();
  }
  return walk;
}

}  // namespace burning
