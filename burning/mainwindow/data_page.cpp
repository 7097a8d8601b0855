/*
 * Turns the clicks, cell edits and drops on the data-disc page into changes of the disc list, and
 * mirrors them in the two grids. A grid row is matched to its model entry by index alone, so an
 * insertion or removal has to reach both sides before the next lookup. After a change of disc,
 * doShowDiscContent unhides the rows that carry the current disc's key, and doSetFileButtons then
 * derives the buttons from the result. movingQuietly_ holds back the cell-change handlers while
 * the code itself moves a current cell, and EditInProgress_ blocks deleting an entry during an
 * in-place edit.
 */
#include "burning/mainwindow/data_page.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QUrl>

#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "framework/shell/grid.h"
#include "framework/shell/text_filters.h"
#include "burning/tasks/data_disc_list.h"
#include "burning/tasks/task_host.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/wait_pointer.h"
#include "framework/windows/file_icon.h"
#include "framework/windows/frm_browse.h"
#include "framework/windows/windows_profile.h"

namespace mainwindow {
namespace {

constexpr int kMaxNameLength = 128;
// These are real column numbers of the grid, and doInitControls hides columns by the same numbers,
// so a reordering has to be made in both places. Column 0 is hidden and carries the disc's key as
// user data.
enum DiscColumn { kDiscKey = 0, kDiscNumber = 1, kTitle = 2, kDataSize = 3, kDiscRequired = 4 };
enum ContentColumn { kKind = 0, kIcon = 1, kName = 2 };

const QString kBurnData = QStringLiteral("Burn_Data");

QString text(int number, const char* english, const QString& parameter = {}) {
  return framework::GetLangText(kBurnData, number, QString::fromUtf8(english), parameter);
}

// The triggers apply to the whole grid; which cells really open an editor is decided cell by cell
// through the editable argument of NewCell.
void makeEditable(QTableWidget& grid) {
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::SelectedClicked);
}

}  // namespace

// The initializers depend on the member order in the class: vsContents_ must be set before
// contentViewport_ and PIC_, which are both made from it.
DataPage::DataPage(frmMain& window)
    : QObject(&window),
      window_(window),
      discs_(window.dataDiscList()),
      vsDisc_(window.pages().data.vsDisc),
      vsContents_(window.pages().data.vsContents),
      contentViewport_(vsContents_->viewport()),
      FileName_(window.pages().data.FileName),
      DESC22_(window.pages().data.DESC22),
      PIC_(new QLabel(vsContents_)),
      PBAddFiles_(window.pages().data.PBAddFiles),
      PBRename_(window.pages().data.PBRename),
      PBDeleteFile_(window.pages().data.PBDeleteFile),
      PBClearAllFiles_(window.pages().data.PBClearAllFiles) {
  const DataPageControls& data = window.pages().data;
  PIC_->setObjectName(QStringLiteral("PIC"));
  // The label is never meant to be seen: appendContentRow has the icon lookup put a picture into
  // it and copies the pixmap into the row's icon cell.
  PIC_->hide();
  FileName_->setValidator(new RefusedCharacterFilter(
      window.InvalidNameChars, burning::kMaxDiscTitleLength, FileName_));
  data.DESC21->installEventFilter(this);

  makeEditable(*vsDisc_);
  // The first callback saves the old title, which commitTitle falls back to when the edited one
  // comes out empty. The last one lowers the flag again for an edit that ends without a commit.
  vsDisc_->setItemDelegateForColumn(
      kTitle, new LimitedCellEditor(
                  burning::kMaxDiscTitleLength,
                  {[this](int row) {
                     EditInProgress_ = true;
                     EditOldText_ = CellText(*vsDisc_, row, kTitle);
                   },
                   [this](int row, const QString& edited) { commitTitle(row, edited); },
                   [this] { EditInProgress_ = false; }},
                  vsDisc_));
  makeEditable(*vsContents_);
  vsContents_->setItemDelegateForColumn(
      kName, new LimitedCellEditor(
                 kMaxNameLength,
                 {[this](int row) {
                    EditInProgress_ = true;
                    EditOldText_ = CellText(*vsContents_, row, kName);
                  },
                  [this](int row, const QString& edited) { commitName(row, edited); },
                  [this] { EditInProgress_ = false; }},
                 vsContents_));
  for (int column : {kKind, kIcon})
    vsContents_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
  // A scroll area receives its drag and drop events on the viewport, not on the grid itself, so
  // both the acceptance and the filter belong there.
  contentViewport_->setAcceptDrops(true);
  contentViewport_->installEventFilter(this);

  // Only the rows are passed on, since a move between columns of one row does not change the disc.
  connect(vsDisc_, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previousRow, int) { onDiscChanged(row, previousRow); });
  connect(vsContents_, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { onContentCellChanged(row, column); });
  connect(data.PBAdd, &QPushButton::clicked, this, &DataPage::onNewClicked);
  connect(data.PBClearAll, &QPushButton::clicked, this, &DataPage::onClearAllDiscsClicked);
  connect(PBAddFiles_, &QPushButton::clicked, this, &DataPage::onAddFilesClicked);
  connect(PBRename_, &QPushButton::clicked, this, &DataPage::onRenameClicked);
  connect(PBDeleteFile_, &QPushButton::clicked, this, &DataPage::onDeleteFileClicked);
  connect(PBClearAllFiles_, &QPushButton::clicked, this, &DataPage::onClearAllFilesClicked);
  connect(data.PBDelete, &QPushButton::clicked, this, [this] {
    doRemoveDisc();
    vsDisc_->setFocus();
  });
  // The content buttons follow their rules from the start, not only after the first change.
  doSetFileButtons();
}

// ---- the list of discs ------------------------------------------------------------------------

void DataPage::onNewClicked() {
  const QString title = FileName_->text().trimmed();
  if (!title.isEmpty()) {
    doNewDisc(title);
    FileName_->clear();
    window_.doCheckDataPage();
  }
  FileName_->setFocus();
}

// The model comes first because insertDiscRow reads the title and key back from it. selectDisc
// moves the current cell quietly, so onDiscChanged does not run and the content has to be shown
// explicitly at the end.
void DataPage::doNewDisc(const QString& title) {
  const framework::WaitPointer wait;
  QCoreApplication::processEvents();
  const int position = discs_.doNewDisc(title);
  insertDiscRow(position);
  renumberDiscs();
  selectDisc(position);
  int shown = position;
  doShowDiscContent(shown);
}

// Switches discs by hiding rows, not by rebuilding the grid. With content rows keyed 7, 7, 9 and a
// disc of key 9, rows 0 and 1 are hidden and row 2 becomes current. Without a disc the grid is
// emptied and position stays as it was.
void DataPage::doShowDiscContent(int& position) {
  if (discs_.discCount() == 0) {
    if (DESC22_) DESC22_->setText(text(17, "Disc content:"));
    CutToTitleRow(*vsContents_);
    doSetFileButtons();
    return;
  }
  const framework::WaitPointer wait;
  // currentDisc may itself answer 0 when no list row is current; the range check on the next line
  // then falls back to disc 1.
  if (position == 0) position = currentDisc();
  if (position < 1 || position > discs_.discCount()) position = 1;
  if (DESC22_)
    DESC22_->setText(text(18, "Disc #% content:", CellText(*vsDisc_, position - 1, kDiscNumber)));
  const int key = discs_.disc(position).discKey;
  QCoreApplication::processEvents();

  int firstShown = -1;
  vsContents_->setUpdatesEnabled(false);
  const auto& rows = discs_.contentRows();
  for (int row = 0; row < vsContents_->rowCount(); ++row) {
    // A grid row beyond the end of the model's rows counts as not belonging to the disc and is
    // hidden, which also keeps the index in range.
    const bool mine = static_cast<std::size_t>(row) < rows.size() && rows[row].discKey == key;
    vsContents_->setRowHidden(row, !mine);
    if (mine && firstShown < 0) firstShown = row;
  }
  vsContents_->setUpdatesEnabled(true);
  {
    const QScopedValueRollback quiet(movingQuietly_, true);
    if (firstShown >= 0) {
      vsContents_->setCurrentCell(firstShown, kName);
      vsContents_->scrollToItem(vsContents_->item(firstShown, kName));
    } else {
      // With no current index currentEntry gives -1, so Rename, Delete and Clear All go grey for a
      // disc without content.
      vsContents_->setCurrentIndex({});
    }
  }
  showDiscRow(position);
  doSetFileButtons();
}

void DataPage::doRemoveDisc() {
  const int position = currentDisc();
  if (position >= 1) {
    const burning::DataDiscRow& disc = discs_.disc(position);
    bool remove = true;
    // addOneItem charges 4,096 bytes on top of each item's size, so even a disc with a single
    // empty file is above 0 and brings up the question.
    if (disc.byteTotal > 0) {
      remove = window_.prompt().showMessage(
                   text(42, "Are you sure you want to remove disc #%?",
                        CellText(*vsDisc_, position - 1, kDiscNumber)),
                   text(43, "Confirm"), framework::MessageButtons::YesNo,
                   framework::MessageIcon::Question) == framework::MessageAnswer::Yes;
    }
    if (remove) {
      const int key = disc.discKey;
      vsContents_->setUpdatesEnabled(false);
      const auto& rows = discs_.contentRows();
      // Runs from the bottom so that the rows still to be tested keep the index of their model
      // entry. With keys 5, 8, 5 and key 5 removed, rows 2 and 0 go; from the top, the last row
      // would slip to index 1, be compared with key 8 and stay. The model must keep its rows until
      // this loop is done.
      for (int row = vsContents_->rowCount() - 1; row >= 0; --row)
        if (static_cast<std::size_t>(row) < rows.size() && rows[row].discKey == key)
          vsContents_->removeRow(row);
      vsContents_->setUpdatesEnabled(true);
      discs_.removeDisc(position);
      // Removing the row makes Qt choose another current cell; unguarded, that would start
      // onDiscChanged in the middle of the removal.
      const QScopedValueRollback quiet(movingQuietly_, true);
      vsDisc_->removeRow(position - 1);
    }
  }
  // The test also protects std::clamp, whose upper bound must not be below 1.
  if (discs_.discCount() > 0) {
    renumberDiscs();
    selectDisc(std::clamp(currentDisc(), 1, discs_.discCount()));
  }
  // Reached after a No as well, which simply shows the current disc again. When the last disc is
  // gone, the call empties the content grid.
  int shown = 0;
  doShowDiscContent(shown);
  window_.doCheckDataPage();
  doSetFileButtons();
}

void DataPage::onClearAllDiscsClicked() {
  if (window_.prompt().showMessage(
          framework::GetLangText(QStringLiteral("Default"), 28,
                                 QStringLiteral("Are you sure you want to clear all?")),
          framework::GetLangText(QStringLiteral("Default"), 22, QStringLiteral("Confirm")),
          framework::MessageButtons::YesNo,
          framework::MessageIcon::Question) != framework::MessageAnswer::Yes)
    return;
  const framework::WaitPointer wait;
  // Only the disc grid is cut here; the content grid is emptied by doShowDiscContent, which finds
  // no disc left.
  discs_.clear();
  {
    const QScopedValueRollback quiet(movingQuietly_, true);
    CutToTitleRow(*vsDisc_);
  }
  FileName_->setFocus();
  int shown = 0;
  doShowDiscContent(shown);
  window_.doCheckDataPage();
  doSetFileButtons();
}

void DataPage::doSetFileButtons() {
  if (PBAddFiles_) PBAddFiles_->setEnabled(discs_.discCount() > 0);
  const bool entry = currentEntry() >= 0;
  for (QPushButton* button : {PBRename_, PBDeleteFile_, PBClearAllFiles_})
    if (button) button->setEnabled(entry);
}

void DataPage::showAll() {
  {
    const QScopedValueRollback quiet(movingQuietly_, true);
    // Read before the grids are cut, since cutting loses the current row. If disc 4 was current
    // and 2 discs remain, disc 2 is selected; if none was current, disc 1.
    const int position = currentDisc();
    CutToTitleRow(*vsDisc_);
    CutToTitleRow(*vsContents_);
    for (int disc = 1; disc <= discs_.discCount(); ++disc) insertDiscRow(disc);
    renumberDiscs();
    framework::FileIconLookup icons;
    // Rows of every disc are added visible, in model order, so that indices match;
    // doShowDiscContent below hides those of the other discs.
    for (std::size_t index = 0; index < discs_.contentRows().size(); ++index)
      appendContentRow(index, icons);
    if (discs_.discCount() > 0) selectDisc(std::clamp(position, 1, discs_.discCount()));
  }
  int shown = 0;
  doShowDiscContent(shown);
}

// ---- the content of the current disc ------------------------------------------------------------

void DataPage::onAddFilesClicked() {
  {
    framework::windows::frmBrowse browser(framework::windows::pressmateWindows(),
                                          window_.prompt(), &window_);
    browser.exec();
  }
  doSetFileButtons();
  vsContents_->setFocus();
}

void DataPage::onRenameClicked() {
  const int entry = currentEntry();
  if (entry < 0) return;
  // The edit ends in commitName through the delegate of the name column, so the current cell is
  // put there first.
  vsContents_->setCurrentCell(entry, kName);
  vsContents_->editItem(vsContents_->item(entry, kName));
}

// An empty name or one already used on the same disc puts the old text back. Renaming a.txt to
// b.txt beside an existing b.txt shows the warning and leaves a.txt. The flag is lowered first,
// before the message box can run events.
void DataPage::commitName(int row, const QString& edited) {
  EditInProgress_ = false;
  QString name = CleanedEditedName(edited);
  const auto index = static_cast<std::size_t>(row);
  if (name.isEmpty() || index >= discs_.contentRows().size()) {
    name = EditOldText_;
  } else if (discs_.hasContentNamed(discs_.contentRows()[index].discKey, name, index)) {
    const framework::WaitPointer wait;
    window_.prompt().showMessage(text(45, "File name duplicated."), text(38, "Error"),
                                 framework::MessageButtons::Ok, framework::MessageIcon::Warning);
    name = EditOldText_;
  }
  SetCellText(*vsContents_, row, kName, name);
  // Grid and model receive the same final text, also after a refusal.
  discs_.renameContent(index, name);
}

// Unlike content names, titles are not checked for duplicates; discs are told apart by key.
void DataPage::commitTitle(int row, const QString& edited) {
  EditInProgress_ = false;
  QString title = CleanedEditedName(edited);
  if (title.isEmpty()) title = EditOldText_;
  SetCellText(*vsDisc_, row, kTitle, title);
  discs_.setTitle(row + 1, title);
}

void DataPage::onDeleteFileClicked() {
  const int position = currentDisc();
  const int entry = currentEntry();
  // While an editor is open, removing a row would shift the rows under it, and the later commit
  // could reach another entry.
  if (position < 1 || entry < 0 || EditInProgress_) return;
  {
    const framework::WaitPointer wait;
    discs_.removeContent(static_cast<std::size_t>(entry));
    {
      const QScopedValueRollback quiet(movingQuietly_, true);
      vsContents_->removeRow(entry);
      // The nearest entry of the same disc becomes current: the one that moved up, else the
      // one before.
      int next = -1;
      // Hidden rows belong to other discs and are skipped. If the disc owns rows 0, 2 and 3 and
      // row 2 is deleted, the old row 3 now sits at 2 and is taken; if it owns just 0 and 2, the
      // backward search passes hidden row 1 and takes 0.
      for (int row = entry; row < vsContents_->rowCount() && next < 0; ++row)
        if (!vsContents_->isRowHidden(row)) next = row;
      for (int row = entry - 1; row >= 0 && next < 0; --row)
        if (!vsContents_->isRowHidden(row)) next = row;
      if (next >= 0) {
        vsContents_->setCurrentCell(next, kName);
      } else {
        vsContents_->setCurrentIndex({});
      }
    }
    showDiscRow(position);
    doSetFileButtons();
  }
  vsContents_->setFocus();
}

void DataPage::onClearAllFilesClicked() {
  if (window_.prompt().showMessage(
          text(44, "Are you sure you want to clear current disc content?"), text(43, "Confirm"),
          framework::MessageButtons::YesNo,
          framework::MessageIcon::Question) == framework::MessageAnswer::Yes)
    doClearDiscContent();
}

void DataPage::doClearDiscContent() {
  const framework::WaitPointer wait;
  const int key = currentDiscKey();
  {
    const QScopedValueRollback quiet(movingQuietly_, true);
    // The visible rows are exactly those of the current disc, so the hidden flag is enough to
    // choose them. Going upwards keeps removals from shifting rows not yet visited.
    for (int row = vsContents_->rowCount() - 1; row >= 0; --row)
      if (!vsContents_->isRowHidden(row)) vsContents_->removeRow(row);
  }
  vsContents_->setFocus();
  discs_.clearContentOf(key);
  int shown = 0;
  doShowDiscContent(shown);
  doSetFileButtons();
}

// ---- small helpers and the grids' events ------------------------------------------------------

int DataPage::currentDisc() const {
  // Gives the position counted from 1, or 0 for none. The upper check matters while the model has
  // already lost discs whose rows the grid still shows.
  const int row = vsDisc_->currentRow();
  return row >= 0 && row < discs_.discCount() ? row + 1 : 0;
}

// 0 stands for no disc, and currentEntry relies on that, so no disc may have 0 as its key.
int DataPage::currentDiscKey() const {
  const int position = currentDisc();
  return position > 0 ? discs_.disc(position).discKey : 0;
}

int DataPage::currentEntry() const {
  const int row = vsContents_->currentRow();
  const auto& rows = discs_.contentRows();
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || vsContents_->isRowHidden(row))
    return -1;
  const int key = currentDiscKey();
  return key != 0 && rows[row].discKey == key ? row : -1;
}

// The model must already hold the disc. Only the title cell is editable, and all cells have to
// exist before showDiscRow writes the size and disc type into them.
void DataPage::insertDiscRow(int position) {
  const int row = position - 1;
  vsDisc_->insertRow(row);
  auto* key = NewCell({}, false);
  key->setData(Qt::UserRole, discs_.disc(position).discKey);
  vsDisc_->setItem(row, kDiscKey, key);
  vsDisc_->setItem(row, kDiscNumber, NewCell({}, false));
  vsDisc_->item(row, kDiscNumber)->setTextAlignment(Qt::AlignCenter);
  vsDisc_->setItem(row, kTitle, NewCell(discs_.disc(position).title, true));
  vsDisc_->setItem(row, kDataSize, NewCell({}, false));
  vsDisc_->item(row, kDataSize)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  vsDisc_->setItem(row, kDiscRequired, NewCell({}, false));
  showDiscRow(position);
}

void DataPage::showDiscRow(int position) {
  if (position < 1 || position > discs_.discCount()) return;
  const burning::DataDiscRow& disc = discs_.disc(position);
  SetCellText(*vsDisc_, position - 1, kDataSize, disc.dataSizeText);
  SetCellText(*vsDisc_, position - 1, kDiscRequired, disc.requirement.discRequired);
}

// Numbers follow the position, not the key: when disc 2 of 3 is removed, the former disc 3 is
// shown as 2.
void DataPage::renumberDiscs() {
  for (int row = 0; row < vsDisc_->rowCount(); ++row)
    SetCellText(*vsDisc_, row, kDiscNumber, QString::number(row + 1));
}

// Being quiet, it does not change the content grid; a caller that wants the content to follow
// calls doShowDiscContent afterwards.
void DataPage::selectDisc(int position) {
  const QScopedValueRollback quiet(movingQuietly_, true);
  vsDisc_->setCurrentCell(position - 1, kDiscNumber);
  vsDisc_->scrollToItem(vsDisc_->item(position - 1, kDiscNumber));
}

void DataPage::onDiscChanged(int row, int previousRow) {
  if (movingQuietly_ || row == previousRow) return;
  framework::AppState& state = framework::G();
  // While a command is running the selection is put back to the row it came from, quietly, so this
  // handler is not entered again.
  if (state.gCommandBusy) {
    selectDisc(previousRow + 1);
    return;
  }
  // doShowDiscContent runs pending events; with the flag raised, a click on another disc arriving
  // meanwhile is turned back by the test above.
  const QScopedValueRollback busy(state.gCommandBusy, true);
  int position = row + 1;
  doShowDiscContent(position);
  doSetFileButtons();
}

void DataPage::onContentCellChanged(int row, int column) {
  // A move to any other column is redirected to the name cell, so the edit key acts on the name.
  // The guard ends before the next test, so the buttons are refreshed once, by the outer call.
  if (!movingQuietly_ && row >= 0 && column != kName) {
    const QScopedValueRollback quiet(movingQuietly_, true);
    vsContents_->setCurrentCell(row, kName);
  }
  if (!movingQuietly_) doSetFileButtons();
}

bool DataPage::eventFilter(QObject* watched, QEvent* event) {
  // Compared, never called: the filter also sees the events of the grid's own destruction.
  if (watched == contentViewport_) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Drag-enter and drag-move events derive from QDropEvent in Qt, so one cast serves both.
        auto* drag = static_cast<QDropEvent*>(event);
        if (discs_.discCount() > 0 && drag->mimeData()->hasUrls()) {
          drag->acceptProposedAction();
        } else {
          drag->ignore();
        }
        // Returning true keeps the grid's own drag handling from overruling the answer given here.
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        QStringList paths;
        // Web addresses and other non-local items are left out; if nothing remains, dropFiles
        // returns without opening its window.
        for (const QUrl& url : drop->mimeData()->urls())
          if (url.isLocalFile()) paths << url.toLocalFile();
        // Accepted before the work starts, because dropFiles returns only after its modal window
        // has closed.
        drop->acceptProposedAction();
        dropFiles(paths);
        return true;
      }
      default: return false;
    }
  }
  if (event->type() == QEvent::MouseButtonRelease) FileName_->setFocus();  // the label DESC(21)
  return false;
}

}  // namespace mainwindow
