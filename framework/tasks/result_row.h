#pragma once
// One row of a task's result list (and of the output record), by field. Each application lays
// the fields out in columns of its own (ResultLayout): the burning application shows seven, the
// backup application ten, the audio application six. Thread: any; plain data.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace framework::tasks {

struct TaskResultRow {
  enum Field {
    DiscNumber,   // "Disc #": the disc's number within its task, "*" for a separated failure
    OutputTime,   // time "hh:mm:ss", a blank, the date
    TaskType,
    TaskResult,
    DiscType,
    VolumeId,
    Note,
    ProjectName,  // the backup project of the task
    CdTitle,      // the audio CD's title
    FieldCount,
  };
  std::array<QString, FieldCount> fields;

  QString& operator[](Field field) { return fields[field]; }
  const QString& operator[](Field field) const { return fields[field]; }
};

/// The columns of a result list: the field each one shows, or Blank for a column that stays
/// empty.
struct ResultLayout {
  static constexpr int Blank = -1;
  std::vector<int> columns;  // TaskResultRow::Field values, or Blank
};

/// The cells of `row` in the columns of `layout`.
QStringList CellsOf(const TaskResultRow& row, const ResultLayout& layout);

}  // namespace framework::tasks
