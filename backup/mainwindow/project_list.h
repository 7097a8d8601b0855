#pragma once
// The backup main window's project list (vsProject): one row per backup project with the summary
// of its last backup, 13 columns under a two-level title (the column titles, with "Last Backup
// Summary" over the six summary columns). The list file "BackupProject.mbf" holds the whole
// grid in the list-file format: its two title rows, then one row per project. A file is taken
// only when it gives more than the two title rows and exactly 13 columns; anything else gives an
// empty list. Projects are numbered from 0 here; the "No." column shows the number + 1.
// Thread: UI only. Saves replace the file atomically and report no failure.
#include <QHeaderView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class QTableWidget;

namespace framework {
class Prompt;
}

namespace backup {

enum ProjectColumn {
  kProjectNumber = 2,    // "No."
  kProjectName = 3,
  kProjectSchedule = 4,  // hidden, never filled
  kLastBackupTime = 5,   // the first of the eight summary columns
  kFileNumber = 6,
  kTotalSize = 7,
  kDiscBurned = 8,
  kDiscType = 9,
  kBackupTime = 10,
  kBackupResult = 11,
  kBackupNote = 12,
};
inline constexpr int kProjectColumns = 13;
inline constexpr int kProjectTitleRows = 2;
inline constexpr int kMaxProjects = 1000;
inline constexpr int kSummaryTexts = 8;  // columns kLastBackupTime .. kBackupNote

/// The two-level title of the list: every column's own title, and one group title drawn across
/// the summary columns (kFileNumber .. kBackupResult) above theirs; the other titles fill the
/// header's height.
class ProjectListHeader final : public QHeaderView {
  Q_OBJECT

 public:
  explicit ProjectListHeader(QWidget* parent = nullptr);
  void setGroupTitle(const QString& title);
  QString groupTitle() const { return groupTitle_; }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int section) const override;
  QSize sectionSizeFromContents(int section) const override;

 private:
  QString groupTitle_;
};

class ProjectList final : public QObject {
  Q_OBJECT

 public:
  /// `grid` (made by MakeProjectGrid) and `prompt` must outlive the list.
  ProjectList(QTableWidget& grid, QString file, framework::Prompt& prompt);

  /// The grid of the list with its columns, titles and header.
  static QTableWidget* MakeProjectGrid(QWidget* parent);

  // The list file.
  /// Start-up: the projects of the file (see the top), the Disc Burned and Disc Type cells of a
  /// row put back in order when Disc Burned holds the longer text; renumbered; the last project
  /// selected.
  void load();
  /// doSaveProject: writes the whole list; false when that failed (the old file stays).
  bool doSaveProject() const;

  int count() const;
  bool atLimit() const { return count() >= kMaxProjects; }
  /// The selected project, or -1.
  int current() const;
  void select(int project);
  QString cell(int project, int column) const;
  void setCell(int project, int column, const QString& text);
  QString name(int project) const { return cell(project, kProjectName); }
  /// Writes the eight summary texts into columns kLastBackupTime .. kBackupNote.
  void setSummary(int project, const std::array<QString, kSummaryTexts>& summary);
  /// Appends an empty project row and returns its number.
  int append();
  /// doResetNumber: column "No." of every row := its number + 1.
  void doResetNumber();

  // Find.
  const QString& searchText() const { return searchText_; }
  /// doFindProject: asks for the search text; an empty answer ends; else searches from the top.
  void doFindProject();
  /// doFindNextProject: from `start` (past the end: from the top) to the last project, the
  /// first whose name holds the search text (letter case not counted) is selected; none tells
  /// "No more backup project name matched." (from next) or "No backup project name found.".
  void doFindNextProject(int start, bool fromNext);

  /// doDeleteProject: asks; on Yes deletes the project's file in `projectsFolder` and its row.
  /// True when the row went.
  bool doDeleteProject(const QString& projectsFolder);

  /// The titles: columns 2 to 12 ([Backup_Project] 1 to 11) and the group title (12), in the
  /// current language, the English texts as defaults.
  void applyTitles();

  /// Sorting by a column title: "No." never; any other column ascending, then descending at the
  /// next click, numbers, sizes and times by their value (SortKeyOf); the project selected
  /// before stays selected; then renumbered.
  void sortByColumn(int column);

 signals:
  /// A project row was double-clicked or Enter pressed on it (doEditSelected).
  void editRequested();
  /// The rows or the search text changed: the menu states follow.
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void copyRow(const QStringList& cells, int project);
  void sortRows(int column);

  QTableWidget& grid_;
  const QString file_;
  framework::Prompt& prompt_;
  QString searchText_;
  int sortedColumn_ = -1;
  Qt::SortOrder order_ = Qt::AscendingOrder;
};

}  // namespace backup
