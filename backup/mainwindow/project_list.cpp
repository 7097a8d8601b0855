/*
 * Keeps the backup projects directly in the cells of a table widget, with no second copy in
 * memory: loading fills the cells from the list file, and finding, deleting and sorting work on
 * those same cells. Edits reach the list file only through doSaveProject. A project is known by
 * its row, so its number changes when rows are deleted or sorted, and the "No." column is
 * rewritten afterwards. The grid must come from MakeProjectGrid, because saving and retitling cast
 * its horizontal header to ProjectListHeader.
 */
#include "backup/mainwindow/project_list.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "backup/engine/project_file.h"
#include "backup/mainwindow/project_sort_key.h"
#include "framework/lang_text.h"
#include "framework/list_file.h"
#include "framework/prompt.h"
#include "framework/shell/grid.h"
#include "framework/wait_pointer.h"

namespace backup {
namespace {

const QString kSection = QStringLiteral("Backup_Project");
constexpr int kFirstGroupColumn = kFileNumber;
constexpr int kLastGroupColumn = kBackupResult;
// Columns 2 to 12 use the text numbers 1 to 11, so the group title takes the next one.
constexpr int kGroupTitleNumber = 12;

// Entry 0 describes column 2, so a column index needs kProjectNumber subtracted before it is used
// here; columns 0 and 1 have no entry.
struct ColumnDesign {
  const char* english;
  Qt::Alignment alignment;
  int widthChars;
};

// Columns 2 to 12: title, alignment and design width in characters.
constexpr ColumnDesign kColumns[] = {
    {"No.", Qt::AlignHCenter, 5},
    {"Backup Project Name", Qt::AlignLeft, 34},
    {"Next Backup Schedule", Qt::AlignLeft, 20},
    {"Last Backup Time", Qt::AlignLeft, 27},
    {"File Number", Qt::AlignRight, 14},
    {"Total Size", Qt::AlignRight, 12},
    {"Disc Burned", Qt::AlignHCenter, 14},
    {"Disc Type", Qt::AlignLeft, 18},
    {"Time", Qt::AlignRight, 9},
    {"Result", Qt::AlignHCenter, 10},
    {"Note", Qt::AlignLeft, 40},
};
constexpr const char* kGroupEnglish = "Last Backup Summary";

bool inGroup(int column) { return column >= kFirstGroupColumn && column <= kLastGroupColumn; }

// Valid for columns 2 to 12 only: column 3 reads entry 1, "Backup Project Name".
QString englishTitle(int column) {
  return QString::fromLatin1(kColumns[column - kProjectNumber].english);
}

QString titleOf(const QTableWidget& grid, int column) {
  return mainwindow::ColumnTitle(grid, column);
}

}  // namespace

// ---- the two-level title -----------------------------------------------------------------------

ProjectListHeader::ProjectListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  // A header made by hand is not clickable by default, and without this sectionClicked would not
  // be emitted and sorting by title would not work.
  setSectionsClickable(true);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignCenter);
}

void ProjectListHeader::setGroupTitle(const QString& title) {
  groupTitle_ = title;
  // The group title is not part of the model, so no model signal would cause the repaint.
  viewport()->update();
}

QSize ProjectListHeader::sectionSizeFromContents(int section) const {
  QSize size = QHeaderView::sectionSizeFromContents(section);
  // Room for two levels: a title that needs 20 pixels gives a header 40 pixels high.
  size.setHeight(2 * size.height());
  return size;
}

// Columns outside the group get one title over the full height. Group columns are painted in two
// halves, each with its own style option.
void ProjectListHeader::paintSection(QPainter* painter, const QRect& rect, int section) const {
  if (!rect.isValid()) return;
  const QString title = model()->headerData(section, orientation()).toString();
  QStyleOptionHeader option;
  initStyleOption(&option);
  option.section = section;
  option.textAlignment = Qt::AlignCenter;
  if (!inGroup(section)) {
    option.rect = rect;
    option.text = title;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    return;
  }
  // The lower half: the column's own title. The upper half: its share of the group title, drawn
  // over the whole group and clipped to this column.
  const int half = rect.height() / 2;
  // The lower half takes the odd pixel: with a height of 41, half is 20 and this part starts at 20
  // and is 21 high, so no gap is left.
  option.rect = QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
  option.text = title;
  style()->drawControl(QStyle::CE_Header, &option, painter, this);

  int groupLeft = sectionViewportPosition(kFirstGroupColumn);
  int groupRight = sectionViewportPosition(kLastGroupColumn) + sectionSize(kLastGroupColumn);
  // Moves the left edge past hidden columns at the start of the group: with column 6 hidden, the
  // group begins where column 7 does.
  for (int column = kFirstGroupColumn; column <= kLastGroupColumn && isSectionHidden(column);
       ++column)
    groupLeft = sectionViewportPosition(column + 1);
  // Each column computes the same full group rectangle, so the centred text lands in the same
  // place whichever column is being painted.
  const QRect group(groupLeft, rect.top(), groupRight - groupLeft, half);
  painter->save();
  // Limits the drawing to this column's slice. Without the clip, each column would paint over its
  // neighbours, and repainting a single column would disturb the others.
  painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
  QStyleOptionHeader top;
  initStyleOption(&top);
  top.rect = group;
  top.section = section;
  top.text = groupTitle_;
  top.textAlignment = Qt::AlignCenter;
  // Lets the style draw the group as one self-contained block instead of as a part of a row of
  // sections.
  top.position = QStyleOptionHeader::OnlyOneSection;
  style()->drawControl(QStyle::CE_Header, &top, painter, this);
  // Removes the clip again, otherwise sections painted later with the same painter would be cut
  // off.
  painter->restore();
}

// ---- the list ----------------------------------------------------------------------------------

QTableWidget* ProjectList::MakeProjectGrid(QWidget* parent) {
  // Two untitled columns come first so that the entries of kColumns land on the indexes of
  // ProjectColumn, starting at 2.
  QList<mainwindow::GridColumn> columns{{QString(), Qt::AlignLeft, 1},
                                        {QString(), Qt::AlignLeft, 1}};
  for (const ColumnDesign& column : kColumns)
    columns.append({QString::fromLatin1(column.english), column.alignment, column.widthChars});
  QTableWidget* grid = mainwindow::MakeGrid({QStringLiteral("vsProject"), columns, 1, 9.0, true},
                                            parent);
  // A new header starts with default section sizes: the design widths go over to it.
  QList<int> widths;
  // Must be read before the header is replaced, since the widths belong to the old header.
  for (int column = 0; column < grid->columnCount(); ++column) widths << grid->columnWidth(column);
  auto* header = new ProjectListHeader(grid);
  header->setObjectName(QStringLiteral("vsProjectTitle"));
  grid->setHorizontalHeader(header);
  for (int column = 0; column < grid->columnCount(); ++column)
    grid->setColumnWidth(column, widths[column]);
  header->setGroupTitle(QString::fromLatin1(kGroupEnglish));
  // Hidden state is kept by the header too, so this has to follow setHorizontalHeader. The hidden
  // columns are still loaded, sorted and saved.
  for (int column : {0, 1, static_cast<int>(kProjectSchedule)}) grid->setColumnHidden(column, true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Keeps double-click and Enter free to mean "edit this project" instead of opening a cell
  // editor.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return grid;
}

ProjectList::ProjectList(QTableWidget& grid, QString file, framework::Prompt& prompt)
    : grid_(grid), file_(std::move(file)), prompt_(prompt) {
  // Binds to the header that is installed now, so the grid must already have its
  // ProjectListHeader.
  connect(grid_.horizontalHeader(), &QHeaderView::sectionClicked, this,
          &ProjectList::sortByColumn);
  connect(&grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    if (row >= 0) emit editRequested();
  });
  grid_.installEventFilter(this);
}

bool ProjectList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &grid_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter is consumed only when a project is current; otherwise the key goes on to the grid as
    // usual.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current() >= 0) {
      emit editRequested();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

int ProjectList::count() const { return grid_.rowCount(); }

// A result other than -1 is a valid row, so callers need only test for a negative number.
int ProjectList::current() const {
  const int row = grid_.currentRow();
  return row >= 0 && row < count() ? row : -1;
}

void ProjectList::select(int project) {
  // An index outside the list leaves the selection as it is.
  if (project < 0 || project >= count()) return;
  grid_.setCurrentCell(project, kProjectName);
  grid_.scrollToItem(grid_.item(project, kProjectName));
}

QString ProjectList::cell(int project, int column) const {
  return mainwindow::CellText(grid_, project, column);
}

void ProjectList::setCell(int project, int column, const QString& text) {
  mainwindow::SetCellText(grid_, project, column, text);
  // Columns 0 and 1 have no design entry, and indexing kColumns with them would read before the
  // array.
  if (column < kProjectNumber) return;
  if (QTableWidgetItem* item = grid_.item(project, column))
    item->setTextAlignment(kColumns[column - kProjectNumber].alignment | Qt::AlignVCenter);
}

void ProjectList::setSummary(int project, const std::array<QString, kSummaryTexts>& summary) {
  // Text 0 goes to column 5 and text 7 to column 12.
  for (int k = 0; k < kSummaryTexts; ++k) setCell(project, kLastBackupTime + k, summary[k]);
}

// The new row has the old count as its number: with 3 projects it returns 3. Its "No." cell stays
// empty until doResetNumber runs, and the row is not selected.
int ProjectList::append() {
  const int project = count();
  grid_.insertRow(project);
  for (int column = 0; column < kProjectColumns; ++column) setCell(project, column, QString());
  emit changed();
  return project;
}

void ProjectList::doResetNumber() {
  for (int project = 0; project < count(); ++project)
    setCell(project, kProjectNumber, QString::number(project + 1));
}

void ProjectList::copyRow(const QStringList& cells, int project) {
  // A row shorter than 13 cells is filled up with empty texts, and extra cells are dropped.
  for (int column = 0; column < kProjectColumns; ++column)
    setCell(project, column, column < cells.size() ? cells[column] : QString());
  // Only the lengths decide: a 7-character Disc Burned beside a Disc Type of "1/3" is swapped,
  // while equal lengths stay.
  if (cell(project, kDiscBurned).size() > cell(project, kDiscType).size()) {
    const QString burned = cell(project, kDiscBurned);
    setCell(project, kDiscBurned, cell(project, kDiscType));
    setCell(project, kDiscType, burned);
  }
}

void ProjectList::load() {
  grid_.setUpdatesEnabled(false);
  // Emptied first, so a file that is not accepted leaves an empty list rather than the previous
  // rows.
  grid_.setRowCount(0);
  const framework::ListRows rows = framework::ReadListFile(file_);
  // The size test comes first, so front() is not reached with no rows. A file of 5 rows gives 3
  // projects; one of 2 rows gives none. Only the first row's width is checked, and copyRow evens
  // out the others.
  const bool accepted = rows.size() > kProjectTitleRows && rows.front().size() == kProjectColumns;
  if (accepted) {
    grid_.setRowCount(static_cast<int>(rows.size()) - kProjectTitleRows);
    for (int project = 0; project < count(); ++project)
      copyRow(rows[project + kProjectTitleRows], project);
  }
  // Numbers come from the position, so whatever the file held in "No." is overwritten.
  doResetNumber();
  grid_.setUpdatesEnabled(true);
  if (count() > 0) {
    grid_.setCurrentCell(count() - 1, kProjectName);
    grid_.scrollToItem(grid_.item(count() - 1, kProjectName));
  }
}

bool ProjectList::doSaveProject() const {
  framework::ListRows rows;
  QStringList top;
  QStringList titles;
  const auto* header = static_cast<const ProjectListHeader*>(grid_.horizontalHeader());
  for (int column = 0; column < kProjectColumns; ++column) {
    titles << titleOf(grid_, column);
    // The first title row repeats the group title in columns 6 to 11; the other columns carry
    // their own title in both rows.
    top << (inGroup(column) ? header->groupTitle() : titleOf(grid_, column));
  }
  rows << top << titles;
  for (int project = 0; project < count(); ++project) {
    QStringList cells;
    for (int column = 0; column < kProjectColumns; ++column) cells << cell(project, column);
    rows << cells;
  }
  return framework::WriteListFile(file_, rows);
}

void ProjectList::applyTitles() {
  grid_.setUpdatesEnabled(false);
  // The text number is the column less one: column 2 uses 1 and column 12 uses 11. doSaveProject
  // writes these translated titles, which load() skips without comparing them.
  for (int column = kProjectNumber; column < kProjectColumns; ++column)
    mainwindow::SetColumnTitle(grid_, column,
                               framework::GetLangText(kSection, column - 1, englishTitle(column)));
  static_cast<ProjectListHeader*>(grid_.horizontalHeader())
      ->setGroupTitle(framework::GetLangText(kSection, kGroupTitleNumber,
                                             QString::fromLatin1(kGroupEnglish)));
  grid_.setUpdatesEnabled(true);
}

// ---- find, delete, sort ------------------------------------------------------------------------

void ProjectList::doFindProject() {
  searchText_.clear();
  searchText_ = prompt_.askText(
      framework::GetLangText(kSection, 13,
                             QStringLiteral("Please input text to search for backup project name:")),
      framework::GetLangText(kSection, 14, QStringLiteral("Find Backup Project")));
  // Sent before the empty check, because an empty answer also changes the search text.
  emit changed();
  if (searchText_.isEmpty()) return;
  doFindNextProject(0, false);
}

// The inner block ends the wait pointer's life before the message is shown.
void ProjectList::doFindNextProject(int start, bool fromNext) {
  {
    const framework::WaitPointer wait;
    // With 5 projects, a start of 5 becomes 0, while a start of 3 looks at 3 and 4 only; the
    // search does not wrap round after the last row.
    if (start >= count()) start = 0;
    const QString wanted = searchText_.toUpper();
    for (int project = start; project < count(); ++project) {
      if (name(project).toUpper().contains(wanted)) {
        select(project);
        return;
      }
    }
  }
  prompt_.showMessage(
      fromNext ? framework::GetLangText(kSection, 17,
                                        QStringLiteral("No more backup project name matched."))
               : framework::GetLangText(kSection, 16,
                                        QStringLiteral("No backup project name found.")),
      framework::GetLangText(kSection, 15, QStringLiteral("Find")), framework::MessageButtons::Ok,
      framework::MessageIcon::Critical);
}

bool ProjectList::doDeleteProject(const QString& projectsFolder) {
  const int project = current();
  if (project < 0) return false;
  const auto answer = prompt_.showMessage(
      framework::GetLangText(kSection, 18,
                             QStringLiteral("Are you sure you want to delete current project?")),
      framework::GetLangText(kSection, 19, QStringLiteral("Delete Backup Project")),
      framework::MessageButtons::YesNo, framework::MessageIcon::Question,
      framework::MessageAnswer::No);
  if (answer != framework::MessageAnswer::Yes) return false;
  const framework::WaitPointer wait;
  // The path is built from the name cell, so it must be made before the row is removed.
  const QString path = ProjectFilePath(projectsFolder, name(project).trimmed());
  if (!path.isEmpty()) QFile::remove(path);
  grid_.removeRow(project);
  doResetNumber();
  emit changed();
  return true;
}

void ProjectList::sortByColumn(int column) {
  if (column == kProjectNumber || column < 0 || column >= kProjectColumns) return;
  // Compares with the previous column, so sortedColumn_ may be set only afterwards. Clicks on
  // columns 5, 5, 5 and 7 give ascending, descending, ascending and ascending.
  order_ = (column == sortedColumn_ && order_ == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                    : Qt::AscendingOrder;
  sortedColumn_ = column;
  const int selected = current();
  // Row indexes mean nothing after the sort, so the selected project is found again by its name.
  const QString remembered = selected >= 0 ? name(selected) : QString();
  sortRows(column);
  doResetNumber();
  if (count() == 0 || selected < 0) return;
  for (int project = 0; project < count(); ++project) {
    if (name(project).compare(remembered, Qt::CaseInsensitive) == 0) {
      select(project);
      break;
    }
  }
}

// Numbers, sizes and times go by the value their text stands for; a text sort would put
// "9" after "10,000" and "1.5 GB" before "142.8 MB".
void ProjectList::sortRows(int column) {
  // Holds a copy of the whole row, because the cells are overwritten in place later. The key is
  // worked out once per row instead of at every comparison.
  struct Row {
    ProjectSortKey key;
    QStringList cells;
  };
  std::vector<Row> rows;
  for (int project = 0; project < count(); ++project) {
    Row row{SortKeyOf(column, cell(project, column)), {}};
    for (int c = 0; c < kProjectColumns; ++c) row.cells << cell(project, c);
    rows.push_back(std::move(row));
  }
  // Descending swaps the arguments rather than negating the result, which keeps the ordering
  // strict as the sort requires. Rows with equal keys therefore keep their order in both
  // directions, and cells without a value come last in descending order.
  std::stable_sort(rows.begin(), rows.end(), [this](const Row& a, const Row& b) {
    return order_ == Qt::AscendingOrder ? SortsBefore(a.key, b.key) : SortsBefore(b.key, a.key);
  });
  // Writes back every column, including the old "No." texts, which is why sortByColumn renumbers
  // next.
  for (int project = 0; project < count(); ++project)
    for (int c = 0; c < kProjectColumns; ++c)
      setCell(project, c, rows[static_cast<std::size_t>(project)].cells[c]);
}

}  // namespace backup
