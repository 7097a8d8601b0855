#pragma once
// Puts the content rows of one data disc into the disc library's layout: every folder tree and
// file at the root of the disc under the name of its row. Each item the library refuses (a
// missing or unreadable source, a bad name) is named in an event line, so that no disc or image
// is reported good with items missing. Thread: UI; pumps events as `pacing` says.
#include <QStringList>
#include <vector>

#include "burning/tasks/data_disc_list.h"
#include "framework/tasks/task_host.h"

namespace burning {

struct LayoutPacing {
  bool yieldAfterEveryRow = false;  // besides the yield after each folder created
  bool stopOnCancel = false;        // end the walk before the next row once gCancel is set
};

struct LayoutWalk {
  QStringList refusedSources;  // in walk order
  bool stopped = false;        // the walk ended early on gCancel
};

LayoutWalk fillDiscLayout(framework::tasks::TaskHost& host, const std::vector<DiscContentRow>& rows,
                          LayoutPacing pacing);

/// The event line that names a source the layout or the write could not take.
QString unreadableSourceLine(const QString& sourcePath);

}  // namespace burning
