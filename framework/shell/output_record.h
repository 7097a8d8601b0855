#pragma once
// The disc output tub record: the result rows of every finished task, newest task on top,
// each task's rows in their own order. It changes only after a task and when the user clears
// it, and each change is written to its list file at once. An append that takes it above
// `maxDataRows` cuts it to the `keptDataRows` newest rows. Thread: UI only.
#include <QString>
#include <functional>

#include "framework/shell/saved_list.h"
#include "framework/app_profile.h"

namespace mainwindow {

/// What differs between the applications that keep an output record.
struct RecordDesign {
  int maxDataRows = 500;
  int keptDataRows = 499;
  framework::LangRef clearQuestion;
  framework::LangRef clearTitle;
  QString printTitle;             // the record's own print; not a language text
  framework::LangRef savedEvent;  // the event line once the record was written
  bool refuseOtherWidths = false; // a file of another width loads as an empty record
};

enum class RecordAppend {
  NoResultRows,  // nothing changed, nothing written, no event line
  Saved,         // rows on top, file written, event line added
  SaveFailed,    // rows on top of the grid, the file keeps its old record, the event line
                 // says the file could not be written
};

class OutputRecord final : public SavedList {
 public:
  /// Item ids of the record's menu button (`cmdLOG`).
  enum MenuItem { kPrint = 1, kExport = 2, kClearAll = 3 };

  OutputRecord(QTableWidget& grid, QString file, RecordDesign design, ListWindow window);

  /// After a task, whatever its end code: the data rows of the task's result list go on top
  /// of the record (every column the two grids share), the record is cut to its cap and
  /// written; `addEvent` gets the design's event text once the file is written, else the
  /// profile's text that the file could not be written.
  /// A result list without data rows changes and writes nothing. The caller enables the
  /// page's result-list menu unless the outcome is NoResultRows.
  RecordAppend appendTask(const QTableWidget& results,
                          const std::function<void(const QString&)>& addEvent);

  /// Writes the record; false when that failed (the old file is then intact).
  bool doSaveOutputLog() const { return save(); }
  /// Asks, and on Yes empties the record and writes the file; the menu states follow.
  void doClearOutputLog();
  /// The menu button's items: kPrint (printer dialog, dated fixed title, landscape), kExport
  /// (text file, column titles included), kClearAll; other ids do nothing.
  void runMenuItem(int id);

 private:
  const RecordDesign design_;
};

}  // namespace mainwindow
