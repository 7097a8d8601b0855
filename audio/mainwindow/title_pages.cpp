// The title lists of frmMain's burn and rip pages as the window uses them: their Delete and
// Clear All buttons, and the Burn Audio CD project (".BCP") that stores the burn title list.
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "audio/mainwindow/burn_title_editor.h"
#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/frm_track_selection.h"
#include "audio/mainwindow/rip_title_list.h"
#include "audio/tasks/audio_project.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/shell/grid.h"
#include "framework/shell/recent_projects.h"
#include "framework/wait_pointer.h"

namespace tunemate {
namespace {

using framework::MessageAnswer;
using framework::MessageButtons;
using framework::MessageIcon;

const QString kBurn = QStringLiteral("Burn_AudioCD");

QString burnText(int key, const char* english) {
  return framework::GetLangText(kBurn, key, QString::fromUtf8(english));
}

QString projectFilter() {
  return framework::NameFilter(burnText(49, "Burn Audio CD Project"), {QStringLiteral("*.bcp")});
}

// Runs the window modally and reads its selection before the stack object is destroyed. The result
// of exec() is not consulted, so the text returned is whatever selection() holds once the window
// closes, however it was closed.
QString chooseTracksInWindow(QWidget* owner, const QString& cdTitle, const QString& selection) {
  frmTrackSelection window(cdTitle, selection, owner);
  window.exec();
  return window.selection();
}

}  // namespace

// Creates the two list objects that the other methods here dereference without a null check, so it
// must run before any button handler, project open or save, or doSetRipButtons() call.
void frmMain::connectTitleLists() {
  burnTitles_ = std::make_unique<BurnTitleEditor>(
      pages_.burn,
      BurnTitleEditor::Window{services_.prompt, [this] { doSetDiscButtons(); }, &InvalidTitleChars},
      this);
  // A chooser supplied through services_ takes precedence; the modal window is used only when that
  // function is empty. This lets a caller replace the dialog without touching the rip list.
  RipTitleList::TrackChooser chooser = services_.chooseTracks;
  if (!chooser)
    chooser = [this](const QString& cdTitle, const QString& selection) {
      return chooseTracksInWindow(this, cdTitle, selection);
    };
  ripTitles_ = std::make_unique<RipTitleList>(
      pages_.rip, RipTitleList::Window{services_.prompt, &InvalidTitleChars, std::move(chooser)},
      this);
  // Both pages share one pair of handlers. The lambdas capture page by value because the loop
  // variable is gone by the time a button is clicked.
  for (int page : {audio::kPageBurn, audio::kPageRip}) {
    QPushButton* remove = page == audio::kPageBurn ? pages_.burn.PBDelete : pages_.rip.PBDelete;
    QPushButton* clear = page == audio::kPageBurn ? pages_.burn.PBClearAll : pages_.rip.PBClearAll;
    connect(remove, &QPushButton::clicked, this, [this, page] { PBDelete_Click(page); });
    connect(clear, &QPushButton::clicked, this, [this, page] { PBClearAll_Click(page); });
  }
}

// Removes through the page's own list object, then moves the keyboard focus by what is left: to
// the list while it still has rows, otherwise to the title box. A page that is neither burn nor
// rip changes nothing.
void frmMain::PBDelete_Click(int page) {
  const framework::WaitPointer wait;
  QTableWidget* titles = nullptr;
  QLineEdit* titleBox = nullptr;
  if (page == audio::kPageBurn) {
    burnTitles_->doRemoveDisc();
    titles = pages_.burn.vsDisc;
    titleBox = pages_.burn.FileName;
  } else if (page == audio::kPageRip) {
    ripTitles_->doRemoveRipTitle();
    titles = pages_.rip.vsDisc;
    titleBox = pages_.rip.FileName;
  } else {
    return;
  }
  // The count is read after the removal, so deleting the last remaining title gives 0 and sends
  // the focus to the title box.
  if (titles->rowCount() > 0) {
    titles->setFocus();
  } else {
    titleBox->setFocus();
  }
}

// Anything but an explicit Yes leaves the lists as they are. The question comes before the page is
// looked at, so it is shown for every page value.
void frmMain::PBClearAll_Click(int page) {
  const QString question = QStringLiteral("Default");
  if (prompt().showMessage(
          framework::GetLangText(question, 20, QStringLiteral("Are you sure you want to clear all?")),
          framework::GetLangText(question, 15, QStringLiteral("Confirm")), MessageButtons::YesNo,
          MessageIcon::Question) != MessageAnswer::Yes)
    return;
  if (page == audio::kPageBurn) burnTitles_->clearAll();
  if (page == audio::kPageRip) ripTitles_->clearAll();
}

void frmMain::doSetRipButtons() { ripTitles_->doSetRipButtons(); }

// ---- the ripped track list --------------------------------------------------------------------------

QList<audio::RipTitle> frmMain::ripTitles() {
  // Column positions in the rip title table; they must follow its column order, since cells are
  // read by index.
  constexpr int kTitle = 1;
  constexpr int kSelection = 2;
  const QTableWidget& titles = *pages_.rip.vsDisc;
  QList<audio::RipTitle> list;
  for (int row = 0; row < titles.rowCount(); ++row)
    list.append({mainwindow::CellText(titles, row, kTitle), mainwindow::CellText(titles, row, kSelection)});
  return list;
}

// Appends the track as a hidden row and returns its index, which startRippedTrack() and
// setRippedTrackResult() take to find the row again. Removing or reordering rows in between would
// make that index point at another track.
int frmMain::addRippedTrack(const audio::RippedTrack& track) {
  QTableWidget& list = *pages_.rip.vsTrackList;
  const int row = list.rowCount();
  // Painting is held back while the row is inserted and hidden, so that it does not flash up as an
  // empty line.
  list.setUpdatesEnabled(false);
  list.insertRow(row);
  list.setRowHidden(row, true);
  list.setUpdatesEnabled(true);
  // The order here is the column order of the table. Column 3 starts as "Not ripped" and is the
  // cell setRippedTrackResult() overwrites. The number shown is one-based: the first track gets
  // row 0 and shows "1".
  const QStringList cells{QString::number(row + 1),
                          track.fileName,
                          track.length,
                          framework::GetLangText(QStringLiteral("Rip_AudioCD"), 36,
                                                 QStringLiteral("Not ripped")),
                          QString::number(track.session),
                          QString::number(track.track),
                          track.trackName};
  for (int column = 0; column < cells.size(); ++column)
    list.setItem(row, column, mainwindow::NewCell(cells[column], false));
  return row;
}

// Expects a row from addRippedTrack(). The row is unhidden first, because a hidden row cannot be
// scrolled into view. Each call adds one to RipTrackCount, so call it once per track.
void frmMain::startRippedTrack(int row) {
  QTableWidget& list = *pages_.rip.vsTrackList;
  list.setRowHidden(row, false);
  list.setCurrentCell(row, 1);
  list.scrollToItem(list.item(row, 1));
  ++RipTrackCount;
}

void frmMain::setRippedTrackResult(int row, audio::TrackOutcome outcome) {
  struct Look {
    int key;
    const char* english;
    QColor colour;
  };
  const QString section = QStringLiteral("Task_Result");
  // Every outcome other than Failed and Partial falls through to OK, so a value added to
  // TrackOutcome would be shown as a success until it gets a branch here. Partial, for example,
  // gives the text of key 7 in blue.
  const Look look = outcome == audio::TrackOutcome::Failed    ? Look{5, "Failed", QColor(255, 0, 0)}
                    : outcome == audio::TrackOutcome::Partial ? Look{7, "Error", QColor(0, 0, 255)}
                                                              : Look{23, "OK", QColor(0, 0, 64)};
  QTableWidget& list = *pages_.rip.vsTrackList;
  mainwindow::SetCellText(list, row, 3,
                          framework::GetLangText(section, look.key, QString::fromUtf8(look.english)));
  // item() returns null for a cell that was never set, so such columns are skipped.
  for (int column = 0; column < list.columnCount(); ++column)
    if (QTableWidgetItem* cell = list.item(row, column)) cell->setForeground(look.colour);
}

// ---- the project file -------------------------------------------------------------------------------

void frmMain::doOpenAudioProject(QString path) {
  // The burn title list is what a running burn reads: no project replaces it meanwhile.
  if (framework::G().gTaskBusy) return;
  // A path passed in skips the dialog. When the dialog yields no file, value(0) gives an empty
  // string and the check below ends the call silently.
  if (path.isEmpty())
    path = prompt()
               .askOpenFileNames(burnText(50, "Select Mirabant Burn Audio CD Project"),
                                 projectFilter(), false)
               .value(0);
  if (path.isEmpty() || !audio::HasAudioProjectExtension(path)) return;
  const QString errorTitle = burnText(31, "Error");
  if (!framework::FileExists(path)) {
    prompt().showMessage(burnText(51, "File not found.") + QLatin1Char('\n') + path, errorTitle,
                         MessageButtons::Ok, MessageIcon::Critical);
    return;
  }
  // Starts out as NotAProject, so only a read that runs to its end reports None.
  audio::OpenedAudioProject opened;
  {
    const framework::WaitPointer wait;
    opened = audio::ReadAudioProject(path);
  }
  switch (opened.refusal) {
    case audio::ProjectRefusal::None: break;
    case audio::ProjectRefusal::NotAProject:
      prompt().showMessage(burnText(52, "File format incorrect!"), errorTitle, MessageButtons::Ok,
                           MessageIcon::Critical);
      return;
    // refusedCd counts only titles that have total seconds. If two titles are accepted and the
    // next holds 100 tracks, the number passed to the message is 3.
    case audio::ProjectRefusal::TooManyTracks:
      prompt().showMessage(
          framework::GetLangText(kBurn, 63,
                                 QStringLiteral("CD #% of this project holds more than 99 tracks."),
                                 QString::number(opened.refusedCd)) +
              QLatin1Char('\n') + burnText(45, "Maximum 99 tracks allowed."),
          errorTitle, MessageButtons::Ok, MessageIcon::Critical);
      return;
  }
  const audio::AudioProject& project = opened.project;
  // Reported before the list is replaced, and also when no title is left, so the user learns which
  // files are affected in either case.
  burnTitles_->reportUnusableFiles(project.cutNames, project.unusableFiles);
  const framework::ListRows& titles = project.titles;
  const framework::WaitPointer wait;
  if (!titles.isEmpty()) doChangeStep(audio::kPageBurn, 0);
  // Runs for a project without titles too, handing over an empty list; only the page change before
  // it and the page display after it depend on there being titles.
  burnTitles_->setTitleRows(titles);
  if (!titles.isEmpty()) {
    doShowTaskPage(audio::kPageBurn, true);
  } else {
    prompt().showMessage(framework::FileNameOfPath(path) + QLatin1Char('\n') +
                             burnText(54, "All audio files in this project are invalid!"),
                         burnText(53, "Open Project"), MessageButtons::Ok, MessageIcon::Warning);
  }
  ProjectPath_ = path;
  // findText() gives -1 when the box has no "1", which clears the choice. The button updates
  // follow because they should see the new rows and disc number.
  pages_.burn.DiscNum->setCurrentIndex(pages_.burn.DiscNum->findText(QStringLiteral("1")));
  doSetDiscButtons();
  burnTitles_->doSetContentButtons();
}

// Does nothing for an empty list. ProjectPath_ is offered as the suggested name, and a chosen path
// without the project extension ends the call without a message.
void frmMain::doSaveAudioProject() {
  QTableWidget& titles = *pages_.burn.vsDisc;
  if (titles.rowCount() == 0) return;
  const QString path = prompt().askSaveFileName(burnText(55, "Save Burn Audio CD Project"),
                                                projectFilter(), true, ProjectPath_);
  if (path.isEmpty() || !audio::HasAudioProjectExtension(path)) return;
  bool written = false;
  {
    const framework::WaitPointer wait;
    QStringList header;
    // The visible column titles become row 0 of the file. ReadAudioProject() does not check that
    // row, so a project saved under other column titles still opens.
    for (int column = 0; column < titles.columnCount(); ++column)
      header << mainwindow::ColumnTitle(titles, column);
    written = audio::WriteAudioProject(path, header, burnTitles_->titleRows());
  }
  // A project that is not on disc must not be offered again as a recent one.
  if (!written) {
    prompt().showMessage(framework::GetLangText(framework::G().profile.saveTextFailed, path),
                         burnText(31, "Error"), MessageButtons::Ok, MessageIcon::Critical);
    return;
  }
  const framework::WaitPointer wait;
  // ProjectPath_ moves to the new file only when the recent list returns something; otherwise the
  // next save still suggests the earlier path.
  if (!recent_->update(path).isEmpty()) ProjectPath_ = path;
}

}  // namespace tunemate
