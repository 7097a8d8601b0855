#pragma once
// What the backup task uses of the project window that runs it, beyond the shared task host:
// bold event lines and the backup error list. Every call is made on the user-interface thread.
#include <QString>

#include "backup/engine/burn_errors.h"
#include "framework/tasks/task_host.h"

namespace backup {

class BackupHost : public virtual framework::tasks::TaskHost {
 public:
  /// Appends an event line in bold (the totals of an analysis, the range to burn).
  virtual void addBoldEvent(const QString& text) = 0;
  /// Appends a row at the end of the backup error list and shows it; the list can then be
  /// printed and exported.
  virtual void appendErrorRow(const ErrorListRow& row) = 0;
  /// The source path of the error list's last row; empty when the list has none.
  virtual QString lastErrorPath() = 0;
};

}  // namespace backup
