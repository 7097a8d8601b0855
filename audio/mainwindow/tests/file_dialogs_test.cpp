// The file dialogs of the window as a person meets them: what each one lists under the filter
// it opens with, what a name typed without its suffix becomes when the project is saved, where
// a second save goes, and what Add... makes of a file that is no regular file.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>

#include "audio/mainwindow/burn_title_editor.h"
#include "audio/mainwindow/commands.h"
#include "audio/mainwindow/tests/pipe_release.h"
#include "audio/mainwindow/tests/window_fixture.h"
#include "framework/list_file.h"
#include "framework/shell/grid.h"
#include "framework/testing/modal_watch.h"
#include "framework/windows/dialog_prompt.h"

namespace tunemate::testing {
namespace {

using framework::testing::AcceptNextFileDialog;
using framework::testing::WatchNextFileDialog;
using mainwindow::CellText;

class FileDialogsTest : public WindowTest {
 protected:
  FileDialogsTest() {
    for (const char* name : {"a.wav", "b.mp3", "c.ogg", "d.wma", "E.MP3", "notes.txt",
                             "party.bcp", "cover.jpg"}) {
      QFile file(folder.filePath(QLatin1String(name)));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  void addTitle(const QString& title) {
    window->pages().burn.FileName->setText(title);
    window->pages().burn.PBAdd->click();
  }

  QTemporaryDir folder;
};

class RealDialogsTest : public FileDialogsTest {
 protected:
  RealDialogsTest() {
    services.prompt = &dialogs;
    open().doTask(static_cast<int>(Command::BurnPage));
    addTitle(QStringLiteral("Party"));
  }
  framework::DialogPrompt dialogs{nullptr};
};

TEST_F(RealDialogsTest, EachDialogListsTheFilesOfItsDefaultFilter) {
  const struct {
    const char* dialog;
    std::function<void(frmMain&)> open;
    QStringList listed;
  } cases[] = {
      {"Add... of the CD content",
       [](frmMain& main) { main.pages().burn.PBAddFiles->click(); },
       {"E.MP3", "a.wav", "b.mp3", "c.ogg", "d.wma"}},
      {"Open Project", [](frmMain& main) { main.doTask(static_cast<int>(Command::OpenProject)); },
       {"party.bcp"}},
      {"Save Project", [](frmMain& main) { main.doTask(static_cast<int>(Command::SaveProject)); },
       {"party.bcp"}},
  };
  for (const auto& c : cases) {
    const auto seen = WatchNextFileDialog(folder.path());
    c.open(*window);
    ASSERT_TRUE(seen->opened) << c.dialog;
    EXPECT_EQ(seen->files, c.listed) << c.dialog << " under " << seen->nameFilter.toStdString();
  }
}

TEST_F(RealDialogsTest, AProjectNameTypedWithoutSuffixIsSavedAsAProject) {
  const auto seen = WatchNextFileDialog(folder.path(), QStringLiteral("Summer"));
  window->doTask(static_cast<int>(Command::SaveProject));
  ASSERT_TRUE(seen->opened);
  const QString saved = folder.filePath(QStringLiteral("Summer.bcp"));
  EXPECT_TRUE(QFile::exists(saved));
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Summer"))));
  EXPECT_EQ(CellText(*window->controls().vsPRJ, 0, 2), saved);
  EXPECT_EQ(window->projectFileName(), QStringLiteral("Summer.bcp"));
}

// Save Project of a project that is open saves it where it is, whatever folder the dialogs
// visited since: one file, updated, and one recent row.
TEST_F(RealDialogsTest, SavingTheOpenProjectAgainUpdatesItWhereItIs) {
  const auto first = WatchNextFileDialog(folder.path(), QStringLiteral("Summer"));
  window->doTask(static_cast<int>(Command::SaveProject));
  ASSERT_TRUE(first->opened);
  const QString saved = folder.filePath(QStringLiteral("Summer.bcp"));
  ASSERT_TRUE(QFile::exists(saved));
  // Add... in another folder, as a person adds a song before saving again.
  QTemporaryDir songs;
  WriteSilentWav(songs.filePath(QStringLiteral("song.wav")), 2000);
  WatchNextFileDialog(songs.path(), QStringLiteral("song.wav"));
  window->pages().burn.PBAddFiles->click();
  ASSERT_EQ(window->pages().burn.vsContents->rowCount(), 1);

  const auto second = AcceptNextFileDialog();
  const auto replace = framework::testing::AnswerNextMessageBox(QMessageBox::Yes);
  window->doTask(static_cast<int>(Command::SaveProject));
  ASSERT_TRUE(second->opened);
  EXPECT_EQ(second->proposed, saved);
  EXPECT_TRUE(replace->opened) << "replacing the project is asked";
  EXPECT_EQ(QDir(songs.path()).entryList({QStringLiteral("*.bcp")}, QDir::Files), QStringList())
      << "no second copy in the folder of Add...";
  EXPECT_TRUE(framework::ReadListFile(saved).value(2).value(4).endsWith(QStringLiteral("song.wav|")))
      << "the project holds the song added since";
  EXPECT_EQ(window->controls().vsPRJ->rowCount(), 1);
  EXPECT_EQ(CellText(*window->controls().vsPRJ, 0, 2), saved);
}

// A named pipe called song.wav is offered by Add... under its default filter; reading it would
// wait until something writes into it. It is refused at once, as a file that cannot be read.
TEST_F(RealDialogsTest, APipeNamedAsASongIsRefusedAtOnce) {
  const QString pipe = folder.filePath(QStringLiteral("song.wav"));
  ASSERT_TRUE(MakePipe(pipe));
  const PipeRelease release(pipe, std::chrono::seconds(20));
  WatchNextFileDialog(folder.path(), QStringLiteral("song.wav"));
  const auto box = framework::testing::AnswerNextMessageBox(QMessageBox::Ok);
  window->pages().burn.PBAddFiles->click();
  EXPECT_FALSE(release.released()) << "the window waited on the pipe";
  ASSERT_TRUE(box->opened);
  EXPECT_EQ(box->text, "The audio file: " + pipe + "\r\ncould not be read.");
  EXPECT_EQ(window->pages().burn.vsContents->rowCount(), 0);
}

// A file typed into the name box of Add... whose type the CD content does not take (a FLAC
// file, which the default filter does not list) is named and left out, typed alone or with a
// file of a type it takes, which is added.
TEST_F(RealDialogsTest, AFileTypedInOfATypeTheContentDoesNotTakeIsNamedAndLeftOut) {
  const QString flac = folder.filePath(QStringLiteral("t4.flac"));
  WriteSilentWav(flac, 2000);
  const QString song = folder.filePath(QStringLiteral("song.wav"));
  WriteSilentWav(song, 3000);
  const struct {
    const char* typed;
    QStringList added;
  } cases[] = {{"t4.flac", {}}, {"\"t4.flac\" \"song.wav\"", {song}}};
  const QTableWidget& tracks = *window->pages().burn.vsContents;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    window->burnTitleEditor().doClearDiscContent();
    WatchNextFileDialog(folder.path(), QLatin1String(c.typed));
    const auto box = framework::testing::AnswerNextMessageBox(QMessageBox::Ok);
    window->pages().burn.PBAddFiles->click();
    ASSERT_TRUE(box->opened);
    EXPECT_EQ(box->text, "The audio file: " + flac +
                             "\r\ncannot be added: the CD content takes MP3, WAV, WMA and OGG "
                             "files.");
    QStringList added;
    for (int row = 0; row < tracks.rowCount(); ++row) added << CellText(tracks, row, 2);
    EXPECT_EQ(added, c.added);
  }
}

// Each box the title lists show comes up under the normal pointer, whatever wait the work
// around it keeps.
TEST_F(RealDialogsTest, NoBoxAsksUnderTheWaitPointer) {
  using framework::testing::AnswerNextMessageBox;
  const QString song = folder.filePath(QStringLiteral("song.wav"));
  WriteSilentWav(song, 2000);
  const BurnPageControls& burn = window->pages().burn;
  const auto addThroughTheDialog = [&](const QString& typed) {
    WatchNextFileDialog(folder.path(), typed);
    burn.PBAddFiles->click();
  };
  const struct {
    const char* box;
    std::function<void()> prepare;
    std::function<void()> ask;
    QMessageBox::StandardButton answer;
  } cases[] = {
      {"already added", [&] { addThroughTheDialog(QStringLiteral("song.wav")); },
       [&] { addThroughTheDialog(QStringLiteral("song.wav")); }, QMessageBox::No},
      {"could not be read", [] {}, [&] { addThroughTheDialog(QStringLiteral("b.mp3")); },
       QMessageBox::Ok},
      {"remove CD", [] {}, [&] { burn.PBDelete->click(); }, QMessageBox::No},
      {"99 tracks",
       [&] {
         for (int track = window->pages().burn.vsContents->rowCount();
              track < audio::kMostTracks; ++track)
           window->burnTitleEditor().doAddTrackRow(QStringLiteral("/music/%1.wav").arg(track), 1);
       },
       [&] { addThroughTheDialog(QStringLiteral("song.wav")); }, QMessageBox::Ok},
      {"rip title twice",
       [&] {
         window->doTask(static_cast<int>(Command::RipPage));
         window->pages().rip.FileName->setText(QStringLiteral("Live"));
         window->pages().rip.PBAdd->click();
       },
       [&] {
         window->pages().rip.FileName->setText(QStringLiteral("Live"));
         window->pages().rip.PBAdd->click();
       },
       QMessageBox::Ok},
  };
  for (const auto& c : cases) {
    c.prepare();
    const auto seen = AnswerNextMessageBox(c.answer);
    c.ask();
    ASSERT_TRUE(seen->opened) << c.box;
    EXPECT_FALSE(seen->waitPointer) << c.box << ": " << seen->text.toStdString();
  }
}

class ScriptedSaveTest : public FileDialogsTest {
 protected:
  ScriptedSaveTest() {
    open().doTask(static_cast<int>(Command::BurnPage));
    addTitle(QStringLiteral("Party"));
  }
  void save(const QString& typed) {
    prompt.asked.clear();
    prompt.saveFileNames = {typed};
    window->doTask(static_cast<int>(Command::SaveProject));
  }
};

TEST_F(ScriptedSaveTest, TheSaveDialogProposesTheLastProjectAndAddsTheSuffix) {
  save(folder.filePath(QStringLiteral("Summer")));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_TRUE(prompt.asked[0].proposed.isEmpty()) << "nothing opened or saved yet";
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Summer.bcp"))));
  save(folder.filePath(QStringLiteral("Winter.BCP")));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].proposed, folder.filePath(QStringLiteral("Summer.bcp")));
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Winter.BCP"))));
  save(QString());
  EXPECT_EQ(prompt.asked[0].proposed, folder.filePath(QStringLiteral("Winter.BCP")));

  // A project opened from another folder is proposed where it was opened.
  QTemporaryDir elsewhere;
  const QString opened = QDir(elsewhere.path()).filePath(QStringLiteral("Autumn.bcp"));
  ASSERT_TRUE(framework::WriteListFile(opened, {{"", "CD #", "Title", "Total duration", "Files"},
                                                {"Mirabant Burn Audio CD Project"},
                                                {"1", "1", "Autumn", "00:01", ""}}));
  prompt.openFileNames = {{opened}};
  window->doTask(static_cast<int>(Command::OpenProject));
  save(QString());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].proposed, opened);
}

TEST_F(ScriptedSaveTest, AProjectThatCouldNotBeWrittenSaysSoAndIsNoRecentProject) {
  const QString unwritable = folder.filePath(QStringLiteral("missing/Party.bcp"));
  save(unwritable);
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[1].kind, QStringLiteral("message"));
  EXPECT_TRUE(prompt.asked[1].text.contains(unwritable)) << prompt.asked[1].text.toStdString();
  EXPECT_EQ(window->controls().vsPRJ->rowCount(), 0);
  EXPECT_TRUE(window->projectFileName().isEmpty());
}

}  // namespace
}  // namespace tunemate::testing
