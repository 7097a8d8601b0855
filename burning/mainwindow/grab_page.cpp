/*
 * Handles the first step of the grab page: typed names go into the window's target list, and the
 * grid is refilled from that list after each change. The handlers change the list first, then call
 * doShowGrabTargets, and only then select a row, because the row has to exist by that time. List
 * positions start at 1, grid rows at 0. The folder button of the Burn Data page is served here
 * too, told apart by its page number.
 */
#include "burning/mainwindow/grab_page.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "framework/shell/grid.h"
#include "framework/shell/text_filters.h"
#include "burning/tasks/grab_target_list.h"
#include "burning/tasks/task_host.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/wait_pointer.h"

namespace mainwindow {
namespace {

constexpr int kPage = burning::kPageGrabImage;
const QString kDefault = QStringLiteral("Default");

}  // namespace

// The window is the QObject parent and deletes this object. Its pages must be built before this
// runs, since the control pointers are taken from them here.
GrabPage::GrabPage(frmMain& window)
    : QObject(&window),
      window_(window),
      FileName_(window.pages().grab.FileName),
      vsDisc_(window.pages().grab.vsDisc) {
  const GrabPageControls& grab = window.pages().grab;
  // QLineEdit does not own its validator; the box is passed as parent so that the two go together.
  FileName_->setValidator(new RefusedCharacterFilter(
      window.InvalidNameChars, burning::kMaxImageNameLength, FileName_));
  grab.DESC10->installEventFilter(this);
  vsDisc_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vsDisc_->setSelectionMode(QAbstractItemView::SingleSelection);

  connect(grab.PBAdd, &QPushButton::clicked, this, [this] { onNewClicked(); });
  connect(grab.PBDelete, &QPushButton::clicked, this, [this] { onDeleteClicked(); });
  connect(grab.PBClearAll, &QPushButton::clicked, this, [this] { onClearAllClicked(); });
  connect(grab.PBBrowse, &QPushButton::clicked, this, [this] { onBrowseClicked(kPage); });
  connect(window.pages().data.PBBrowse, &QPushButton::clicked, this,
          [this] { onBrowseClicked(burning::kPageBurnData); });
}

void GrabPage::onNewClicked() {
  burning::GrabTargetList& targets = window_.grabTargetList();
  // The text is read before the box is cleared, and the box is cleared whatever the result. A
  // result other than Duplicate or Added gives no message.
  const auto result = targets.add(FileName_->text());
  FileName_->clear();
  if (result == burning::GrabTargetList::AddResult::Duplicate) {
    const QString section = QStringLiteral("Burn_Disc_Image");
    window_.prompt().showMessage(
        framework::GetLangText(section, 23, QStringLiteral("File name duplicated.")),
        framework::GetLangText(section, 22, QStringLiteral("Error")),
        framework::MessageButtons::Ok, framework::MessageIcon::Critical);
  } else if (result == burning::GrabTargetList::AddResult::Added) {
    window_.doShowGrabTargets();
    selectRow(targets.count() - 1);
  }
  FileName_->setFocus();
}

void GrabPage::onDeleteClicked() {
  const framework::WaitPointer wait;
  const int row = vsDisc_->currentRow();
  // Row -1 means that no cell is current.
  if (row < 0 || !window_.grabTargetList().remove(row + 1)) return;
  window_.doShowGrabTargets();
  // Selects the row that moved up, or the new last one: deleting row 2 of three leaves a count of
  // 2, and min(2, 1) gives row 1. An emptied list gives -1, which selectRow ignores.
  selectRow(std::min(row, window_.grabTargetList().count() - 1));
  vsDisc_->setFocus();
}

void GrabPage::onClearAllClicked() {
  if (window_.prompt().showMessage(
          framework::GetLangText(kDefault, 28, QStringLiteral("Are you sure you want to clear all?")),
          framework::GetLangText(kDefault, 22, QStringLiteral("Confirm")),
          framework::MessageButtons::YesNo,
          framework::MessageIcon::Question) != framework::MessageAnswer::Yes)
    return;
  const framework::WaitPointer wait;
  window_.grabTargetList().clear();
  window_.doShowGrabTargets();
  FileName_->setFocus();
}

void GrabPage::onBrowseClicked(int page) {
  const QString folder = framework::BrowseForFolder(
      window_.prompt(),
      framework::GetLangText(QStringLiteral("Grab_Disc_Image"), 14,
                             QStringLiteral("Select folder to save disc image (.ISO) files:")));
  if (page == kPage) {
    window_.grabTargetList().setOutputFolder(folder);
    window_.doShowGrabTargets();
  } else if (page == burning::kPageBurnData) {
    // An empty folder leaves the cell as it was; the page check below runs either way.
    if (!folder.isEmpty()) SetCellText(*window_.pages().options[page].vsPH, 0, 0, folder);
    window_.doCheckDataPage();
  }
}

void GrabPage::selectRow(int row) {
  if (row < 0) return;
  // Keeps the user's column; before any cell was current the column is -1, and 0 is used.
  vsDisc_->setCurrentCell(row, vsDisc_->currentColumn() < 0 ? 0 : vsDisc_->currentColumn());
  vsDisc_->scrollToItem(vsDisc_->item(row, 0));
}

// The constructor installs this filter on one label only, so the watched object is not examined.
// Returning false lets the label still get its event.
bool GrabPage::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) FileName_->setFocus();  // the label DESC(10)
  return false;
}

}  // namespace mainwindow
