/*
 * Lets the user build a list of CD titles and edit the tracks of the current one, with two tables
 * as the data store. Each title row carries its tracks as one encoded string in the kFiles cell;
 * doShowDiscContent unpacks that string into the track table and doSyncDiscContent packs the table
 * back. onTitleRowChanged runs the two in the order store, then show. Code that removes or
 * replaces title rows blocks the title table's signals, so that this handler cannot store tracks
 * under the wrong title. Track edits adjust the title's total at once, but its kFiles cell waits
 * for the next sync.
 */
#include "audio/mainwindow/burn_title_editor.h"

#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <iterator>

#include "audio/mainwindow/page_controls.h"
#include "audio/tasks/title_lists.h"
#include "audio/tasks/track_files.h"
#include "audiolib/audio_file.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/shell/grid.h"
#include "framework/shell/text_filters.h"
#include "framework/tasks/source_check.h"
#include "framework/wait_pointer.h"

namespace tunemate {
namespace {

using framework::MessageAnswer;
using framework::MessageButtons;
using framework::MessageIcon;
using mainwindow::CellText;

// Columns of the title list and of the content editor.
enum TitleColumn { kTitleSeconds = 0, kCdNumber = 1, kTitle = 2, kTitleDuration = 3, kFiles = 4 };
// kTrackSeconds holds the plain number used for sums and for storage; kTrackDuration holds the
// same length as display text, or a placeholder when it is unknown.
enum TrackColumn { kTrackSeconds = 0, kTrackNumber = 1, kTrackPath = 2, kTrackDuration = 3 };
// Must equal the number of TitleColumn entries: titleRows copies this many cells per title, and
// setTitleRows writes them back by position.
constexpr int kTitleColumns = 5;

const QString kSection = QStringLiteral("Burn_AudioCD");

QString text(int key, const char* english, const QString& parameter = {}) {
  return framework::GetLangText(kSection, key, QString::fromUtf8(english), parameter);
}

/// A message about the files at `paths`, each on a line of its own.
QString aboutFiles(int key, const char* english, const QStringList& paths) {
  return framework::GetLangTextWithPaths({kSection, key, QString::fromUtf8(english)}, paths);
}

/// The message about file names that hold "|": the track list separates its tracks with it.
QString cutNameMessage(const QStringList& paths) {
  return aboutFiles(57, "The audio file: % cannot be used: its name holds the character |.", paths);
}

/// The types of audio file that a CD content takes, in the order the Add dialog offers them.
struct TrackType {
  int key;
  const char* description;
  const char* suffix;
};
// Both the filters of the Add dialog and the check in isTrackType read this table, so an entry
// added here is offered and accepted alike. Suffixes stand without a dot; doAddAudioFiles puts
// "*." in front.
constexpr TrackType kTrackTypes[] = {{40, "MPEG Layer-3 files", "mp3"},
                                     {41, "WAV files", "wav"},
                                     {42, "Windows Media Audio files", "wma"},
                                     {43, "Ogg Vorbis files", "ogg"}};

/// Whether the file at `path` is of a type of kTrackTypes by its suffix, in any letter case, as
/// the dialog's filter takes it.
bool isTrackType(const QString& path) {
  // suffix() is the part after the last dot: "live.2.MP3" gives "MP3" and matches, while a name
  // without a dot gives an empty suffix and matches nothing.
  const QString suffix = QFileInfo(path).suffix();
  return std::any_of(std::begin(kTrackTypes), std::end(kTrackTypes), [&suffix](const TrackType& type) {
    return suffix.compare(QLatin1String(type.suffix), Qt::CaseInsensitive) == 0;
  });
}

/// The length of a track whose file is gone and whose length no list recorded.
const QString kUnknownLength = QStringLiteral("--:--");

/// Marks track `row` as one whose file cannot be burned: red, with the reason over each of its
/// cells.
void showAsUnusable(QTableWidget& tracks, int row, audio::TrackFileFault fault) {
  // Every fault other than Gone gets the second text, so callers must not pass
  // TrackFileFault::None.
  const QString reason = fault == audio::TrackFileFault::Gone
                             ? text(59, "The audio file could not be found.")
                             : text(61, "The audio file could not be read.");
  for (int column = 0; column < tracks.columnCount(); ++column) {
    // item() is null for a cell that was never filled.
    if (QTableWidgetItem* cell = tracks.item(row, column)) {
      cell->setForeground(QColor(255, 0, 0));
      cell->setToolTip(reason);
    }
  }
}

/// The message about track files that cannot be burned, at Open and at Burn: those that are
/// gone, then those that are there but cannot be read, each kind with what mends it.
QString unusableFilesMessage(const audio::UnusableTrackFiles& files) {
  // The blank line comes from the join, so it appears only when both kinds of fault are present.
  QStringList parts;
  if (!files.gone.isEmpty())
    parts << aboutFiles(
        58, "The audio file: % could not be found. Put it back or take it out of the CD content.",
        files.gone);
  if (!files.unreadable.isEmpty())
    parts << aboutFiles(62,
                        "The audio file: % could not be read. Put a readable file in its place or "
                        "take it out of the CD content.",
                        files.unreadable);
  return parts.join(QStringLiteral("\r\n\r\n"));
}

/// Writes `cells` into `row`; only `editableColumn` can be edited in place.
void setRow(QTableWidget& grid, int row, const QStringList& cells, int editableColumn = -1) {
  // The default -1 equals no column and makes the whole row read-only. Columns beyond the end of
  // `cells` are left untouched. The table owns each item set here and deletes the one it replaces.
  for (int column = 0; column < cells.size(); ++column)
    grid.setItem(row, column, mainwindow::NewCell(cells[column], column == editableColumn));
}

// The old row count is the index of the new last row. insertRow creates no items, so the cells
// stay null until setRow fills them.
int appendRow(QTableWidget& grid) {
  const int row = grid.rowCount();
  grid.insertRow(row);
  return row;
}

// On the title table, a change of the current cell reaches onTitleRowChanged, which swaps the
// tracks shown. Callers that must not cause this block the table's signals first.
void selectCell(QTableWidget& grid, int row, int column) {
  grid.setCurrentCell(row, column);
  if (QTableWidgetItem* cell = grid.item(row, column)) grid.scrollToItem(cell);
}

}  // namespace

BurnTitleEditor::BurnTitleEditor(const BurnPageControls& controls, Window window, QObject* parent)
    : QObject(parent), c_(controls), window_(std::move(window)) {
  // invalidTitleChars is dereferenced here, so it must be set before the editor is constructed.
  c_.FileName->setValidator(
      new mainwindow::RefusedCharacterFilter(*window_.invalidTitleChars, kLongestTitle, c_.FileName));
  // The three callbacks mark the start, the commit and the end of an edit in place. The start
  // keeps the old title for commitTitle to fall back on, and titleEditing_ keeps
  // deleteCurrentTrack from acting until the edit ends.
  c_.vsDisc->setItemDelegateForColumn(
      kTitle, new mainwindow::LimitedCellEditor(
                  kLongestTitle,
                  {[this](int row) {
                     titleEditing_ = true;
                     titleBeforeEdit_ = CellText(*c_.vsDisc, row, kTitle);
                   },
                   [this](int row, const QString& edited) { commitTitle(row, edited); },
                   [this] { titleEditing_ = false; }},
                  c_.vsDisc));
  connect(c_.PBAdd, &QPushButton::clicked, this, &BurnTitleEditor::onNewClicked);
  // The signal also fires when just the column changes; both rows are then equal and the handler
  // returns early.
  connect(c_.vsDisc, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previousRow, int) { onTitleRowChanged(row, previousRow); });
  connect(c_.vsContents, &QTableWidget::currentCellChanged, this,
          &BurnTitleEditor::doSetContentButtons);
  connect(c_.PBAddFiles, &QPushButton::clicked, this, [this] {
    c_.vsContents->setFocus();
    doAddAudioFiles();
    QCoreApplication::processEvents();
  });
  connect(c_.PBDeleteFile, &QPushButton::clicked, this, &BurnTitleEditor::deleteCurrentTrack);
  connect(c_.PBClearAllFiles, &QPushButton::clicked, this, &BurnTitleEditor::onClearFilesClicked);
  connect(c_.PBUp, &QPushButton::clicked, this, [this] { moveCurrentTrack(-1); });
  connect(c_.PBDown, &QPushButton::clicked, this, [this] { moveCurrentTrack(1); });
}

// ---- titles ---------------------------------------------------------------------------------------

void BurnTitleEditor::onNewClicked() {
  // Input of nothing but spaces trims to empty: no title is added, and the box keeps its text and
  // gets the focus.
  const QString title = c_.FileName->text().trimmed();
  if (!title.isEmpty()) {
    doAddBurnTitle(title);
    c_.FileName->clear();
    window_.doSetDiscButtons();
  }
  c_.FileName->setFocus();
}

void BurnTitleEditor::doAddBurnTitle(const QString& title) {
  const framework::WaitPointer wait;
  QCoreApplication::processEvents();
  QTableWidget& titles = *c_.vsDisc;
  const int row = appendRow(titles);
  // The CD number stays empty here because renumberTitles, called next, fills it in.
  setRow(titles, row, {QString(), QString(), title, audio::FormatMMSS(0), QString()}, kTitle);
  renumberTitles();
  // Making the new row current runs onTitleRowChanged, which stores the previous title's tracks
  // and then shows the new, empty title. For the first title the previous row is -1, and the store
  // step skips it.
  selectCell(titles, row, kCdNumber);
}

void BurnTitleEditor::renumberTitles() {
  for (int row = 0; row < c_.vsDisc->rowCount(); ++row)
    mainwindow::SetCellText(*c_.vsDisc, row, kCdNumber, QString::number(row + 1));
}

void BurnTitleEditor::doRemoveDisc() {
  QTableWidget& titles = *c_.vsDisc;
  const int row = titles.currentRow();
  if (row >= 0 && row < titles.rowCount()) {
    const bool hasTracks = audio::SecondsOf(CellText(titles, row, kTitleSeconds)) > 0;
    const bool confirmed =
        !hasTracks ||
        window_.prompt->showMessage(
            text(37, "Are you sure you want to remove CD #%?", CellText(titles, row, kCdNumber)),
            text(36, "Confirm"), MessageButtons::YesNo, MessageIcon::Question) == MessageAnswer::Yes;
    if (confirmed) {
      {
        // The removed title's tracks must not be stored into the title that moves up.
        const QSignalBlocker quiet(titles);
        titles.removeRow(row);
      }
      if (titles.rowCount() > 0) {
        renumberTitles();
        // The title below the removed one moves up to the same index. With three titles, removing
        // row 0 gives min(0, 1) = 0, and removing row 2 gives min(2, 1) = 1, the new last title.
        const int current = std::min(row, titles.rowCount() - 1);
        {
          // The track table still shows the removed title's tracks at this point, so the selection
          // must stay silent; doShowDiscContent is called directly afterwards.
          const QSignalBlocker quiet(titles);
          selectCell(titles, current, kCdNumber);
        }
        doShowDiscContent(current);
      } else {
        doShowDiscContent(-1);
      }
    }
  }
  window_.doSetDiscButtons();
}

void BurnTitleEditor::commitTitle(int row, const QString& edited) {
  // A title that is empty after cleaning is not accepted: the text remembered when the edit began
  // is put back.
  const QString cleaned = mainwindow::CleanedEditedName(edited);
  mainwindow::SetCellText(*c_.vsDisc, row, kTitle, cleaned.isEmpty() ? titleBeforeEdit_ : cleaned);
}

void BurnTitleEditor::onTitleRowChanged(int row, int previousRow) {
  framework::AppState& state = framework::G();
  if (state.gCommandBusy) {
    // The table has already moved when this handler runs, so the old row is selected again.
    // Without the blocker that selection would call this handler a second time.
    const QSignalBlocker quiet(c_.vsDisc);
    c_.vsDisc->setCurrentCell(previousRow, c_.vsDisc->currentColumn());
    return;
  }
  if (row == previousRow || row < 0) return;
  // doShowDiscContent lets pending events run, so another click could arrive halfway through the
  // switch. The flag makes such a click fall into the branch above.
  state.gCommandBusy = true;
  // The store has to come first, because doShowDiscContent empties the track table and edits not
  // yet stored would be lost.
  doSyncDiscContent(previousRow);
  doShowDiscContent(row);
  state.gCommandBusy = false;
}

// ---- the content editor -----------------------------------------------------------------------------

int BurnTitleEditor::doShowDiscContent(int row) {
  QTableWidget& titles = *c_.vsDisc;
  QTableWidget& tracks = *c_.vsContents;
  if (titles.rowCount() == 0) {
    c_.DESC22->setText(text(13, "Edit CD content:"));
    mainwindow::CutToTitleRow(tracks);
    doSetContentButtons();
    return -1;
  }
  const framework::WaitPointer wait;
  // The list is not empty here, so -1 turns into the current row, or into row 0 when none is
  // current.
  if (row < 0) row = std::max(titles.currentRow(), 0);
  // The total is the one recorded in the title row, not a sum of the tracks read below.
  const int total = audio::SecondsOf(CellText(titles, row, kTitleSeconds));
  c_.DESC22->setText(text(14, "CD #% content:", CellText(titles, row, kCdNumber)));
  QCoreApplication::processEvents();
  tracks.setUpdatesEnabled(false);
  mainwindow::CutToTitleRow(tracks);
  for (const audio::TrackEntry& track : audio::ParseTrackEntryList(CellText(titles, row, kFiles))) {
    const int seconds = audio::SecondsOf(track.seconds);
    // A track whose file is gone or cannot be read keeps its place and its seconds, so
    // that neither a save nor a burn goes on without it unnoticed: the burn refuses it until it
    // is back or taken out.
    const audio::TrackFileFault fault = audio::TrackFileFaultOf(track.path);
    const bool unusable = fault != audio::TrackFileFault::None;
    const int shown = appendRow(tracks);
    // A recorded length is shown even when the file is unusable; the placeholder appears only if
    // the recorded seconds are 0 as well. The seconds cell keeps the number in both cases, so a
    // later sync stores it unchanged.
    setRow(tracks, shown,
           {QString::number(seconds), QString::number(shown + 1), track.path,
            unusable && seconds == 0 ? kUnknownLength : audio::FormatMMSS(seconds)});
    if (unusable) showAsUnusable(tracks, shown, fault);
  }
  tracks.setUpdatesEnabled(true);
  // The current column may be -1 or the seconds column 0, which is hidden; the maximum moves the
  // selection to the track number at least.
  if (tracks.rowCount() > 0) tracks.setCurrentCell(0, std::max<int>(tracks.currentColumn(), kTrackNumber));
  doShowTotalDuration(total, row);
  doSetContentButtons();
  return row;
}

void BurnTitleEditor::doShowTotalDuration(int total, int row) {
  if (row < 0 || row >= c_.vsDisc->rowCount()) return;
  // Both cells are written together because they hold the same value: the text is for display, the
  // number is what later additions and deletions calculate with.
  mainwindow::SetCellText(*c_.vsDisc, row, kTitleDuration, audio::FormatMMSS(total));
  mainwindow::SetCellText(*c_.vsDisc, row, kTitleSeconds, QString::number(total));
}

void BurnTitleEditor::doSetContentButtons() {
  const bool titleExists = c_.vsDisc->rowCount() > 0;
  const int tracks = titleExists ? c_.vsContents->rowCount() : 0;
  c_.PBAddFiles->setEnabled(titleExists);
  c_.PBDeleteFile->setEnabled(tracks > 0);
  c_.PBClearAllFiles->setEnabled(tracks > 0);
  const int current = c_.vsContents->currentRow();
  // A single track can go nowhere. With three tracks, row 0 allows only Down, row 1 both and row 2
  // only Up.
  c_.PBUp->setEnabled(tracks >= 2 && current != 0);
  c_.PBDown->setEnabled(tracks >= 2 && current != tracks - 1);
}

void BurnTitleEditor::doAddAudioFiles() {
  QStringList allPatterns;
  QStringList typeFilters;
  for (const TrackType& type : kTrackTypes) {
    const QString pattern = QStringLiteral("*.") + QLatin1String(type.suffix);
    allPatterns << pattern;
    typeFilters << framework::NameFilter(text(type.key, type.description), {pattern});
  }
  const QString filter = framework::NameFilters(
      QStringList{framework::NameFilter(text(39, "All supported files"), allPatterns)} +
      typeFilters);
  const QStringList paths =
      window_.prompt->askOpenFileNames(text(38, "Open Audio File"), filter, true);
  if (paths.isEmpty() || paths.first().isEmpty()) return;
  const framework::WaitPointer wait;
  QCoreApplication::processEvents();
  framework::AppState& state = framework::G();
  // Adding a file can show questions and let events run. While the flag is set the current title
  // cannot change, so the whole run lands in one title.
  state.gCommandBusy = true;
  for (qsizetype i = 0; i < paths.size(); ++i)
    if (!addOneFile(paths[i], i + 1 < paths.size())) break;
  state.gCommandBusy = false;
  QCoreApplication::processEvents();
}

// One chosen file: false when the run ends here (the title is full, or the user stopped it
// after an unreadable file).
bool BurnTitleEditor::addOneFile(const QString& path, bool moreFollow) {
  const QString addTitle = text(44, "Add CD content");
  // Checked again for each file, so a large selection is added up to the limit and then stops. The
  // message spells out its own figure and has to be changed along with kMostTracks.
  if (c_.vsContents->rowCount() >= audio::kMostTracks) {
    window_.prompt->showMessage(text(45, "Maximum 99 tracks allowed."), addTitle,
                                MessageButtons::Ok, MessageIcon::Warning);
    return false;
  }
  if (path.contains(u'|')) {
    window_.prompt->showMessage(cutNameMessage({path}), addTitle, MessageButtons::Ok,
                                MessageIcon::Warning);
    return true;
  }
  // A name typed into the dialog passes its filter.
  if (!isTrackType(path)) {
    window_.prompt->showMessage(
        aboutFiles(64,
                   "The audio file: % cannot be added: the CD content takes MP3, WAV, WMA and OGG "
                   "files.",
                   {path}),
        addTitle, MessageButtons::Ok, MessageIcon::Warning);
    return true;
  }
  bool add = true;
  for (int row = 0; row < c_.vsContents->rowCount(); ++row) {
    // The comparison is exact, so the same path in other letter case counts as a different file.
    if (CellText(*c_.vsContents, row, kTrackPath) != path) continue;
    add = window_.prompt->showMessage(
              aboutFiles(46, "The audio file: % has been already added, do you want to add this file again?",
                         {path}),
              framework::GetLangText(kSection, 44, QStringLiteral("Add CD Content")),
              MessageButtons::YesNo, MessageIcon::Information) == MessageAnswer::Yes;
  }
  if (!add) return true;
  audiolib::AudioFile file;
  // A pipe or a device would hold the window until something writes into it.
  const std::int64_t milliseconds =
      framework::IsRegularFile(path) && file.openFile(path) ? file.fileInfo().durationMs : 0;
  file.closeFile();
  // A length of 0 stands for several failures at once: no regular file, a file that would not
  // open, or one that reports no length. The question whether to continue is asked only when more
  // files follow.
  if (milliseconds < 1) {
    if (moreFollow)
      return window_.prompt->showMessage(
                 aboutFiles(56, "The audio file: % could not be read, continue?", {path}), addTitle,
                 MessageButtons::YesNo, MessageIcon::Warning) == MessageAnswer::Yes;
    window_.prompt->showMessage(aboutFiles(47, "The audio file: % could not be read.", {path}),
                                addTitle, MessageButtons::Ok, MessageIcon::Warning);
    return true;
  }
  // Whole seconds are kept: 2999 ms becomes 2, and 400 ms becomes 0 and is raised to 1. A track
  // added here therefore always raises its title's total above 0, which doRemoveDisc takes as the
  // sign that there are tracks.
  doAddTrackRow(path, std::max<int>(1, static_cast<int>(milliseconds / 1000)));
  return true;
}

void BurnTitleEditor::doAddTrackRow(const QString& path, int seconds) {
  QTableWidget& tracks = *c_.vsContents;
  const int row = appendRow(tracks);
  setRow(tracks, row,
         {QString::number(seconds), QString::number(row + 1), path, audio::FormatMMSS(seconds)});
  selectCell(tracks, row, kTrackPath);
  const int title = c_.vsDisc->currentRow();
  // The new length is added to the recorded total: 120 s and a track of 45 s give 165 s. The path
  // itself reaches the title row at the next doSyncDiscContent.
  doShowTotalDuration(audio::SecondsOf(CellText(*c_.vsDisc, title, kTitleSeconds)) + seconds, title);
  QCoreApplication::processEvents();
}

void BurnTitleEditor::deleteCurrentTrack() {
  const int title = c_.vsDisc->currentRow();
  const int track = c_.vsContents->currentRow();
  if (title < 0 || track < 0 || titleEditing_) return;
  const framework::WaitPointer wait;
  // Has to be worked out before removeRow, which deletes the cell with the track's seconds.
  const int total = audio::SecondsOf(CellText(*c_.vsDisc, title, kTitleSeconds)) -
                    audio::SecondsOf(CellText(*c_.vsContents, track, kTrackSeconds));
  c_.vsContents->removeRow(track);
  doShowTotalDuration(total, title);
  doRenumberTracks();
  c_.vsContents->setFocus();
}

void BurnTitleEditor::moveCurrentTrack(int step) {
  QTableWidget& tracks = *c_.vsContents;
  const int from = tracks.currentRow();
  const int to = from + step;
  if (from < 0 || to < 0 || to >= tracks.rowCount()) return;
  const int column = tracks.currentColumn();
  // takeItem hands an item over without deleting it, whereas setItem deletes whatever still
  // occupies the cell, so both cells are emptied before they are filled. Moving whole items
  // carries the red color and the tooltip of an unusable track along.
  for (int cell = 0; cell < tracks.columnCount(); ++cell) {
    QTableWidgetItem* moving = tracks.takeItem(from, cell);
    tracks.setItem(from, cell, tracks.takeItem(to, cell));
    tracks.setItem(to, cell, moving);
  }
  // The selection follows the moved track, so pressing the button again moves the same track
  // further.
  selectCell(tracks, to, column);
  doRenumberTracks();
  tracks.setFocus();
}

void BurnTitleEditor::doRenumberTracks() {
  for (int row = 0; row < c_.vsContents->rowCount(); ++row)
    mainwindow::SetCellText(*c_.vsContents, row, kTrackNumber, QString::number(row + 1));
  // The buttons are set last, since a removal or a move can make the current track the first or
  // the last one.
  doSetContentButtons();
}

void BurnTitleEditor::onClearFilesClicked() {
  c_.vsContents->setFocus();
  if (window_.prompt->showMessage(text(48, "Are you sure you want to clear current CD content?"),
                                  text(36, "Confirm"), MessageButtons::YesNo,
                                  MessageIcon::Question) == MessageAnswer::Yes)
    doClearDiscContent();
}

void BurnTitleEditor::reportUnusableFiles(const QStringList& cutNames,
                                          const audio::UnusableTrackFiles& unusableFiles) {
  const QString title = text(53, "Open Project");
  if (!cutNames.isEmpty())
    window_.prompt->showMessage(cutNameMessage(cutNames), title, MessageButtons::Ok,
                                MessageIcon::Warning);
  if (!unusableFiles.isEmpty())
    window_.prompt->showMessage(unusableFilesMessage(unusableFiles), title, MessageButtons::Ok,
                                MessageIcon::Warning);
}

bool BurnTitleEditor::doCheckTrackFiles() {
  QStringList paths;
  // titleRows stores the track table first, so the check also covers edits of the current title
  // that its row does not hold yet.
  for (const QStringList& title : titleRows())
    for (const audio::TrackEntry& track : audio::ParseTrackEntryList(title.value(kFiles)))
      paths.append(track.path);
  return framework::tasks::SourcesReadableOrNamed(
      *window_.prompt, paths, framework::tasks::SourceKinds::FilesOnly,
      [](const QStringList& unreadable) { return unusableFilesMessage(audio::ByFault(unreadable)); },
      {kSection, 31, QStringLiteral("Error")});
}

void BurnTitleEditor::doClearDiscContent() {
  const framework::WaitPointer wait;
  mainwindow::CutToTitleRow(*c_.vsContents);
  c_.vsContents->setFocus();
  const int title = c_.vsDisc->currentRow();
  if (title >= 0) {
    mainwindow::SetCellText(*c_.vsDisc, title, kTitleSeconds, QStringLiteral("0"));
    mainwindow::SetCellText(*c_.vsDisc, title, kTitleDuration, audio::FormatMMSS(0));
    // This cell must be emptied before doShowDiscContent below, which rebuilds the track table
    // from it and would otherwise bring the tracks back.
    mainwindow::SetCellText(*c_.vsDisc, title, kFiles, QString());
  }
  doShowDiscContent(title);
  doSetContentButtons();
}

void BurnTitleEditor::doSyncDiscContent(int row) {
  // Callers may pass -1, as when the first title is selected or no title is current.
  if (row < 0 || row >= c_.vsDisc->rowCount()) return;
  const framework::WaitPointer wait;
  QList<audio::TrackEntry> tracks;
  for (int track = 0; track < c_.vsContents->rowCount(); ++track)
    tracks.append({CellText(*c_.vsContents, track, kTrackSeconds),
                   CellText(*c_.vsContents, track, kTrackPath)});
  // Only seconds and path are stored; number and duration text are made anew when the title is
  // shown. The total is left alone because adding, deleting and clearing have already updated it.
  mainwindow::SetCellText(*c_.vsDisc, row, kFiles, audio::FormatTrackEntryList(tracks));
}

void BurnTitleEditor::clearAll() {
  const framework::WaitPointer wait;
  {
    // Without the blocker, a change of the current row during the emptying could store the track
    // table into a title or show another one.
    const QSignalBlocker quiet(c_.vsDisc);
    mainwindow::CutToTitleRow(*c_.vsDisc);
  }
  c_.FileName->setFocus();
  mainwindow::CutToTitleRow(*c_.vsContents);
  c_.DESC22->setText(text(13, "Edit CD content:"));
  window_.doSetDiscButtons();
  doSetContentButtons();
}

// ---- the list as a whole ----------------------------------------------------------------------------

framework::ListRows BurnTitleEditor::titleRows() {
  doSyncDiscContent(c_.vsDisc->currentRow());
  framework::ListRows rows;
  for (int row = 0; row < c_.vsDisc->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < kTitleColumns; ++column) cells << CellText(*c_.vsDisc, row, column);
    rows.append(cells);
  }
  return rows;
}

void BurnTitleEditor::setTitleRows(const framework::ListRows& rows) {
  QTableWidget& titles = *c_.vsDisc;
  {
    // The track table still holds the tracks of the old list here; a signal could store them into
    // one of the new titles.
    const QSignalBlocker quiet(titles);
    mainwindow::CutToTitleRow(titles);
    for (const QStringList& cells : rows) setRow(titles, appendRow(titles), cells, kTitle);
  }
  mainwindow::CutToTitleRow(*c_.vsContents);
  if (titles.rowCount() == 0) return;
  {
    // The first title is selected silently and shown by the direct call below. Its row already
    // holds its tracks, and a sync from the track table, now empty, would wipe them.
    const QSignalBlocker quiet(titles);
    selectCell(titles, 0, kCdNumber);
  }
  doShowDiscContent(0);
}

}  // namespace tunemate
