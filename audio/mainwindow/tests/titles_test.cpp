// The title lists of the burn and rip pages: titles and their tracks from generated audio
// files, the project file, the rip titles with their track selection, the destination folder.
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "audio/mainwindow/burn_title_editor.h"
#include "audio/mainwindow/frm_track_selection.h"
#include "audio/mainwindow/commands.h"
#include "audio/mainwindow/tests/pipe_release.h"
#include "audio/mainwindow/tests/window_fixture.h"
#include "framework/list_file.h"
#include "framework/shell/grid.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/recent_projects.h"
#include "framework/shell/task_page_frame.h"
#include "framework/testing/ordinary_user.h"

namespace tunemate::testing {
namespace {

using framework::MessageAnswer;
using mainwindow::CellText;

// What the content editor says over the file name of a track whose file is gone, and of one
// whose file is there but cannot be read.
const QString kMissing = QStringLiteral("The audio file could not be found.");
const QString kUnreadable = QStringLiteral("The audio file could not be read.");

// The window is opened by the constructor and left on the burn page, so each test starts there
// with empty lists. Tests act through the widgets and read the result back from grid cells;
// dialogs take their answers from the queues in `prompt`, which also records every question asked.
class TitlesTest : public WindowTest {
 protected:
  // open() has to come first: burn() and rip() reach their controls through `window`.
  TitlesTest() {
    frmMain& main = open();
    main.doTask(101);
  }
  const BurnPageControls& burn() const { return window->pages().burn; }
  const RipPageControls& rip() const { return window->pages().rip; }

  // The path returned is the very text that the grids and the stored track lists are later
  // compared with.
  QString file(const QString& name, int milliseconds) {
    const QString path = folder.filePath(name);
    WriteSilentWav(path, milliseconds);
    return path;
  }
  // A title just added becomes the current one, so an addFiles() that follows fills this title.
  void addTitle(const QString& title) {
    burn().FileName->setText(title);
    burn().PBAdd->click();
  }
  // The answer is queued before the click, because the click opens the file dialog and works
  // through the chosen files before it returns.
  void addFiles(const QStringList& paths) {
    prompt.openFileNames.push_back(paths);
    burn().PBAddFiles->click();
  }
  QStringList column(const QTableWidget& grid, int column) const {
    QStringList cells;
    for (int row = 0; row < grid.rowCount(); ++row) cells << CellText(grid, row, column);
    return cells;
  }
  /// Edits the title cell of `row` in place as a person does: typing `typed` and Enter.
  void editInPlace(QTableWidget& grid, int row, int column, const QString& typed) {
    grid.setCurrentCell(row, column);
    grid.editItem(grid.item(row, column));
    // The wait lets the event loop set up the cell's editor, which an item view makes as a child
    // of its viewport; hence the search there.
    QTest::qWait(5);
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    // An ASSERT in a helper leaves just the helper, not the test that called it, and needs a
    // function that returns void.
    ASSERT_NE(editor, nullptr);
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(5);
  }
  // prompt.asked records file and folder dialogs too, so the message boxes have to be picked out
  // by their kind before they are counted or compared.
  QStringList messages() const {
    QStringList texts;
    for (const auto& question : prompt.asked)
      if (question.kind == QLatin1String("message")) texts << question.text;
    return texts;
  }
  /// What the content editor says over each track's file name: kMissing for a file that is gone.
  QStringList missingMarks() const {
    // The mark is the tool tip of the file name cell, one entry for each row; a file that is there
    // and readable gives an empty text.
    QStringList marks;
    for (int row = 0; row < burn().vsContents->rowCount(); ++row)
      marks << burn().vsContents->item(row, 2)->toolTip();
    return marks;
  }

  // Holds the files a test makes and is removed, with all that is in it, when the fixture goes.
  QTemporaryDir folder;
};

// Lengths are cut to whole seconds, but a file shorter than a second counts as one: 999 ms gives
// 1, 1999 ms gives 1 and 61000 ms gives 61. Their sum, 63, stands as plain seconds in column 0 of
// the title's row and as 01:03 in column 3.
TEST_F(TitlesTest, FilesAddTheirWholeSecondsToTheCurrentTitle) {
  addTitle(QStringLiteral("  Party  "));
  EXPECT_EQ(column(*burn().vsDisc, 2), QStringList{"Party"});
  EXPECT_EQ(column(*burn().vsDisc, 3), QStringList{"00:00"});
  EXPECT_TRUE(burn().FileName->text().isEmpty());
  const QStringList paths{file("a.wav", 999), file("b.wav", 1999), file("c.wav", 61000)};
  addFiles(paths);
  EXPECT_EQ(column(*burn().vsContents, 2), paths);
  EXPECT_EQ(column(*burn().vsContents, 3), (QStringList{"00:01", "00:01", "01:01"}));
  EXPECT_EQ(column(*burn().vsContents, 1), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 0), QStringLiteral("63"));
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 3), QStringLiteral("01:03"));
  EXPECT_EQ(burn().DESC22->text(), QStringLiteral("CD #1 content:"));
  EXPECT_FALSE(state.gCommandBusy);

  burn().FileName->setText(QStringLiteral("   "));
  burn().PBAdd->click();
  EXPECT_EQ(burn().vsDisc->rowCount(), 1) << "blanks add no title";
}

TEST_F(TitlesTest, AFileListedAlreadyAsksOnceForEachRowThatHoldsIt) {
  addTitle(QStringLiteral("Mix"));
  const QString song = file("song.wav", 2000);
  const QString other = file("Song.wav", 2000);
  // The same path twice in one batch: the first copy goes in without a question, the second finds
  // the row the first has just made. No answer is queued for it.
  addFiles({song, song});
  ASSERT_EQ(messages().size(), 1) << "the second copy asks";
  EXPECT_EQ(burn().vsContents->rowCount(), 1) << "no answer is a No";

  prompt.asked.clear();
  prompt.messageAnswers = {MessageAnswer::Yes};
  addFiles({song});
  EXPECT_EQ(burn().vsContents->rowCount(), 2);
  prompt.asked.clear();
  // The Yes before this left two rows with the song, so one more copy brings two questions. Yes
  // then No adds nothing, and the count stays at 2.
  prompt.messageAnswers = {MessageAnswer::Yes, MessageAnswer::No};
  addFiles({song});
  EXPECT_EQ(messages().size(), 2) << "one question for each of the two rows";
  EXPECT_EQ(burn().vsContents->rowCount(), 2) << "the last answer decides";
  EXPECT_TRUE(messages().first().startsWith(QStringLiteral("The audio file: ") + song));

  prompt.asked.clear();
  // The comparison of paths heeds the case of letters, so Song.wav matches none of the rows that
  // hold song.wav.
  addFiles({other});
  EXPECT_TRUE(messages().isEmpty()) << "another letter case is another file";
  EXPECT_EQ(burn().vsContents->rowCount(), 3);
}

TEST_F(TitlesTest, AnUnreadableFileAsksWhetherToGoOnUnlessItIsTheLast) {
  addTitle(QStringLiteral("Mix"));
  const QString broken = folder.filePath(QStringLiteral("broken.mp3"));
  QFile garbage(broken);
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("not audio");
  garbage.close();
  const QString good = file("good.wav", 3000);

  // The broken file stands first, so No ends the batch before good.wav is reached.
  prompt.messageAnswers = {MessageAnswer::No};
  addFiles({broken, good});
  EXPECT_EQ(messages(), QStringList{"The audio file: " + broken + "\r\ncould not be read, continue?"});
  EXPECT_EQ(burn().vsContents->rowCount(), 0) << "No stops before the rest";

  prompt.asked.clear();
  // Yes passes over the broken file alone: good.wav is added, which makes the one row.
  prompt.messageAnswers = {MessageAnswer::Yes};
  addFiles({broken, good});
  EXPECT_EQ(burn().vsContents->rowCount(), 1);

  prompt.asked.clear();
  // With the broken file last there is nothing to go on to, so its message lacks the "continue?".
  // good.wav is listed already from the batch before and brings its own question first, which is
  // why the last message is the one compared.
  addFiles({good, broken});
  EXPECT_EQ(messages().last(), "The audio file: " + broken + "\r\ncould not be read.");
  EXPECT_FALSE(state.gCommandBusy);
}

TEST_F(TitlesTest, ATitleHoldsNinetyNineTracks) {
  addTitle(QStringLiteral("Long"));
  // Fills the title to the limit through the editor itself: these paths name no real files, and
  // going by the Add button would have to read each of them.
  for (int track = 0; track < audio::kMostTracks; ++track)
    window->burnTitleEditor().doAddTrackRow(QStringLiteral("/music/%1.wav").arg(track), 1);
  addFiles({file("one.wav", 1000), file("two.wav", 1000)});
  // Two files were chosen and both are over the limit, yet there is one message: the batch ends at
  // the first file that does not fit.
  EXPECT_EQ(messages(), QStringList{"Maximum 99 tracks allowed."});
  EXPECT_EQ(burn().vsContents->rowCount(), 99);
}

TEST_F(TitlesTest, EachTitleShowsItsOwnTracksAndKeepsThoseWhoseFileIsGone) {
  addTitle(QStringLiteral("First"));
  const QString a = file("a.wav", 10000);
  const QString b = file("b.wav", 20000);
  addFiles({a, b});
  addTitle(QStringLiteral("Second"));
  EXPECT_EQ(burn().vsContents->rowCount(), 0) << "a new title starts empty";
  addFiles({file("c.wav", 5000)});

  // The file goes while the second title is shown, so the first title's rows are built afresh from
  // its stored list when it becomes current again. The 00:10 of the missing file can then come
  // from that list alone.
  ASSERT_TRUE(QFile::remove(a));
  burn().vsDisc->setCurrentCell(0, 1);
  EXPECT_EQ(column(*burn().vsContents, 2), (QStringList{a, b}));
  EXPECT_EQ(column(*burn().vsContents, 3), (QStringList{"00:10", "00:20"}));
  EXPECT_EQ(missingMarks(), (QStringList{kMissing, ""}));
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 0), QStringLiteral("30"));
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 3), QStringLiteral("00:30"));
  // Column 4 holds the title's tracks as seconds*path| entries. The rows on show are written back
  // to it when another title becomes current, so the test has to move away before it reads the
  // cell.
  burn().vsDisc->setCurrentCell(1, 1);
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 4), QString("10*" + a + "|20*" + b + "|"))
      << "stored on leaving";

  // The flag is set by hand here to stand for a running command, and has to be cleared again so
  // that the fixture is left idle.
  state.gCommandBusy = true;
  burn().vsDisc->setCurrentCell(0, 1);
  EXPECT_EQ(burn().vsDisc->currentRow(), 1) << "no switch while files are being added";
  state.gCommandBusy = false;
}

TEST_F(TitlesTest, TracksMoveAndGoWithTheTotalFollowing) {
  addTitle(QStringLiteral("Mix"));
  const QStringList paths{file("1.wav", 1000), file("2.wav", 2000), file("3.wav", 3000)};
  addFiles(paths);
  QTableWidget& tracks = *burn().vsContents;
  // A move is refused by disabling its button: Up on the first row, Down on the last. The moved
  // track stays current, so repeated clicks carry the same track on.
  tracks.setCurrentCell(0, 2);
  EXPECT_FALSE(burn().PBUp->isEnabled());
  burn().PBDown->click();
  EXPECT_EQ(column(tracks, 2), (QStringList{paths[1], paths[0], paths[2]}));
  EXPECT_EQ(column(tracks, 1), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(tracks.currentRow(), 1);
  tracks.setCurrentCell(2, 2);
  EXPECT_FALSE(burn().PBDown->isEnabled());

  // After the move the order is 2.wav, 1.wav, 3.wav, so row 1 is the track of one second. Removing
  // it leaves 2 + 3 = 5 seconds, and the track numbers close up to 1 and 2.
  tracks.setCurrentCell(1, 2);
  burn().PBDeleteFile->click();
  EXPECT_EQ(column(tracks, 2), (QStringList{paths[1], paths[2]}));
  EXPECT_EQ(column(tracks, 1), (QStringList{"1", "2"}));
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 0), QStringLiteral("5"));
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 1), QStringLiteral("1"));

  // Clearing asks first, so a Yes must be queued; without an answer the prompt counts as a No.
  prompt.messageAnswers = {MessageAnswer::Yes};
  burn().PBClearAllFiles->click();
  EXPECT_EQ(tracks.rowCount(), 0);
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 0), QStringLiteral("0"));
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 3), QStringLiteral("00:00"));
  EXPECT_TRUE(CellText(*burn().vsDisc, 0, 4).isEmpty());
  EXPECT_FALSE(burn().PBDeleteFile->isEnabled());
}

TEST_F(TitlesTest, RemovingATitleAsksOnlyWhenItHasTracks) {
  for (const char* title : {"One", "Two", "Three"}) addTitle(QLatin1String(title));
  // Files go into the current title, so this makes CD #2 the one title with tracks, and the one
  // whose removal asks.
  burn().vsDisc->setCurrentCell(1, 1);
  addFiles({file("x.wav", 4000)});
  prompt.asked.clear();
  prompt.messageAnswers = {MessageAnswer::No};
  burn().PBDelete->click();
  EXPECT_EQ(messages(), QStringList{"Are you sure you want to remove CD #2?"});
  EXPECT_EQ(burn().vsDisc->rowCount(), 3);
  // Taking out CD #2 gives its number to the title after it: "Three" was 3 and becomes 2.
  prompt.messageAnswers = {MessageAnswer::Yes};
  burn().PBDelete->click();
  EXPECT_EQ(column(*burn().vsDisc, 2), (QStringList{"One", "Three"}));
  EXPECT_EQ(column(*burn().vsDisc, 1), (QStringList{"1", "2"}));

  prompt.asked.clear();
  // No row is selected between the two clicks: after a removal one of the remaining titles is
  // current, so the second click has something to remove.
  burn().PBDelete->click();
  burn().PBDelete->click();
  EXPECT_TRUE(messages().isEmpty()) << "titles without tracks go without asking";
  EXPECT_EQ(burn().vsDisc->rowCount(), 0);
  EXPECT_EQ(burn().DESC22->text(), QStringLiteral("Edit CD content:"));
  EXPECT_FALSE(burn().PBAddFiles->isEnabled());
}

// Typed or pasted, a title loses the characters that cannot stand in a file name.
TEST_F(TitlesTest, TitleBoxesRefuseFileNameCharactersTypedOrPasted) {
  // Typing reaches the box one character at a time and pasting brings the whole text at once, so
  // both ways in are tried on both pages. The pasted text loses its ?, < and > and also the full
  // stop at its end.
  for (QLineEdit* box : {burn().FileName, rip().FileName}) {
    QTest::keyClicks(box, QStringLiteral("a/b:c"));
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
    box->clear();
    QApplication::clipboard()->setText(QStringLiteral("Best? of <2024>."));
    box->paste();
    EXPECT_EQ(box->text(), QStringLiteral("Best of 2024")) << box->objectName().toStdString();
    box->clear();
  }
}

TEST_F(TitlesTest, AChangeOfLanguageKeepsTheTitlesBeingPrepared) {
  const QStringList songs{file("a.wav", 3000), file("b.wav", 4000)};
  addTitle(QStringLiteral("One"));
  addFiles({songs[0]});
  addTitle(QStringLiteral("Two"));
  addFiles(songs);
  // Index 2 is the entry "3"; with two titles in the list DiscQTY comes to 2 x 3 = 6 below.
  burn().DiscNum->setCurrentIndex(2);
  const QStringList lists{"3*" + songs[0] + "|", "3*" + songs[0] + "|4*" + songs[1] + "|"};
  // Title "Two" is still current and was never left, so its rows have not yet been written to
  // column 4 by a title switch. The language change has to store them itself, or the second list
  // would be lost.
  window->doSetLanguage(2);
  EXPECT_EQ(column(*burn().vsDisc, 2), (QStringList{"One", "Two"}));
  EXPECT_EQ(column(*burn().vsDisc, 4), lists);
  EXPECT_EQ(burn().vsDisc->currentRow(), 1) << "the current title stays current";
  EXPECT_EQ(column(*burn().vsContents, 2), songs);
  EXPECT_EQ(burn().DiscNum->currentText(), QStringLiteral("3"));
  EXPECT_EQ(burn().DiscQTY->text(), QStringLiteral("6"));
  for (const QPushButton* button : {burn().PBDelete, burn().PBClearAll, burn().PBAddFiles})
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  EXPECT_TRUE(window->controls().cmdProject->item(kSaveProjectItem)->isEnabled());

  // The page object is reached again after the language change, and its Next button must both be
  // enabled and lead on, which shows that the page's own check sees the titles that were kept.
  QPushButton* next = window->controls().page[1]->controls().PBNext;
  ASSERT_TRUE(next->isEnabled());
  next->click();
  EXPECT_EQ(window->controls().page[1]->currentStep(), 1) << "the titles pass the page check";

  prompt.messageAnswers = {MessageAnswer::Yes};
  window->controls().page[1]->controls().PBBack->click();
  burn().PBClearAll->click();
  // The second change runs with no titles to carry over: Next stays disabled and DiscNum reads 1,
  // not the 3 chosen earlier.
  window->doSetLanguage(1);
  EXPECT_EQ(burn().vsDisc->rowCount(), 0);
  EXPECT_FALSE(next->isEnabled());
  EXPECT_EQ(burn().DiscNum->currentText(), QStringLiteral("1"));
}

// ---- the project file ---------------------------------------------------------------------------------

TEST_F(TitlesTest, AProjectReopensWithItsTitlesAndTracks) {
  const QStringList songs{file("a.wav", 3000), file("b.wav", 4000)};
  for (const char* title : {"One", "Two", "Three"}) {
    addTitle(QLatin1String(title));
    addFiles({songs[0]});
  }
  // Still goes into "Three", the title added last, which therefore has two tracks where the others
  // have one.
  addFiles({songs[1]});
  burn().DiscNum->setCurrentIndex(4);
  const QString path = folder.filePath(QStringLiteral("Party.bcp"));
  prompt.saveFileNames = {path};
  window->doTask(122);
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(CellText(*window->controls().vsPRJ, 0, 0), QStringLiteral("Party"));
  EXPECT_EQ(CellText(*window->controls().vsPRJ, 0, 1), QStringLiteral("Burn Audio CD"));
  EXPECT_EQ(CellText(*window->controls().vsPRJ, 0, 2), path);
  EXPECT_EQ(window->projectFileName(), QStringLiteral("Party.bcp"));
  // Read after saving and with "Three" never left, so the list found for it in column 4 was stored
  // there by the save.
  const QStringList durations = column(*burn().vsDisc, 3);
  const QStringList lists = column(*burn().vsDisc, 4);
  EXPECT_EQ(lists[2], QString("3*" + songs[0] + "|4*" + songs[1] + "|")) << "the current title too";

  prompt.messageAnswers = {MessageAnswer::Yes};
  // The list is emptied and the start page shown before the project opens, so that the titles, the
  // page and the step checked below can come from the opening alone.
  burn().PBClearAll->click();
  window->doTask(100);
  prompt.openFileNames = {{path}};
  window->doTask(121);
  EXPECT_EQ(window->controls().CTAB->currentIndex(), 1);
  EXPECT_EQ(window->controls().page[1]->currentStep(), 0);
  EXPECT_EQ(column(*burn().vsDisc, 1), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(column(*burn().vsDisc, 2), (QStringList{"One", "Two", "Three"}));
  EXPECT_EQ(column(*burn().vsDisc, 3), durations);
  EXPECT_EQ(column(*burn().vsDisc, 4), lists);
  // Index 4 was chosen before the save, but the project does not carry it: DiscNum stands at 1
  // after the opening.
  EXPECT_EQ(burn().DiscNum->currentText(), QStringLiteral("1"));
  EXPECT_EQ(column(*burn().vsContents, 2), QStringList{songs[0]}) << "the first title is current";
}

// A project file is a header row, a row that names its kind, and then one row for each title.
// Every case breaks one part of this, and each refusal must leave the title "Kept" in the list.
TEST_F(TitlesTest, OnlyProjectFilesOpen) {
  addTitle(QStringLiteral("Kept"));
  const QStringList header{"", "CD #", "Title", "Total duration", "Files"};
  // notes.txt has sound content but the wrong extension, short.BCP has no title row, and case.BCP
  // shows that the kind must match to the letter. The seconds in huge.BCP, 7777777777712, are far
  // beyond the 2147483647 that a 32-bit int can hold.
  const struct {
    const char* name;
    framework::ListRows rows;  // empty: no file
    const char* message;       // nullptr: ignored without a word
  } cases[] = {
      {"notes.txt", {header, {"Mirabant Burn Audio CD Project"}, {"1", "1", "A", "00:01", ""}}, nullptr},
      {"gone.BCP", {}, "File not found.\n"},
      {"short.BCP", {header, {"Mirabant Burn Audio CD Project"}}, "File format incorrect!"},
      {"case.BCP", {header, {"MIRABANT BURN AUDIO CD PROJECT"}, {"1", "1", "A", "00:01", ""}},
       "File format incorrect!"},
      {"huge.BCP",
       {header, {"Mirabant Burn Audio CD Project"},
        {"7777777777712", "1", "A", "00:01", "7777777777712*/music/a.wav|"}},
       "File format incorrect!"},
  };
  // Three hundred tracks of the longest length a track may have: more than a CD holds, and a
  // sum beyond an int.
  QString longTracks;
  // 300 x 10000000 is 3000000000 seconds, above the 2147483647 of a 32-bit int. The refusal must
  // name the number of tracks, so neither the length of one track nor their sum may get in the
  // way.
  for (int track = 0; track < 300; ++track)
    longTracks += QStringLiteral("10000000*/music/%1.wav|").arg(track);
  const framework::ListRows tooManyTracks{
      header, {"Mirabant Burn Audio CD Project"}, {"10000000", "1", "A", "", longTracks}};
  ASSERT_TRUE(framework::WriteListFile(folder.filePath(QStringLiteral("300.BCP")), tooManyTracks));
  // A pipe named as a project is refused at once rather than read.
  const QString pipe = folder.filePath(QStringLiteral("pipe.BCP"));
  ASSERT_TRUE(MakePipe(pipe));
  // Opening a pipe to read waits until someone opens it to write. The guard must exist before the
  // window is given the path: after 20 seconds it lets such a wait end, and released() then tells
  // that it had to.
  const PipeRelease release(pipe, std::chrono::seconds(20));
  const std::pair<const char*, const char*> refused[] = {
      {"300.BCP", "CD #1 of this project holds more than 99 tracks.\nMaximum 99 tracks allowed."},
      {"pipe.BCP", "File format incorrect!"}};
  for (const auto& [name, message] : refused) {
    prompt.asked.clear();
    window->doOpenAudioProject(folder.filePath(QLatin1String(name)));
    EXPECT_EQ(messages(), QStringList{QLatin1String(message)}) << name;
    EXPECT_EQ(column(*burn().vsDisc, 2), QStringList{"Kept"}) << name;
  }
  EXPECT_FALSE(release.released()) << "the window waited on the pipe";
  for (const auto& c : cases) {
    const QString path = folder.filePath(QLatin1String(c.name));
    // gone.BCP has no rows and is therefore never written, which makes it the case of a missing
    // file.
    if (!c.rows.isEmpty()) {
      ASSERT_TRUE(framework::WriteListFile(path, c.rows));
    }
    prompt.asked.clear();
    window->doOpenAudioProject(path);
    if (c.message) {
      ASSERT_EQ(messages().size(), 1) << c.name;
      // Just the start is compared, because the message for a missing file goes on after its line
      // break.
      EXPECT_TRUE(messages()[0].startsWith(QLatin1String(c.message))) << c.name;
    } else {
      EXPECT_TRUE(prompt.asked.empty()) << c.name;
    }
    EXPECT_EQ(column(*burn().vsDisc, 2), QStringList{"Kept"}) << c.name;
  }

  // clearAll() on the editor empties the list without a question. As file dialogs are recorded in
  // prompt.asked too, an empty record means that Save did not even ask for a name.
  window->burnTitleEditor().clearAll();
  prompt.asked.clear();
  window->doTask(122);
  EXPECT_TRUE(prompt.asked.empty()) << "an empty list is not saved";
}

// A CD holds 99 tracks: a project's title of 99 opens, one of 100 is refused with its CD
// number and the limit.
TEST_F(TitlesTest, AProjectTitleOfNinetyNineTracksOpensAndOneOfAHundredDoesNot) {
  const QString song = file("song.wav", 1000);
  const struct {
    int tracks;
    QStringList messages;
  } cases[] = {{99, {}},
               {100, {"CD #2 of this project holds more than 99 tracks.\n"
                      "Maximum 99 tracks allowed."}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tracks);
    // Starts each case from an empty list, so that the row counts below are the opening's own: 2
    // after a success, 0 after a refusal.
    window->burnTitleEditor().clearAll();
    QString list;
    // One file repeated is enough to reach the count; opening a project does not ask about files
    // listed twice as Add does.
    for (int track = 0; track < c.tracks; ++track) list += "1*" + song + "|";
    const QString path = folder.filePath(QStringLiteral("%1.BCP").arg(c.tracks));
    // The title without files is dropped and the rest are numbered anew. "Long" is 3 in the file
    // but becomes CD #2, which is the number the refusal names, and two rows remain when the
    // project opens.
    ASSERT_TRUE(framework::WriteListFile(
        path, {{"", "CD #", "Title", "Total duration", "Files"},
               {"Mirabant Burn Audio CD Project"},
               {"1", "1", "Short", "00:01", "1*" + song + "|"},
               {"", "2", "Never filled", "00:00", ""},
               {QString::number(c.tracks), "3", "Long", "", list}}));
    prompt.asked.clear();
    window->doOpenAudioProject(path);
    EXPECT_EQ(messages(), c.messages);
    const bool opens = c.messages.isEmpty();
    EXPECT_EQ(burn().vsDisc->rowCount(), opens ? 2 : 0);
    // After an opening the first title is current, so the long one has to be selected before its
    // tracks can be counted.
    if (opens) burn().vsDisc->setCurrentCell(1, 1);
    EXPECT_EQ(burn().vsContents->rowCount(), opens ? c.tracks : 0);
  }
}

// The track list separates its tracks with "|": a file whose name holds one is refused at Add,
// and a project that an older version wrote with one names it whole and leaves it out.
TEST_F(TitlesTest, ANameHoldingABarIsRefusedAndNeverLosesItsTrackInSilence) {
  addTitle(QStringLiteral("One"));
  const QString barred = file(QStringLiteral("left|right.wav"), 2000);
  const QString plain = file(QStringLiteral("plain.wav"), 3000);
  // The refused file does not stop the batch: there is no question to answer, and plain.wav after
  // it is added.
  addFiles({barred, plain});
  EXPECT_EQ(messages(), QStringList{"The audio file: " + barred +
                                    "\r\ncannot be used: its name holds the character |."});
  EXPECT_EQ(column(*burn().vsContents, 2), QStringList{plain});
  // A second title is needed to leave the first one and come back, which rebuilds its rows from
  // the stored text, where a bar in a name would do its harm.
  addTitle(QStringLiteral("Two"));
  burn().vsDisc->setCurrentCell(0, 1);
  EXPECT_EQ(column(*burn().vsContents, 2), QStringList{plain}) << "after a title switch";
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 0), QStringLiteral("3"));
  const QString path = folder.filePath(QStringLiteral("Bar.bcp"));
  prompt.saveFileNames = {path};
  window->doTask(static_cast<int>(Command::SaveProject));
  // Row 2 is the first title, after the header and the row naming the kind; column 4 is its track
  // list.
  const QString stored = framework::ReadListFile(path).value(2).value(4);
  EXPECT_EQ(stored, "3*" + plain + "|") << "saved";
  ASSERT_EQ(window->burnTitles().size(), 2);
  EXPECT_EQ(window->burnTitles()[0].tracks, "3*" + plain + "|") << "what a burn reads";

  // What an older version stored: the name cut at its "|".
  framework::ListRows rows = framework::ReadListFile(path);
  // The row is made to agree with itself, 2 + 3 = 5 seconds. Split at each bar its list would read
  // 2*.../left, then right.wav, then 3*.../plain.wav, so the message has to put the first two
  // together again to name the file whole.
  rows[2][0] = QStringLiteral("5");
  rows[2][3] = QStringLiteral("00:05");
  rows[2][4] = "2*" + barred + "|3*" + plain + "|";
  ASSERT_TRUE(framework::WriteListFile(path, rows));
  prompt.asked.clear();
  window->doOpenAudioProject(path);
  EXPECT_EQ(messages(), QStringList{"The audio file: " + barred +
                                    "\r\ncannot be used: its name holds the character |."});
  EXPECT_EQ(column(*burn().vsContents, 2), QStringList{plain});
  // The recorded total of 5 is not taken over: without the 2 seconds of the refused track 3
  // remain.
  EXPECT_EQ(CellText(*burn().vsDisc, 0, 0), QStringLiteral("3")) << "its seconds leave the total";
}

// The burn page with a loader attached, shown once showBurnPage() has run.
class BurnPageTest : public WindowTest {
 protected:
  // Not done in this class's constructor, so that a test can still decide to run elsewhere before
  // a window is opened; BurnStartTest, which has no such need, calls it in its own.
  void showBurnPage() {
    attachLoaders(1);
    open();
    activate();
    window->doTask(static_cast<int>(Command::BurnPage));
  }
  const BurnPageControls& burn() const { return window->pages().burn; }
  QString song(const QString& name) {
    const QString path = folder.filePath(name);
    WriteSilentWav(path, 2000);
    return path;
  }
  // An empty `paths` leaves the title without tracks, as a file dialog closed with nothing chosen
  // does.
  void addTitleWith(const QString& title, const QStringList& paths) {
    burn().FileName->setText(title);
    burn().PBAdd->click();
    prompt.openFileNames.push_back(paths);
    burn().PBAddFiles->click();
  }
  /// Next up to the last step, then Burn.
  void clickBurn() {
    // Every step before the last must let Next through, or the loop does not end. If the page
    // already stands on its last step, as it may after a refused burn, no click is made here.
    const mainwindow::TaskPageControls& page = window->controls().page[audio::kPageBurn]->controls();
    while (window->controls().page[audio::kPageBurn]->currentStep() < page.CPageTab->count() - 1)
      page.PBNext->click();
    // Forgets what was asked on the way, so that prompt.asked holds just the questions of the
    // click that starts the burn.
    prompt.asked.clear();
    page.PBNext->click();
  }
  /// Opens `project` through the Open command; the texts of the message boxes it showed.
  QStringList openProject(const QString& project) {
    prompt.asked.clear();
    // Replaces the queue rather than adding to it, so that no answer left from an earlier dialog
    // is taken for this project.
    prompt.openFileNames = {{project}};
    window->doTask(static_cast<int>(Command::OpenProject));
    QStringList texts;
    for (const auto& question : prompt.asked)
      if (question.kind == QLatin1String("message")) texts << question.text;
    return texts;
  }
  QTemporaryDir folder;
};

// A track file that went away after it was added (moved, on a stick pulled out) or that is no
// regular file would leave the burned CD short of a track: the burn does not start.
class BurnStartTest : public BurnPageTest {
 protected:
  BurnStartTest() { showBurnPage(); }
};

// A track file that is there but cannot be read is told from one that is gone, in the same
// words as the project opens, over its row, and as the burn is refused: the user looks for a
// file only when it is gone. Run as an ordinary user, whom a file of mode 000 keeps out.
TEST_F(BurnPageTest, OpenAndBurnSayWhetherATrackFileIsGoneOrCannotBeRead) {
  QString output;
  // A status means that the test has run in a child process under an ordinary user, and the parent
  // merely reports how that ended, with the child's output. Without one the test goes on here.
  // This comes before showBurnPage(), so the parent opens no window.
  if (const auto child = framework::testing::RerunAsOrdinaryUser(output)) {
    EXPECT_EQ(*child, 0) << output.toStdString();
    return;
  }
  showBurnPage();
  const QString kept = song("kept.wav");
  const QString gone = "could not be found. Put it back or take it out of the CD content.";
  const QString unreadable =
      "could not be read. Put a readable file in its place or take it out of the CD content.";
  // Lives outside the cases because the pipe is still there to be touched when the project opens
  // and when Burn is clicked, and because its state is checked after the last case.
  std::unique_ptr<PipeRelease> release;
  const struct {
    const char* what;
    std::function<QString(const QString& path)> make;  // leaves what stands at `path`
    QString said;                                        // after the path
    QString overTheRow;
  } cases[] = {
      {"gone", [](const QString& path) { return path; }, gone, kMissing},
      {"a pipe",
       [&release](const QString& path) {
         EXPECT_TRUE(MakePipe(path));
         release = std::make_unique<PipeRelease>(path, std::chrono::seconds(20));
         return path;
       },
       unreadable, kUnreadable},
      {"a folder",
       [](const QString& path) {
         EXPECT_TRUE(QDir().mkdir(path));
         return path;
       },
       unreadable, kUnreadable},
      {"no permission",
       [this](const QString& path) {
         // song() writes to the same folder, so the file name alone leads back to `path`. The file
         // is written first and then loses every permission, since it could not be written
         // afterwards.
         song(QFileInfo(path).fileName());
         EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
         return path;
       },
       unreadable, kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString bad = c.make(folder.filePath(QStringLiteral("%1.wav").arg(c.what)));
    const QString project = folder.filePath(QStringLiteral("%1.bcp").arg(c.what));
    // The readable file comes first with 2 seconds and the bad one second with 30, which makes the
    // 32 of the row. The bad track is therefore row 1 in the content list.
    ASSERT_TRUE(framework::WriteListFile(
        project, {{"", "CD #", "Title", "Total duration", "Files"},
                  {"Mirabant Burn Audio CD Project"},
                  {"32", "1", "One", "00:32", "2*" + kept + "|30*" + bad + "|"}}));
    const QString named = "The audio file: " + bad + "\r\n" + c.said;
    // The same sentence is expected at Open and at Burn, and the bad track must still be in its
    // title in between, or the second check would have nothing to refuse.
    EXPECT_EQ(openProject(project), QStringList{named}) << "at Open";
    ASSERT_EQ(burn().vsContents->rowCount(), 2);
    EXPECT_EQ(burn().vsContents->item(1, 2)->toolTip(), c.overTheRow);
    clickBurn();
    EXPECT_TRUE(engines.pages.empty()) << "the burn did not start";
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, named) << "at Burn";
  }
  // Shows that the case with the pipe did run; otherwise the check after it would read a guard
  // that was never made.
  ASSERT_TRUE(release);
  EXPECT_FALSE(release->released()) << "the window waited on the pipe";
}

// While Add... reads the lengths of the files it adds, or a loader command runs, the window
// lives on; a double click on a recent project and a click on the start page's tab are then
// refused as the menu's commands are, so that no project replaces the list being filled and
// the page being filled stays shown.
TEST_F(BurnPageTest, NoProjectOpensAndThePageStaysWhileAddReadsOrALoaderCommandRuns) {
  showBurnPage();
  const QString project = folder.filePath(QStringLiteral("Recent.bcp"));
  ASSERT_TRUE(framework::WriteListFile(
      project, {{"", "CD #", "Title", "Total duration", "Files"},
                {"Mirabant Burn Audio CD Project"},
                {"2", "1", "Recent", "00:02", "2*" + song("recent.wav") + "|"}}));
  // Puts the project at the top of the recent list, the row that the double click uses.
  window->recentProjects().update(project);
  QTableWidget& recent = *window->controls().vsPRJ;
  QTabWidget& pages = *window->controls().CTAB;
  const auto titles = [this] {
    QStringList cells;
    for (int row = 0; row < burn().vsDisc->rowCount(); ++row)
      cells << CellText(*burn().vsDisc, row, 2);
    return cells;
  };
  // The signal is emitted directly, so no mouse events are needed on a list that stands on another
  // page.
  const auto doubleClickRecent = [&recent] {
    recent.setCurrentCell(0, 0);  // as the first click of a double click does
    emit recent.cellDoubleClicked(0, 0);
  };
  addTitleWith(QStringLiteral("Mine"), {});
  // Numbers the files over all rounds, so that no name comes twice and no duplicate question is
  // asked. Add runs once for each of the two gestures with two files each: 1.wav to 4.wav, and
  // `added` ends at 4.
  int added = 0;
  const struct {
    const char* command;
    std::function<void()> run;
  } commands[] = {
      {"Add...",
       [&] {
         QStringList songs;
         for (int track = 0; track < 2; ++track)
           songs << song(QStringLiteral("%1.wav").arg(++added));
         prompt.openFileNames.push_back(songs);
         burn().PBAddFiles->click();
       }},
      {"Close Tray", [this] { window->doTask(static_cast<int>(Command::CloseTray)); }},
  };
  const struct {
    const char* gesture;
    std::function<void()> make;
  } gestures[] = {
      {"double click on the recent project", doubleClickRecent},
      {"click on the start page's tab",
       [&pages] {
         QTabBar& bar = *pages.tabBar();
         QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(0).center());
       }},
  };
  for (const auto& command : commands) {
    for (const auto& gesture : gestures) {
      SCOPED_TRACE(std::string(gesture.gesture) + " during " + command.command);
      bool madeWhileBusy = false;
      // A timer of interval 0 fires whenever the event loop is run, so its handler gets in while
      // the command, still on the stack below, lets events through. That is how the gesture comes
      // in the middle of the command.
      QTimer watch;
      watch.setInterval(0);
      QObject::connect(&watch, &QTimer::timeout, [&] {
        // Fires that come before the command has set its busy flag, or after the gesture has been
        // made, do nothing.
        if (madeWhileBusy || !state.gCommandBusy) return;
        // Set before the gesture, so that events handled during the gesture cannot bring the timer
        // back here to make it a second time.
        madeWhileBusy = true;
        gesture.make();
      });
      watch.start();
      command.run();
      watch.stop();
      // Without this check a command that never let events in would pass, as nothing would have
      // been tried against it.
      EXPECT_TRUE(madeWhileBusy) << "the gesture came while the command ran";
      EXPECT_FALSE(state.gCommandBusy);
      EXPECT_EQ(pages.currentIndex(), audio::kPageBurn);
      EXPECT_EQ(titles(), QStringList{"Mine"});
    }
  }
  EXPECT_EQ(burn().vsContents->rowCount(), added) << "every file went into the title shown";

  // The counter-check: the gesture does open the project when the window is idle, so the refusals
  // above were due to the running command and not to a double click without effect.
  doubleClickRecent();
  EXPECT_EQ(titles(), QStringList{"Recent"}) << "the same double click once nothing runs";
}

TEST_F(BurnStartTest, ATrackWhoseFileIsGoneStopsTheBurnBeforeItStarts) {
  const QString kept = song("kept.wav");
  const QString moved = song("moved.wav");
  const QString unplugged = song("unplugged.wav");
  addTitleWith(QStringLiteral("One"), {kept, moved});
  addTitleWith(QStringLiteral("Two"), {unplugged, kept});
  // Both files are changed after Add has read them, so nothing but a look at the files when Burn
  // is clicked can find them out. They belong to different titles, so the look has to cover the
  // whole list.
  ASSERT_TRUE(QFile::remove(moved));
  ASSERT_TRUE(QFile::remove(unplugged));
  ASSERT_TRUE(MakePipe(unplugged)) << "a pipe in its place";
  clickBurn();
  EXPECT_TRUE(engines.pages.empty()) << "the burn did not start";
  ASSERT_EQ(prompt.asked.size(), 1u);
  // One box holds both kinds: first the files that are gone, then, after an empty line, those that
  // cannot be read, each with its own advice.
  EXPECT_EQ(prompt.asked[0].text,
            "The audio file: " + moved +
                "\r\ncould not be found. Put it back or take it out of the CD content.\r\n\r\n"
                "The audio file: " + unplugged +
                "\r\ncould not be read. Put a readable file in its place or take it out of the CD "
                "content.");
  EXPECT_FALSE(state.gTaskBusy);

  // The pipe has to go before the file is written again: opening a pipe to write waits for a
  // reader.
  ASSERT_TRUE(QFile::remove(unplugged));
  song("moved.wav");
  song("unplugged.wav");
  clickBurn();
  // A single entry: the refused click before this one left no trace, and this one started the burn
  // page's work once.
  EXPECT_EQ(engines.pages, std::vector<int>{audio::kPageBurn}) << "with every file back it runs";
}

// A project that names files which are gone: they are named in one message as it opens, their
// tracks stay in their titles, shown as missing with the length the project records (unknown
// where it records none) and in the titles' totals, Save keeps them, and the burn does not start.
TEST_F(BurnStartTest, AProjectsTracksWhoseFilesAreGoneStayNamedAndStopTheBurn) {
  const QString kept = song("kept.wav");
  const QString gone = folder.filePath(QStringLiteral("gone.wav"));
  const QString unmeasured = folder.filePath(QStringLiteral("unmeasured.wav"));
  const QString project = folder.filePath(QStringLiteral("Party.bcp"));
  // The entry of unmeasured.wav has no seconds* before its path, so its length is unknown. It adds
  // nothing to the total, and title "Two" stays at the 2 seconds of kept.wav.
  ASSERT_TRUE(framework::WriteListFile(
      project, {{"", "CD #", "Title", "Total duration", "Files"},
                {"Mirabant Burn Audio CD Project"},
                {"50", "1", "One", "00:50", "2*" + kept + "|48*" + gone + "|"},
                {"2", "2", "Two", "00:02", unmeasured + "|2*" + kept + "|"}}));
  // Files that are gone share one heading and one piece of advice, each on its own line, though
  // they come from different titles.
  const QString named = "The audio file: " + gone + "\r\n" + unmeasured +
                        "\r\ncould not be found. Put it back or take it out of the CD content.";
  // A column of -1 asks for the tool tips of the file names instead of the texts of a column.
  const auto tracks = [&](int column) {
    QStringList cells;
    for (int row = 0; row < burn().vsContents->rowCount(); ++row)
      cells << (column < 0 ? burn().vsContents->item(row, 2)->toolTip()
                           : mainwindow::CellText(*burn().vsContents, row, column));
    return cells;
  };
  // Used after the first opening and again after saving, clearing and reopening, so that the same
  // state is shown to survive the way through the file.
  const auto checkOpened = [&] {
    burn().vsDisc->setCurrentCell(0, 1);
    EXPECT_EQ(tracks(2), (QStringList{kept, gone}));
    EXPECT_EQ(tracks(3), (QStringList{"00:02", "00:48"}));
    EXPECT_EQ(tracks(-1), (QStringList{"", kMissing}));
    EXPECT_EQ(mainwindow::CellText(*burn().vsDisc, 0, 3), QStringLiteral("00:50"));
    burn().vsDisc->setCurrentCell(1, 1);
    EXPECT_EQ(tracks(2), (QStringList{unmeasured, kept}));
    EXPECT_EQ(tracks(3), (QStringList{"--:--", "00:02"}));
    EXPECT_EQ(tracks(-1), (QStringList{kMissing, ""}));
  };

  prompt.openFileNames = {{project}};
  window->doTask(static_cast<int>(Command::OpenProject));
  ASSERT_EQ(prompt.asked.size(), 2u) << "the dialog and one message";
  EXPECT_EQ(prompt.asked[1].text, named);
  checkOpened();

  prompt.saveFileNames = {project};
  window->doTask(static_cast<int>(Command::SaveProject));
  // Checks the first title in the file itself; that the entry without a length is kept as well is
  // shown by the second checkOpened().
  EXPECT_EQ(framework::ReadListFile(project).value(2).value(4), "2*" + kept + "|48*" + gone + "|");
  // Empties the list first, so that what checkOpened() finds next has been read from the saved
  // file.
  prompt.messageAnswers = {MessageAnswer::Yes};
  burn().PBClearAll->click();
  prompt.openFileNames = {{project}};
  window->doTask(static_cast<int>(Command::OpenProject));
  checkOpened();

  clickBurn();
  EXPECT_TRUE(engines.pages.empty()) << "the burn did not start";
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, named);
}

// A project whose track file is now a pipe: it is named as the project opens, and its track
// stays in its title, shown as unreadable, as a track whose file is gone does; Save keeps it,
// the burn does not start, and nothing ever opens the pipe.
TEST_F(BurnStartTest, AProjectsTrackThatIsNoLongerARegularFileStaysNamedAndStopsTheBurn) {
  const QString kept = song("kept.wav");
  const QString pipe = folder.filePath(QStringLiteral("pipe.wav"));
  ASSERT_TRUE(MakePipe(pipe));
  const PipeRelease release(pipe, std::chrono::seconds(20));
  const QString project = folder.filePath(QStringLiteral("Piped.bcp"));
  // 2 + 30 = 32 seconds. The 30 can never be measured from a pipe, so the 00:30 shown later has to
  // be the length recorded here, and the saved list must equal this text exactly.
  const QString tracks = "2*" + kept + "|30*" + pipe + "|";
  ASSERT_TRUE(framework::WriteListFile(project, {{"", "CD #", "Title", "Total duration", "Files"},
                                                 {"Mirabant Burn Audio CD Project"},
                                                 {"32", "1", "One", "00:32", tracks}}));

  prompt.openFileNames = {{project}};
  window->doTask(static_cast<int>(Command::OpenProject));
  ASSERT_EQ(prompt.asked.size(), 2u) << "the dialog and one message";
  const QString named = "The audio file: " + pipe +
                        "\r\ncould not be read. Put a readable file in its place or take it out "
                        "of the CD content.";
  EXPECT_EQ(prompt.asked[1].text, named);
  burn().vsDisc->setCurrentCell(0, 1);
  ASSERT_EQ(burn().vsContents->rowCount(), 2);
  EXPECT_EQ(mainwindow::CellText(*burn().vsContents, 1, 2), pipe);
  EXPECT_EQ(mainwindow::CellText(*burn().vsContents, 1, 3), QStringLiteral("00:30"));
  EXPECT_EQ(burn().vsContents->item(1, 2)->toolTip(), kUnreadable);
  EXPECT_EQ(mainwindow::CellText(*burn().vsDisc, 0, 3), QStringLiteral("00:32"));

  prompt.saveFileNames = {project};
  window->doTask(static_cast<int>(Command::SaveProject));
  EXPECT_EQ(framework::ReadListFile(project).value(2).value(4), tracks);

  clickBurn();
  EXPECT_TRUE(engines.pages.empty()) << "the burn did not start";
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, named);
  EXPECT_FALSE(release.released()) << "the window waited on the pipe";
}

// ---- the rip page -------------------------------------------------------------------------------------

class RipTitlesTest : public TitlesTest {
 protected:
  // The base constructor has already opened the window on the burn page; this moves on to the rip
  // page, while the burn list stays within reach of the tests.
  RipTitlesTest() { window->doTask(102); }
  void addRipTitle(const QString& title) {
    rip().FileName->setText(title);
    rip().PBAdd->click();
  }
};

// Titles edited in the lists: cleaned of what no file name may hold, the old title back when
// nothing is left, and on the rip page no title twice.
TEST_F(RipTitlesTest, TitlesEditedInPlaceAreCleanedAndStayUnique) {
  // The burn list gets its own title to edit, so that one table of cases can cover both pages.
  window->doTask(static_cast<int>(Command::BurnPage));
  addTitle(QStringLiteral("One"));
  window->doTask(static_cast<int>(Command::RipPage));
  for (const char* title : {"Live", "Studio"}) addRipTitle(QLatin1String(title));
  const struct {
    bool burnList;
    const char* typed;
    const char* kept;
    bool asks;  // the duplicate box
  } cases[] = {
      {true, "  Live/Set*?  ", "LiveSet", false},
      {true, " /// ", "LiveSet", false},
      {false, "Studio", "Live", true},
      {false, " New<> ", "New", false},
      {false, "\"|", "New", false},
  };
  // The cases build on each other, as each edits row 0 again: LiveSet from the first is what the
  // second falls back to when nothing is left of its slashes, and New from the fourth is what the
  // fifth keeps. "Studio" is refused because row 1 of the rip list has it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    prompt.asked.clear();
    QTableWidget& grid = c.burnList ? *burn().vsDisc : *rip().vsDisc;
    // The title is in column 2 of the burn list but in column 1 of the rip list.
    const int column = c.burnList ? 2 : 1;
    window->doTask(static_cast<int>(c.burnList ? Command::BurnPage : Command::RipPage));
    editInPlace(grid, 0, column, QString::fromUtf8(c.typed));
    EXPECT_EQ(CellText(grid, 0, column), QLatin1String(c.kept));
    EXPECT_EQ(messages().size(), c.asks ? 1 : 0);
  }
}

TEST_F(RipTitlesTest, TitlesAreUniqueAndRenumberedAfterARemoval) {
  EXPECT_FALSE(rip().PBTrack->isEnabled());
  for (const char* title : {"Live", "Studio", "Demo"}) addRipTitle(QLatin1String(title));
  EXPECT_TRUE(rip().PBTrack->isEnabled());
  addRipTitle(QStringLiteral("Live"));
  EXPECT_EQ(messages(), QStringList{"CD Title duplicated!"});
  // Titles that differ in the case of a letter count as different, so "live" goes in beside
  // "Live".
  addRipTitle(QStringLiteral("live"));
  EXPECT_EQ(column(*rip().vsDisc, 1), (QStringList{"Live", "Studio", "Demo", "live"}));
  EXPECT_EQ(column(*rip().vsDisc, 2).first(), QStringLiteral("<ALL>"));

  // Row 1 is "Studio". When it goes, "Demo" moves up into its place, becomes current and takes
  // number 2.
  rip().vsDisc->setCurrentCell(1, 1);
  rip().PBDelete->click();
  EXPECT_EQ(column(*rip().vsDisc, 0), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(CellText(*rip().vsDisc, rip().vsDisc->currentRow(), 1), QStringLiteral("Demo"));

  prompt.messageAnswers = {MessageAnswer::No};
  rip().PBClearAll->click();
  EXPECT_EQ(rip().vsDisc->rowCount(), 3);
  prompt.messageAnswers = {MessageAnswer::Yes};
  rip().PBClearAll->click();
  EXPECT_EQ(rip().vsDisc->rowCount(), 0);
  EXPECT_FALSE(rip().PBDelete->isEnabled());
}

// A selection is stored as track numbers joined by "|", or as <ALL>. <ALL> opens with no box
// ticked, as does <TOUS>, which holds no numbers. Ticking all 20 boxes is stored as <ALL> rather
// than as a list, Cancel gives back the text that came in, and kSelectAll gives <ALL> whatever was
// ticked.
TEST_F(RipTitlesTest, TheSelectionWindowTicksAndStoresTracks) {
  struct Case {
    const char* given;
    QList<int> ticked;     // boxes ticked on opening
    QList<int> toggle;     // boxes clicked before the button
    int button;
    const char* stored;
  };
  QList<int> all;
  for (int track = 1; track <= 20; ++track) all << track;
  const Case cases[] = {
      {"<ALL>", {}, {3, 12}, frmTrackSelection::kOk, "3|12"},
      {"12", {12}, {}, frmTrackSelection::kOk, "12"},
      {"1|3|12", {1, 3, 12}, {}, frmTrackSelection::kCancel, "1|3|12"},
      {"<TOUS>", {}, all, frmTrackSelection::kOk, "<ALL>"},
      {"2", {2}, {}, frmTrackSelection::kSelectAll, "<ALL>"},
  };
  addRipTitle(QStringLiteral("Live"));
  for (const Case& c : cases) {
    mainwindow::SetCellText(*rip().vsDisc, 0, 2, QLatin1String(c.given));
    bool okEnabledOnOpening = false;
    // Called in the middle of the click on PBTrack with the title and the stored selection; what
    // it returns goes into column 2. It captures locals of this round by reference, so each round
    // sets a new one before it clicks.
    windowChooser = [&](const QString& title, const QString& selection) {
      frmTrackSelection chooser(title, selection);
      EXPECT_EQ(chooser.CDTitle()->text(), QStringLiteral("CD Title: Live"));
      EXPECT_EQ(chooser.Track(19)->text(), QStringLiteral("Track-20"));
      for (int i = 0; i < 20; ++i)
        EXPECT_EQ(chooser.Track(i)->isChecked(), c.ticked.contains(i + 1)) << c.given << " " << i + 1;
      okEnabledOnOpening = chooser.cmd(frmTrackSelection::kOk)->isEnabled();
      // Boxes count from 0 and tracks from 1: track 3 is Track(2). Ticking also enables OK where
      // it started disabled, and a click on a disabled button would do nothing.
      for (int track : c.toggle) chooser.Track(track - 1)->click();
      chooser.cmd(c.button)->click();
      return chooser.selection();
    };
    rip().PBTrack->click();
    EXPECT_EQ(CellText(*rip().vsDisc, 0, 2), QLatin1String(c.stored)) << c.given;
    // With no box ticked OK starts disabled, so an empty choice cannot be confirmed straight away.
    EXPECT_EQ(okEnabledOnOpening, !c.ticked.isEmpty()) << c.given;
  }
}

TEST_F(RipTitlesTest, BrowseSetsTheFolderAndACancelKeepsIt) {
  prompt.folders = {folder.path()};
  rip().PBBrowse->click();
  EXPECT_EQ(CellText(*rip().vsPH, 0, 0), folder.path());
  // The one folder queued was used up by Browse, so this second dialog gets no answer and counts
  // as cancelled. That it was opened at all is seen from the last entry in prompt.asked.
  emit rip().vsPH->cellDoubleClicked(0, 0);
  EXPECT_EQ(CellText(*rip().vsPH, 0, 0), folder.path());
  EXPECT_EQ(prompt.asked.back().kind, QStringLiteral("folder"));

  // On the option step the missing folder presses Browse.
  addRipTitle(QStringLiteral("Live"));
  // Empties the cell behind the page's back, so that the change of step below meets a missing
  // folder and opens the dialog itself.
  mainwindow::SetCellText(*rip().vsPH, 0, 0, QString());
  window->doChangeStep(2, 1);
  prompt.folders = {folder.path()};
  window->doChangeStep(2, 2);
  EXPECT_EQ(CellText(*rip().vsPH, 0, 0), folder.path());
  // The folder is filled in, but the change of step that asked for it is not carried out:
  // currentStep() reads 1 after step 2 was asked for.
  EXPECT_EQ(window->controls().page[2]->currentStep(), 1) << "the user moves on once it is set";
}

}  // namespace
}  // namespace tunemate::testing
