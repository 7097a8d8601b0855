/*
 * Shows one folder listing in either an icon view or a report view, stacked so that one is visible
 * at a time. Both views share one listing model and one selection model, so a change of view keeps
 * the listing and the selection. Callers number items from 1 while the model numbers rows from 0,
 * and the methods convert between the two. Selection changes made through changeSelection stay
 * silent; other changes are reported item by item through userSelectionChanged.
 */
#include "framework/windows/file_list.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QScopedValueRollback>
#include <QSet>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "framework/windows/folder_listing_model.h"

namespace framework::windows {
namespace {

struct IconLook {
  QListView::ViewMode viewMode;
  QListView::Flow flow;
  int iconPixels;
  QSize grid;  // empty: each item as wide as its text
};

IconLook lookOf(ViewMode mode) {
  switch (mode) {
    case ViewMode::LargeIcons:
      return {QListView::IconMode, QListView::LeftToRight, 32, QSize(96, 76)};
    case ViewMode::SmallIcons:
      return {QListView::ListMode, QListView::LeftToRight, 16, QSize(180, 22)};
    case ViewMode::List:
      return {QListView::ListMode, QListView::TopToBottom, 16, QSize()};
    case ViewMode::Thumbnails:
      return {QListView::IconMode, QListView::LeftToRight, 96, QSize(124, 148)};
    case ViewMode::Report:
      break;
  }
  // Report has a view of its own and setViewMode does not ask for its look; this return only
  // completes the function.
  return {QListView::ListMode, QListView::TopToBottom, 16, QSize()};
}

constexpr int kThumbnailPixels = 96;
constexpr std::array<std::pair<int, int>, 3> kReportColumnPixels = {{
    {FolderListingModel::kName, 230}, {FolderListingModel::kSize, 80},
    {FolderListingModel::kType, 150}}};

}  // namespace

FileList::FileList(QWidget* parent)
    : QWidget(parent),
      model_(new FolderListingModel(this)),
      selection_(new QItemSelectionModel(model_, this)),
      stack_(new QStackedWidget(this)),
      iconView_(new QListView(stack_)),
      reportView_(new QTreeView(stack_)) {
  setUpView(*iconView_);
  setUpView(*reportView_);
  iconView_->setResizeMode(QListView::Adjust);
  iconView_->setMovement(QListView::Static);
  iconView_->setWrapping(true);
  iconView_->setWordWrap(true);
  iconView_->setUniformItemSizes(true);
  reportView_->setRootIsDecorated(false);
  reportView_->setItemsExpandable(false);
  reportView_->setUniformRowHeights(true);
  reportView_->setAllColumnsShowFocus(true);
  reportView_->header()->setStretchLastSection(true);
  for (const auto& [column, pixels] : kReportColumnPixels)
    reportView_->header()->resizeSection(column, pixels);
  reportView_->header()->setSectionsMovable(false);
  stack_->addWidget(iconView_);
  stack_->addWidget(reportView_);
  stack_->setCurrentWidget(reportView_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stack_);

  connect(selection_, &QItemSelectionModel::selectionChanged, this, &FileList::onSelectionChanged);
  setFocusProxy(reportView_);
}

void FileList::setUpView(QAbstractItemView& view) {
  // The model goes in first: setModel gives the view a fresh selection model of its own, which
  // would replace the shared one if the order were reversed.
  view.setModel(model_);
  view.setSelectionModel(selection_);
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  // Only the edit key starts a rename, so a double click is left to activate the item.
  view.setEditTriggers(QAbstractItemView::EditKeyPressed);
  view.setTextElideMode(Qt::ElideRight);
  connect(&view, &QAbstractItemView::activated, this, &FileList::onActivated);
}

// A new listing starts unselected. The old selection is dropped first, in the user's name,
// so that whoever counts the selection hears of every item that went.
bool FileList::showFolder(const QString& path) {
  // Tested before anything is touched, so a refused path leaves the listing and its selection as
  // they were.
  if (!FolderListingModel::canShow(path)) return false;
  const QString before = model_->folder();
  selection_->clearSelection();
  model_->showFolder(path);
  // Compares the model's own folder before and after, so showing the same folder again reads it
  // anew without announcing a change.
  if (model_->folder() != before) emit folderChanged(model_->folder());
  return true;
}

void FileList::showComputer() {
  // An empty folder name means the computer, but a model that has listed nothing has one too;
  // having no rows makes that first call count as a change. This must be worked out before the
  // model switches.
  const bool changed = !model_->folder().isEmpty() || model_->rowCount() == 0;
  selection_->clearSelection();
  model_->showComputer();
  if (changed) emit folderChanged(QString());
}

QString FileList::folder() const { return model_->folder(); }

void FileList::setViewMode(ViewMode mode) {
  mode_ = mode;
  model_->setThumbnailSize(mode == ViewMode::Thumbnails ? kThumbnailPixels : 0);
  QWidget* shown = reportView_;
  if (mode != ViewMode::Report) {
    const IconLook look = lookOf(mode);
    iconView_->setViewMode(look.viewMode);
    iconView_->setFlow(look.flow);
    iconView_->setWrapping(true);
    iconView_->setIconSize(QSize(look.iconPixels, look.iconPixels));
    iconView_->setGridSize(look.grid);
    shown = iconView_;
  }
  // Read before the switch, because the view that gets hidden loses the focus and the answer would
  // then be false.
  const bool hadFocus = stack_->currentWidget()->hasFocus();
  stack_->setCurrentWidget(shown);
  setFocusProxy(shown);
  if (hadFocus) shown->setFocus();
}

void FileList::createNewFolder() {
  const int row = model_->createFolder();
  if (row < 0) return;
  const QModelIndex index = model_->index(row, FolderListingModel::kName);
  QAbstractItemView* view = currentView();
  // NoUpdate makes the new folder current without selecting it, so the user's selection stays and
  // no selection change is reported.
  selection_->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  view->scrollTo(index);
  view->edit(index);
}

QAbstractItemView* FileList::currentView() const {
  return qobject_cast<QAbstractItemView*>(stack_->currentWidget());
}

int FileList::itemCount() const { return model_->rowCount(); }

QString FileList::itemPath(int item) const {
  return model_->entry(item - 1).absoluteFilePath();
}

bool FileList::isFolder(int item) const { return model_->entry(item - 1).isDir(); }

bool FileList::isSelected(int item) const { return selection_->isRowSelected(item - 1, {}); }

void FileList::setSelected(int item, bool selected) {
  // One cell is enough here, since changeSelection widens it to the whole row.
  const QModelIndex index = model_->index(item - 1, 0);
  changeSelection(QItemSelection(index, index), selected);
}

bool FileList::isAvailable(int item) const { return model_->isAvailable(item - 1); }

void FileList::clearAvailable(int item) { model_->clearAvailable(item - 1); }

// Selects the available items that are not selected yet and returns how many were added, not the
// total: with 5 available and 2 of them selected, it returns 3. No userSelectionChanged follows,
// so a caller that keeps a count must use the result.
int FileList::selectAvailable() {
  int count = 0;
  changeSelection(availableRuns(false, count), true);
  return count;
}

// Leaves items that were already handed over as they are, even when they are selected.
void FileList::deselectAvailable() {
  int count = 0;
  changeSelection(availableRuns(true, count), false);
}

// Each change of the selection model compares the old selection with the new one range by
// range, so a folder's worth of items goes in as few runs as possible, and the selection is
// read once for all rows rather than asked row by row.
QItemSelection FileList::availableRuns(bool selected, int& count) const {
  const int rows = model_->rowCount();
  std::vector<bool> selectedRow(static_cast<std::size_t>(rows), false);
  for (const QItemSelectionRange& range : selection_->selection())  // whole rows: see setUpView
    for (int row = range.top(); row <= range.bottom(); ++row)
      selectedRow[static_cast<std::size_t>(row)] = true;
  const auto wanted = [&](int row) {
    return model_->isAvailable(row) && selectedRow[static_cast<std::size_t>(row)] == selected;
  };
  const int lastColumn = model_->columnCount() - 1;
  QItemSelection runs;
  count = 0;
  // Each pass either skips an unwanted row or takes a whole run. With rows 0, 1 and 3 wanted, the
  // runs are 0 to 1 and 3 to 3, and count ends at 3. After a run, row stands one past its end,
  // hence row - 1 below.
  for (int row = 0; row < rows;) {
    if (!wanted(row)) {
      ++row;
      continue;
    }
    const int top = row;
    while (row < rows && wanted(row)) ++row;
    runs.select(model_->index(top, 0), model_->index(row - 1, lastColumn));
    count += row - top;
  }
  return runs;
}

void FileList::changeSelection(const QItemSelection& rows, bool selected) {
  // The selection model signals during the select call below, so the flag must be up by then; the
  // rollback restores its former value on leaving.
  const QScopedValueRollback programmatic(programSelecting_, true);
  const QItemSelectionModel::SelectionFlag change =
      selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
  selection_->select(rows, change | QItemSelectionModel::Rows);
}

void FileList::onSelectionChanged(const QItemSelection& selected,
                                  const QItemSelection& deselected) {
  if (programSelecting_) return;
  const auto rowsOf = [](const QItemSelection& ranges) {
    QList<int> rows;
    // The ranges may cover a row more than once, for instance with separate columns; the set lets
    // each row be reported once.
    QSet<int> seen;
    for (const QItemSelectionRange& range : ranges) {
      for (int row = range.top(); row <= range.bottom(); ++row)
        if (!seen.contains(row)) {
          seen.insert(row);
          rows << row;
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  // Deselected items are reported before selected ones, each group in ascending order. When the
  // selection moves from row 2 to row 4, listeners hear item 3 go and then item 5 come.
  for (int row : rowsOf(deselected)) emit userSelectionChanged(row + 1, false);
  for (int row : rowsOf(selected)) emit userSelectionChanged(row + 1, true);
}

void FileList::onActivated(const QModelIndex& index) {
  const QFileInfo& info = model_->entry(index.row());
  // Activating a file does nothing here; only a folder asks to be opened, and the listing itself
  // does not change until showFolder is called.
  if (info.isDir()) emit openRequested(info.absoluteFilePath());
}

}  // namespace framework::windows
