/*
 * Keeps the project's items in the cells of a table and nowhere else. items() reads the rows back
 * as ProjectItem values; moving and sorting rearrange such a copy and rebuild the table from it
 * through showItems. Adding works row by row instead: addFromBrowser and addDropped set up an
 * AddRun and hand each path to addOne, which tests it, appends a row and lets events run at
 * intervals. A drop on the grid does not add at once, but leaves its paths in gDropData and opens
 * the add-files window.
 */
#include "backup/mainwindow/project_contents.h"

#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QTableWidget>
#include <QUrl>

#include "backup/engine/backup_options.h"
#include "backup/engine/project_rules.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/shell/grid.h"
#include "framework/wait.h"
#include "framework/windows/browse_selection.h"
#include "framework/windows/file_icon.h"
#include "framework/windows/frm_add_files.h"
#include "framework/windows/pictures.h"

namespace backup {
namespace {

using framework::GetLangText;
using mainwindow::CellText;
using mainwindow::SetCellText;

const QString kSection = QStringLiteral("Burn_Backup");
constexpr int kFirstHiddenColumn = 8;
constexpr int kModifiedCut = 3;  // the seconds of the date-time text

bool cancelled() { return framework::G().gCancel; }

/// The name an item gets on disc: the last part of its path, or the whole path (the system
/// root, which the list refuses by that name).
QString nameOnDisc(const QString& path) {
  const QString name = framework::FileNameOfPath(path);
  return name.isEmpty() ? path : name;
}

/// The name on disc of every row, in list order.
QStringList namesOnDisc(const QTableWidget& grid) {
  QStringList names;
  for (int row = 0; row < grid.rowCount(); ++row) names << CellText(grid, row, kContentsName);
  return names;
}

QString modifiedText(const QFileInfo& info) {
  const QString text =
      QLocale().toString(info.lastModified(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  // "2024-05-06 07:08:09" loses its last three characters and becomes "2024-05-06 07:08".
  return text.left(text.size() - kModifiedCut);
}

/// The item as its source is now: its size (files), type and modified time. A missing source
/// keeps what was stored.
ProjectItem refreshed(ProjectItem item, framework::FileIconLookup& icons) {
  const QFileInfo info(item.sourcePath);
  if (item.sourcePath.isEmpty() || !info.exists()) return item;
  item.typeName = icons.lookUp(item.sourcePath).typeName;
  // A folder keeps its stored size text, as only files are measured.
  if (!info.isDir()) item.sizeText = framework::FormatSize(3, true, info.size());
  item.modifiedText = modifiedText(info);
  return item;
}

/// The icon of an item's source; the question mark for a source that is missing.
QPixmap iconOf(const QString& path, framework::FileIconLookup& icons) {
  if (path.isEmpty() || !QFileInfo::exists(path))
    return framework::windows::ResourcePicture(QStringLiteral("Bin/QMark.png"));
  return icons.lookUp(path).icon;
}

// The check state stored here is what tells items() that a row is a folder. The cell is
// user-checkable, so a click toggles the box even though the grid has its edit triggers switched
// off.
QTableWidgetItem* subfolderBox(bool checked) {
  auto* box = new QTableWidgetItem;
  box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  box->setTextAlignment(Qt::AlignCenter);
  return box;
}

}  // namespace

/// One add: where its items come from (the browser's marked items or a drop), the pace of its
/// pumps, the names the list holds, and whether items were added since the list last showed
/// the newest.
struct ProjectContents::AddRun {
  AddRun(bool browser, const QStringList& names) : fromBrowser(browser), itemNames(names) {}
  const bool fromBrowser;
  framework::PacedPump pump;
  framework::FileIconLookup icons;
  // Begins with the names of the rows in list order and grows with each added row. An index in it
  // is therefore also a row number, and two items of one run that share a name are caught.
  ItemNames itemNames;
  bool rowsUnshown = false;
};

ProjectContents::ProjectContents(QWidget& parent, framework::Prompt& prompt)
    : QObject(&parent), prompt_(prompt) {
  // Thirteen columns are made, but titles and widths cover only 0 to 7. Columns 8 to 12 keep the
  // default GridColumn and are hidden below.
  QList<mainwindow::GridColumn> columns(kContentsColumns);
  const QStringList titles{{},
                           {},
                           QStringLiteral("Name on Disc"),
                           QStringLiteral("Size"),
                           QStringLiteral("Type"),
                           QStringLiteral("Modified"),
                           QStringLiteral("Subfolder"),
                           QStringLiteral("Source Folder/File")};
  const int widths[] = {1, 3, 28, 11, 16, 20, 11, 50};
  for (int column = 0; column < titles.size(); ++column)
    columns[column] = {titles[column], Qt::AlignLeft, widths[column]};
  columns[kContentsSize].alignment = Qt::AlignRight;
  columns[kContentsSubfolder].alignment = Qt::AlignHCenter;
  grid_ = mainwindow::MakeGrid({QStringLiteral("vsContents"), columns, 1, 9.0, true}, &parent);
  grid_->setColumnHidden(0, true);
  for (int column = kFirstHiddenColumn; column < kContentsColumns; ++column)
    grid_->setColumnHidden(column, true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->setSectionResizeMode(kContentsIcon, QHeaderView::Fixed);
  mainwindow::FitColumnsToWidth(*grid_);
  grid_->horizontalHeader()->setSectionsClickable(true);
  grid_->setAcceptDrops(true);
  grid_->viewport()->setAcceptDrops(true);
  // Qt sends a scroll area's drag and drop events to its viewport, so the filter sits there and
  // not on the grid.
  grid_->viewport()->installEventFilter(this);
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &ProjectContents::sortByTitle);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    // A current cell in column 0 or 1 is moved to the name column of the same row. That call
    // enters this handler again with column 2, which fails the test, so it goes no deeper. Row -1,
    // when nothing is current, still updates the buttons.
    if (row >= 0 && column >= 0 && column < kContentsName) grid_->setCurrentCell(row, kContentsName);
    emit buttonsNeedUpdate();
  });
}

void ProjectContents::applyTitles() {
  // The texts begin with column 1, so the name column 2 takes texts[1] and the source column 7
  // takes texts[6]. The loop passes over texts[0], which belongs to the icon column.
  const auto texts = ContentsTitleTexts();
  for (int column = kContentsName; column <= kContentsSource; ++column)
    mainwindow::SetColumnTitle(*grid_, column,
                               GetLangText(texts[static_cast<std::size_t>(column - 1)]));
  // The icon column stands under the name's title: its own title cell stays blank.
  mainwindow::SetColumnTitle(*grid_, kContentsIcon, {});
  grid_->setColumnHidden(0, true);
}

int ProjectContents::itemCount() const { return grid_->rowCount(); }

std::vector<ProjectItem> ProjectContents::items() const {
  std::vector<ProjectItem> items;
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const QTableWidgetItem* box = grid_->item(row, kContentsSubfolder);
    // Only subfolderBox stores a check state, so a valid CheckStateRole means a folder and the
    // plain text cell of a file gives None. Reading the box itself picks up whatever the user has
    // toggled.
    const bool hasBox = box && box->data(Qt::CheckStateRole).isValid();
    items.push_back({CellText(*grid_, row, kContentsName), CellText(*grid_, row, kContentsSize),
                     CellText(*grid_, row, kContentsType),
                     CellText(*grid_, row, kContentsModified),
                     !hasBox                             ? SubfolderBox::None
                     : box->checkState() == Qt::Checked ? SubfolderBox::Checked
                                                        : SubfolderBox::Unchecked,
                     CellText(*grid_, row, kContentsSource)});
  }
  return items;
}

void ProjectContents::setItems(const std::vector<ProjectItem>& items) {
  framework::FileIconLookup icons;
  showItems(items, icons);
}

void ProjectContents::loadItems(const std::vector<ProjectItem>& stored) {
  framework::FileIconLookup icons;
  std::vector<ProjectItem> current;
  for (const ProjectItem& item : stored) current.push_back(refreshed(item, icons));
  showItems(current, icons);
}

// Makes the first row current after the rebuild. A caller that wants another one, as moveRow and
// sortByTitle do, must select it afterwards.
void ProjectContents::showItems(const std::vector<ProjectItem>& items,
                                framework::FileIconLookup& icons) {
  mainwindow::CutToTitleRow(*grid_);
  for (const ProjectItem& item : items) appendRow(item, iconOf(item.sourcePath, icons));
  if (!items.empty()) grid_->setCurrentCell(0, kContentsName);
  emit buttonsNeedUpdate();
}

void ProjectContents::appendRow(const ProjectItem& item, const QPixmap& icon) {
  const int row = grid_->rowCount();
  grid_->insertRow(row);
  // Each cell goes in whole: the list measures a cell's width at every change of it. The icon is
  // the cell's picture, not a widget of its own, which a list of thousands of items would have
  // to place at every change of its layout.
  const auto cellOf = [&item, &icon](int column) {
    const auto textCell = [](const QString& text, Qt::Alignment alignment = {}) {
      auto* cell = new QTableWidgetItem(text);
      if (alignment) cell->setTextAlignment(alignment);
      return cell;
    };
    switch (column) {
      case kContentsIcon: {
        QTableWidgetItem* cell = textCell({}, Qt::AlignCenter);
        cell->setData(Qt::DecorationRole, icon);
        return cell;
      }
      case kContentsName: return textCell(item.nameOnDisc);
      case kContentsSize: return textCell(item.sizeText, Qt::AlignRight | Qt::AlignVCenter);
      case kContentsType: return textCell(item.typeName);
      case kContentsModified: return textCell(item.modifiedText);
      case kContentsSubfolder:
        return item.subfolders == SubfolderBox::None
                   ? textCell({})
                   : subfolderBox(item.subfolders == SubfolderBox::Checked);
      case kContentsSource: return textCell(item.sourcePath);
      default: return textCell({});
    }
  };
  // setItem takes ownership of each new cell. Columns without a value get an empty cell too, so
  // item() is not null for any column of a finished row, which scrollToItem relies on.
  for (int column = 0; column < kContentsColumns; ++column)
    grid_->setItem(row, column, cellOf(column));
}

// ---- adding ------------------------------------------------------------------------------------

void ProjectContents::showAddMessage(const QString& path) const {
  // The cast gives null when no add-files window is registered, and the message is then dropped.
  if (auto* window =
          qobject_cast<framework::windows::frmAddFiles*>(framework::G().gAddFilesForm.data()))
    window->setMessage(0, path);
}

void ProjectContents::catchUp(AddRun& run) {
  // The flag is set only after appendRow, so past this line there is a newest row to select.
  // Several rows added between two calls cost one selection and one scroll, not one for each.
  if (!run.rowsUnshown) return;
  run.rowsUnshown = false;
  const int newest = grid_->rowCount() - 1;
  grid_->setCurrentCell(newest, kContentsName);
  grid_->scrollToItem(grid_->item(newest, kContentsName));
}

void ProjectContents::addFromBrowser(framework::windows::BrowseItems& browser) {
  AddRun run(true, namesOnDisc(*grid_));
  // The browser counts its items from 1, unlike the rows of the grid.
  for (int item = 1; item <= browser.itemCount(); ++item) {
    if (!browser.isSelected(item)) continue;
    // Unmarked before the add, so an item that is refused, or at which the run stops, loses its
    // mark as well.
    browser.setSelected(item, false);
    // addOne also returns true for a refused item that the user passed over, so the row count, not
    // the result, tells whether this one went in.
    const int before = itemCount();
    const bool goOn = addOne(run, browser.itemPath(item));
    // Only an item the list took is spent; a refused one may be chosen again.
    if (itemCount() > before) browser.clearAvailable(item);
    if (!goOn) break;
  }
  catchUp(run);
  emit buttonsNeedUpdate();
  // Set last, when the list and the buttons are up to date. The release order lets a thread that
  // reads true with acquire order see everything written before it.
  framework::G().gDone.store(true, std::memory_order_release);
}

void ProjectContents::addDropped(const QStringList& paths) {
  AddRun run(false, namesOnDisc(*grid_));
  for (const QString& path : paths)
    if (!addOne(run, path)) break;
  // Runs after a stop as well: rows added before it stay in the list, and the newest of them is
  // shown.
  catchUp(run);
  emit buttonsNeedUpdate();
  framework::G().gDone.store(true, std::memory_order_release);
}

// False when the adding stops (Cancel in a box or in the add-files window).
bool ProjectContents::addOne(AddRun& run, const QString& path) {
  const QString name = nameOnDisc(path);
  const QFileInfo info(path);
  const bool exists = info.exists();
  if (!exists && !run.fromBrowser) return true;  // a dropped item that is gone
  showAddMessage(path);
  // Events may run here, and with them a Cancel that sets gCancel, so the flag is read after this
  // line. catchUp goes in as a callback, to be run only when the pump is due.
  run.pump.pumpWhenDue([&] { catchUp(run); });
  if (!exists) {
    catchUp(run);
    prompt_.showMessage(GetLangText(kSection, 44, QStringLiteral("Open error.")) + u'\n' + path,
                        GetLangText(kSection, 43, QStringLiteral("Error")),
                        framework::MessageButtons::Ok, framework::MessageIcon::Critical);
    return true;
  }
  if (cancelled()) return false;
  if (const std::optional<ItemRefusal> refusal = RefusalOfNewItem(name, run.itemNames)) {
    catchUp(run);
    // duplicateOf is the row that already holds the name, or below 0 when the refusal has another
    // reason. That row is selected before the message so that the user sees the clash; catchUp has
    // to come earlier, as it moves the selection to the newest row.
    if (refusal->duplicateOf >= 0) {
      grid_->setCurrentCell(refusal->duplicateOf, kContentsName);
      grid_->scrollToItem(grid_->item(refusal->duplicateOf, kContentsName));
    }
    if (cancelled()) return false;
    // OK leaves out this item and goes on with the next; Cancel ends the whole run.
    return prompt_.showMessage(refusal->message, GetLangText(kSection, 43, QStringLiteral("Error")),
                               framework::MessageButtons::OkCancel,
                               framework::MessageIcon::Critical) != framework::MessageAnswer::Cancel;
  }
  if (cancelled()) return false;

  const framework::FileIconInfo shell = run.icons.lookUp(path);
  const bool folder = info.isDir();
  // A folder gets no size and a ticked Subfolder box, a file gets its size and no box.
  appendRow({name, folder ? QString() : framework::FormatSize(3, true, info.size()),
             shell.typeName, modifiedText(info),
             folder ? SubfolderBox::Checked : SubfolderBox::None, path},
            shell.icon);
  // The name must be appended together with its row, or a later duplicateOf would point to the
  // wrong row.
  run.itemNames.append(name);
  run.rowsUnshown = true;
  emit changed();
  return true;
}

bool ProjectContents::eventFilter(QObject* watched, QEvent* event) {
  if (watched != grid_->viewport()) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    // Drag enter and drag move events both derive from QDropEvent, so one cast serves them. Moves
    // are accepted too, or the grid's own handling would decide whether the drop is allowed.
    auto* drag = static_cast<QDropEvent*>(event);
    if (drag->mimeData()->hasUrls()) {
      drag->acceptProposedAction();
      return true;
    }
    return false;
  }
  if (event->type() != QEvent::Drop) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  QStringList paths;
  // URLs that name no local file are left out. When none remains, returning false hands the drop
  // to the grid's normal handling.
  for (const QUrl& url : drop->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  if (paths.isEmpty()) return false;
  drop->acceptProposedAction();
  framework::AppState& state = framework::G();
  state.gDropData = paths;
  state.gAddFilesMode = 1;
  {
    // The inner block destroys the window before gDropData is cleared, so the paths stay in place
    // for as long as the window exists.
    framework::windows::frmAddFiles window(framework::windows::stowmateWindows(), prompt_,
                                           grid_->window());
    window.exec();
  }
  state.gDropData.clear();
  return true;
}

// ---- editing -----------------------------------------------------------------------------------

void ProjectContents::deleteCurrent() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  grid_->removeRow(row);
  // Deleting the last of rows 0 to 2 leaves two rows, and min(2, 1) selects row 1. Deleting row 0
  // selects row 0 again, now the item that followed.
  if (grid_->rowCount() > 0)
    grid_->setCurrentCell(std::min(row, grid_->rowCount() - 1), kContentsName);
  grid_->setFocus();
  emit buttonsNeedUpdate();
  emit changed();
}

bool ProjectContents::clearAll() {
  const auto answer = prompt_.showMessage(
      GetLangText(kSection, 28,
                  QStringLiteral("Are you sure you want to clear current backup project contents?")),
      GetLangText(kSection, 27, QStringLiteral("Confirm")), framework::MessageButtons::YesNo,
      framework::MessageIcon::Question);
  // Any answer but Yes leaves the list as it is and sends no signal.
  if (answer != framework::MessageAnswer::Yes) return false;
  mainwindow::CutToTitleRow(*grid_);
  grid_->setFocus();
  emit changed();
  emit buttonsNeedUpdate();
  return true;
}

// currentRow() is -1 when nothing is current, which both tests refuse. Of three rows, row 0 can
// only move down and row 2 only up.
bool ProjectContents::canMoveUp() const { return itemCount() > 0 && grid_->currentRow() >= 1; }

bool ProjectContents::canMoveDown() const {
  return itemCount() > 0 && grid_->currentRow() >= 0 && grid_->currentRow() < itemCount() - 1;
}

void ProjectContents::moveUp() {
  if (canMoveUp()) moveRow(grid_->currentRow(), grid_->currentRow() - 1);
}

void ProjectContents::moveDown() {
  if (canMoveDown()) moveRow(grid_->currentRow(), grid_->currentRow() + 1);
}

void ProjectContents::moveRow(int from, int to) {
  std::vector<ProjectItem> moved = items();
  // Both numbers must be existing rows, which moveUp and moveDown check first. A swap amounts to a
  // move because the two rows are neighbours.
  std::swap(moved[static_cast<std::size_t>(from)], moved[static_cast<std::size_t>(to)]);
  {
    // Silences this object, not the grid. Otherwise the rebuild would send buttonsNeedUpdate while
    // row 0 is current; one signal goes out below, when the moved row is current again.
    const QSignalBlocker quiet(this);
    setItems(moved);
    grid_->setCurrentCell(to, kContentsName);
  }
  grid_->scrollToItem(grid_->item(to, kContentsName));
  emit changed();
  emit buttonsNeedUpdate();
}

void ProjectContents::sortByTitle(int column) {
  // Done before the order is chosen, so a click on the icon title followed by one on the name
  // title counts as two clicks on the same column.
  if (column == kContentsIcon) column = kContentsName;
  if (column < kContentsName || column > kContentsSource) return;
  // sortColumn_ starts at -1, so the first click on a column sorts ascending. A second click on it
  // gives descending and a third ascending; changing to another column starts over with ascending.
  sortOrder_ = (sortColumn_ == column && sortOrder_ == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                           : Qt::AscendingOrder;
  sortColumn_ = column;
  const int row = grid_->currentRow();
  // Sorting changes the row numbers, so the current item is remembered by its source path.
  const QString current = row >= 0 ? CellText(*grid_, row, kContentsSource) : QString();
  std::vector<ProjectItem> sorted = items();
  const auto key = [column](const ProjectItem& item) {
    switch (column) {
      case kContentsName: return item.nameOnDisc;
      case kContentsSize: return item.sizeText;
      case kContentsType: return item.typeName;
      case kContentsModified: return item.modifiedText;
      case kContentsSubfolder: return QString::number(static_cast<int>(item.subfolders));
      default: return item.sourcePath;
    }
  };
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const ProjectItem& a, const ProjectItem& b) {
                     // Descending swaps the two sides of the comparison instead of reversing the
                     // result, so items with equal keys keep their earlier order in both
                     // directions.
                     return sortOrder_ == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
                   });
  setItems(sorted);
  // setItems has made row 0 current; this puts the selection back on the remembered item.
  for (int at = 0; at < grid_->rowCount(); ++at)
    if (CellText(*grid_, at, kContentsSource) == current) grid_->setCurrentCell(at, kContentsName);
}

}  // namespace backup
