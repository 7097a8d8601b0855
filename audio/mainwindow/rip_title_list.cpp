/*
 * Turns what the user does around the title grid into rows of that grid, which is itself the
 * store: titles and track selections are read back from its cells. A title typed in the box and a
 * title edited in place pass the same duplicate check; a refused edit falls back to the text that
 * the cell editor's first callback kept in titleBeforeEdit_. CD numbers follow the row positions,
 * so a removal renumbers the rows. The buttons depend on the row count and have to be set again
 * after a change of it.
 */
#include "audio/mainwindow/rip_title_list.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "audio/mainwindow/page_controls.h"
#include "audio/tasks/title_lists.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/shell/grid.h"
#include "framework/shell/text_filters.h"
#include "framework/wait_pointer.h"

namespace tunemate {
namespace {

using mainwindow::CellText;

// The order of the columns that buildRipPage gives the grid, and of the texts that doAddRipTitle
// puts into a new row.
enum Column { kCdNumber = 0, kTitle = 1, kSelection = 2 };

const QString kRip = QStringLiteral("Rip_AudioCD");

QString allTracks() {
  return audio::AllTracksSelection(
      framework::GetLangText(QStringLiteral("Select_Track"), 7, QStringLiteral("ALL")));
}

}  // namespace

RipTitleList::RipTitleList(const RipPageControls& controls, Window window, QObject* parent)
    : QObject(parent), c_(controls), window_(std::move(window)) {
  c_.FileName->setValidator(
      new mainwindow::RefusedCharacterFilter(*window_.invalidTitleChars, kLongestTitle, c_.FileName));
  // A view does not own its delegate, so the grid is given as parent to delete it. The callbacks
  // capture this list, which must therefore still exist while a title can be edited.
  c_.vsDisc->setItemDelegateForColumn(
      kTitle, new mainwindow::LimitedCellEditor(
                  kLongestTitle,
                  {[this](int row) { titleBeforeEdit_ = CellText(*c_.vsDisc, row, kTitle); },
                   [this](int row, const QString& edited) { commitTitle(row, edited); },
                   {}},
                  c_.vsDisc));
  connect(c_.PBAdd, &QPushButton::clicked, this, &RipTitleList::onNewClicked);
  connect(c_.PBTrack, &QPushButton::clicked, this, &RipTitleList::PBTrack_Click);
  connect(c_.PBBrowse, &QPushButton::clicked, this, &RipTitleList::PBBrowse_Click);
  connect(c_.vsPH, &QTableWidget::cellDoubleClicked, c_.PBBrowse, &QPushButton::click);
}

// A title of blanks counts as empty and adds nothing. Otherwise the box is emptied whether the
// title was added or refused, because doAddRipTitle reports no result.
void RipTitleList::onNewClicked() {
  const QString title = c_.FileName->text().trimmed();
  if (!title.isEmpty()) {
    doAddRipTitle(title);
    c_.FileName->clear();
    doSetRipButtons();
  }
  c_.FileName->setFocus();
}

// Does not set the buttons: a caller follows it with doSetRipButtons.
void RipTitleList::doAddRipTitle(const QString& title) {
  const framework::WaitPointer wait;
  if (!doCheckTitleDuplicate(title, -1)) return;
  QCoreApplication::processEvents();
  QTableWidget& titles = *c_.vsDisc;
  // Read after the events have been handled, so that it is the count at the moment of insertion.
  // With three titles the new row is 3 and its CD number 4.
  const int row = titles.rowCount();
  titles.insertRow(row);
  const QStringList cells{QString::number(row + 1), title, allTracks()};
  for (int column = 0; column < cells.size(); ++column)
    titles.setItem(row, column, mainwindow::NewCell(cells[column], column == kTitle));
  // Makes the new title the current one, on which Delete and Select Track then work.
  titles.setCurrentCell(row, kTitle);
  titles.scrollToItem(titles.item(row, kTitle));
}

// Upper and lower case differ, so "Jazz" and "jazz" can both stand. The search ends at the first
// match, which gives one message.
bool RipTitleList::doCheckTitleDuplicate(const QString& title, int skipRow) {
  for (int row = 0; row < c_.vsDisc->rowCount(); ++row) {
    if (row == skipRow || CellText(*c_.vsDisc, row, kTitle) != title) continue;
    window_.prompt->showMessage(
        framework::GetLangText(kRip, 34, QStringLiteral("CD Title duplicated!")),
        framework::GetLangText(kRip, 33, QStringLiteral("Error")), framework::MessageButtons::Ok,
        framework::MessageIcon::Critical);
    return false;
  }
  return true;
}

// An empty text puts the old title back without a message, since the duplicate check is then not
// reached. The row itself is skipped in that check; otherwise an unchanged title would be a
// duplicate of itself.
void RipTitleList::commitTitle(int row, const QString& edited) {
  const QString cleaned = mainwindow::CleanedEditedName(edited);
  const bool usable = !cleaned.isEmpty() && doCheckTitleDuplicate(cleaned, row);
  mainwindow::SetCellText(*c_.vsDisc, row, kTitle, usable ? cleaned : titleBeforeEdit_);
}

void RipTitleList::doSetRipButtons() {
  const bool titles = c_.vsDisc->rowCount() > 0;
  for (QPushButton* button : {c_.PBDelete, c_.PBClearAll, c_.PBTrack}) button->setEnabled(titles);
}

void RipTitleList::doRemoveRipTitle() {
  QTableWidget& titles = *c_.vsDisc;
  // Row and column are taken before the removal, which can move the cursor.
  const int row = titles.currentRow();
  const int column = titles.currentColumn();
  if (row >= 0 && row < titles.rowCount()) {
    titles.removeRow(row);
    for (int i = 0; i < titles.rowCount(); ++i)
      mainwindow::SetCellText(titles, i, kCdNumber, QString::number(i + 1));
    // Removing row 1 of four leaves the cursor on row 1, now the next title; removing the last,
    // row 3, puts it on min(3, 2) = 2.
    if (titles.rowCount() > 0) titles.setCurrentCell(std::min(row, titles.rowCount() - 1), column);
  }
  doSetRipButtons();
}

void RipTitleList::clearAll() {
  const framework::WaitPointer wait;
  mainwindow::CutToTitleRow(*c_.vsDisc);
  c_.FileName->setFocus();
  doSetRipButtons();
}

// The result is written back without a test, because a cancelled choice returns the selection it
// was given.
void RipTitleList::PBTrack_Click() {
  QTableWidget& titles = *c_.vsDisc;
  const int row = titles.currentRow();
  if (row < 0) return;
  const QString chosen =
      window_.chooseTracks(CellText(titles, row, kTitle), CellText(titles, row, kSelection));
  titles.scrollToItem(titles.item(row, kTitle));
  mainwindow::SetCellText(titles, row, kSelection, chosen);
}

void RipTitleList::PBBrowse_Click() {
  const QString folder = window_.prompt->askFolder(
      framework::GetLangText(kRip, 35, QStringLiteral("Select folder to save audio files:")));
  // Cell (0, 0) of this grid is where ripOptions() reads the destination folder.
  if (!folder.isEmpty()) mainwindow::SetCellText(*c_.vsPH, 0, 0, folder);
}

}  // namespace tunemate
