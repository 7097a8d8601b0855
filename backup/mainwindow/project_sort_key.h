#pragma once
// What a click on a title of the project list sorts by: the value a cell's text stands for where
// the column holds numbers ("10,000" files, "142.8 MB", "1/3" discs, a backup time such as
// "09:12:44 3/12/24", a duration such as "4'31\""), else the text itself. Thread: any.
#include <QString>
#include <optional>

namespace backup {

struct ProjectSortKey {
  std::optional<double> value;  // none: the cell holds no value ("<No Backup>", empty)
  QString text;
};

/// The key of `text` in project-list column `column` (ProjectColumn).
ProjectSortKey SortKeyOf(int column, const QString& text);

/// Ascending order: cells without a value first, in text order; then by value; equal values
/// by text.
bool SortsBefore(const ProjectSortKey& a, const ProjectSortKey& b);

}  // namespace backup
