/*
 * Drives the browser window over a small folder tree made for each test and checks that list,
 * tree, path box, history, Select All box and Add button agree after each step. The fixtures build
 * on one another: Browser makes the tree and saves the start folder, HandOver adds a host that
 * takes the selected items, and LargeFolder swaps in a folder with very many files. The start
 * folder is read when the window is built, so options are written before that. Items are numbered
 * from 1.
 */
#include "framework/windows/frm_browse.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTreeView>
#include <QFile>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPushButton>
#include <QStorageInfo>
#include <QTest>
#include <QToolButton>

#include "framework/disc_texts.h"
#include "framework/settings.h"
#include "framework/windows/folder_listing_model.h"
#include "framework/windows/browse_selection.h"
#include "framework/windows/file_list.h"
#include "framework/windows/frm_add_files.h"
#include "framework/windows/tests/windows_fixture.h"
#include "platform/program_folder.h"

namespace framework::windows {
namespace {

using testing::WindowsTest;

// A failed ASSERT leaves just this helper, not the test that called it, and it needs a function
// that returns void.
void writeFile(const QString& path, const QByteArray& content = "data") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

class Browser : public WindowsTest {
 protected:
  // Leaves six items in the start folder: alpha and beta as items 1 and 2, then the four files as
  // items 3 to 6. Beta stays empty, which some tests rely on.
  Browser() {
    const QDir root(folder.path());
    root.mkpath(QStringLiteral("work/alpha"));
    root.mkpath(QStringLiteral("work/beta"));
    for (const char* name : {"one.txt", "two.txt", "three.txt", "four.txt"})
      writeFile(root.filePath(QStringLiteral("work/") + QLatin1String(name)));
    work = root.filePath(QStringLiteral("work"));
    alpha = root.filePath(QStringLiteral("work/alpha"));
    beta = root.filePath(QStringLiteral("work/beta"));
    WriteIniValue(QStringLiteral("Browser"), QStringLiteral("Default"), work, state.gOptionsFile);
  }

  // Widgets are found by their object names, so renaming one in the window makes these helpers
  // return null.
  static QCheckBox* selectAll(const frmBrowse& b) {
    return b.findChild<QCheckBox*>(QStringLiteral("SelectAll"));
  }
  static QPushButton* addButton(const frmBrowse& b) {
    return b.findChild<QPushButton*>(QStringLiteral("CMD1"));
  }
  static QToolButton* toolbarButton(const frmBrowse& b, int index) {
    return b.findChild<QToolButton*>(QStringLiteral("BT%1").arg(index));
  }
  /// Selects or deselects an item as the user does, through the view.
  static void userSelects(frmBrowse& b, int item, bool selected = true) {
    // Goes through the view's selection model, as a mouse click would, and not through
    // setSelected(), which the window treats differently. Item 1 is model row 0, hence the item -
    // 1 below.
    QAbstractItemView* view = b.fileList().currentView();
    view->selectionModel()->select(
        view->model()->index(item - 1, 0),
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
            QItemSelectionModel::Rows);
  }
  static QString savedFolder(const QString& optionsFile) {
    // The third argument is what comes back for a missing or empty value, which lets a test tell
    // that case from a saved path.
    return ReadIniValue(QStringLiteral("Browser"), QStringLiteral("Default"),
                        QStringLiteral("<none>"), optionsFile);
  }

  QString work, alpha, beta;
};

TEST_F(Browser, startsInTheSavedFolderWithAnEmptyHistory) {
  frmBrowse browser(profile, prompt);
  EXPECT_EQ(browser.fileList().folder(), work);
  EXPECT_FALSE(browser.history().canGoBack());
  // Back has nowhere to go yet, while Up works because the start folder has a parent.
  EXPECT_FALSE(toolbarButton(browser, frmBrowse::kBack)->isEnabled());
  EXPECT_TRUE(toolbarButton(browser, frmBrowse::kUp)->isEnabled());
  EXPECT_EQ(browser.fileList().itemCount(), 6);  // two folders, then four files
  EXPECT_TRUE(browser.fileList().isFolder(1));
  EXPECT_EQ(browser.fileList().itemPath(1), alpha);
  EXPECT_EQ(browser.minimumSize(), QSize(500, 400));
}

TEST_F(Browser, theHistoryDropsItsTenOldestEntriesAtThe102ndMoveAndBackStopsAtTheFirst) {
  frmBrowse browser(profile, prompt);
  // Move 1 leaves the start folder; later moves alternate between alpha and beta.
  for (int move = 1; move <= 102; ++move) ASSERT_TRUE(browser.goTo(move % 2 ? alpha : beta));
  // Each move records the folder it leaves. The first 101 fill the ring; move 102 drops 10 and
  // adds one, which leaves 92 entries with 91 as the newest index.
  EXPECT_EQ(browser.history().newestIndex(), 91);
  EXPECT_EQ(browser.history().entry(0), beta);  // move 11 left beta: entries of moves 1-10 went
  EXPECT_EQ(browser.history().entry(91), alpha);  // move 102 left alpha

  // Takes 91 of the 92 entries, so one is left and Back is still enabled. The next call takes that
  // one, beta, and must disable the button.
  for (int back = 0; back < 91; ++back) browser.doGoBack();
  EXPECT_TRUE(toolbarButton(browser, frmBrowse::kBack)->isEnabled());
  EXPECT_EQ(browser.history().newestIndex(), 0);
  browser.doGoBack();
  EXPECT_FALSE(toolbarButton(browser, frmBrowse::kBack)->isEnabled());
  EXPECT_EQ(browser.fileList().folder(), beta);
  browser.doGoBack();  // nothing left
  EXPECT_EQ(browser.fileList().folder(), beta);
}

TEST_F(Browser, backToAPlaceWithoutPathShowsTheComputerAndNewFolderFollowsTheMoves) {
  frmBrowse browser(profile, prompt);
  QToolButton* newFolder = toolbarButton(browser, frmBrowse::kNewFolder);
  // An empty path stands for the computer's places, where no folder can be made and nothing lies
  // above.
  browser.goTo(QString());
  EXPECT_TRUE(browser.fileList().showsComputer());
  EXPECT_FALSE(newFolder->isEnabled());
  EXPECT_FALSE(toolbarButton(browser, frmBrowse::kUp)->isEnabled());
  browser.goTo(alpha);
  EXPECT_TRUE(newFolder->isEnabled());
  // The history now holds the start folder and the empty path. Back takes the empty path, which
  // leaves one entry at index 0; had Back recorded alpha, the index would be 1.
  browser.doGoBack();
  EXPECT_TRUE(browser.fileList().showsComputer());
  EXPECT_EQ(browser.history().newestIndex(), 0);  // Back itself is not recorded
}

TEST_F(Browser, upGoesToTheParentAndFromTheRootToTheComputer) {
  frmBrowse browser(profile, prompt);
  toolbarButton(browser, frmBrowse::kUp)->click();
  EXPECT_EQ(browser.fileList().folder(), folder.path());
  browser.goTo(QStringLiteral("/"));
  ASSERT_TRUE(toolbarButton(browser, frmBrowse::kUp)->isEnabled());
  // The root has no parent folder, so Up leads to the computer's places, and from there it leads
  // nowhere.
  toolbarButton(browser, frmBrowse::kUp)->click();
  EXPECT_TRUE(browser.fileList().showsComputer());
  EXPECT_FALSE(toolbarButton(browser, frmBrowse::kUp)->isEnabled());
}

TEST_F(Browser, aPathTypedIntoThePathBoxIsWhereEnterGoes) {
  frmBrowse browser(profile, prompt);
  // Looked up as a plain QComboBox, so the test uses just what the base class offers.
  auto* box = browser.findChild<QComboBox*>(QStringLiteral("shComboBox"));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isEditable());
  const struct {
    QString typed;
    QString shown;  // the folder shown afterwards
  } cases[] = {
      {alpha, alpha},
      {QStringLiteral("../beta"), beta},           // from the folder shown
      {folder.filePath("nowhere"), beta},           // no folder: nothing moves
      {work + QStringLiteral("/one.txt"), beta},    // a file: likewise
      {QStringLiteral("/"), QStringLiteral("/")},
  };
  // The cases share one browser and their order matters: the relative path of the second works
  // because the first has moved to alpha, and the two refused paths must leave beta in place.
  for (const auto& c : cases) {
    // Selects the old text so that the typed keys replace it instead of being added to it.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), c.typed);
    QTest::keyClick(box, Qt::Key_Return);  // the box holds the focus and passes keys on
    EXPECT_EQ(browser.fileList().folder(), c.shown) << c.typed.toStdString();
    EXPECT_EQ(box->currentText(), c.shown) << "the box shows the folder shown";
  }
}

TEST_F(Browser, theTreeHearsOfEveryMoveOfTheListSoItRepaintsTheFolderItLeaves) {
  frmBrowse browser(profile, prompt);
  auto* tree = browser.findChild<QTreeView*>(QStringLiteral("folderView"));
  ASSERT_NE(tree, nullptr);
  // An unchecked cast: the tree has to use the file system model directly, without a proxy model
  // in between.
  const auto* model = static_cast<const QFileSystemModel*>(tree->model());
  ASSERT_EQ(model->filePath(tree->currentIndex()), work);
  // The view repaints the rows it leaves and enters on these signals; a silent move would
  // leave the old folder highlighted.
  QSignalSpy moves(tree->selectionModel(), &QItemSelectionModel::currentChanged);
  emit browser.fileList().openRequested(alpha);  // a double click on a folder of the list
  ASSERT_EQ(moves.count(), 1);
  // The signal carries the new index first and the old one second, so this proves a move from the
  // start folder to alpha.
  EXPECT_EQ(model->filePath(moves[0][0].toModelIndex()), alpha);
  EXPECT_EQ(model->filePath(moves[0][1].toModelIndex()), work);
  // The highlight must follow the current index, or two folders would look selected.
  EXPECT_EQ(tree->selectionModel()->selectedIndexes(), QModelIndexList{tree->currentIndex()});
  EXPECT_EQ(browser.fileList().folder(), alpha) << "the tree's own signal moved nothing else";
  EXPECT_EQ(browser.history().newestIndex(), 0) << "one move, recorded once";
}

TEST_F(Browser, aFilesSizeReadsAsTheDiscListShowsIt) {
  writeFile(work + QStringLiteral("/sized.bin"), QByteArray(108'700, 'x'));  // 106.15 KB
  frmBrowse browser(profile, prompt);
  QAbstractItemModel* model = browser.fileList().currentView()->model();
  QString shown;
  for (int row = 0; row < model->rowCount(); ++row)
    if (model->index(row, 0).data().toString() == QStringLiteral("sized.bin"))
      shown = model->index(row, FolderListingModel::kSize).data().toString();
  // Compared with the shared formatter and then with a fixed text, so a change in either the list
  // or the formatter is noticed. 108,700 / 1024 is about 106.15, shown with three digits as 106.
  EXPECT_EQ(shown, FormatSize(3, true, 108'700));
  EXPECT_EQ(shown, QStringLiteral("106 KB"));
}

TEST_F(Browser, selectAllFollowsTheUsersSelection) {
  frmBrowse browser(profile, prompt);
  const int count = browser.fileList().itemCount();
  // Selects the items one at a time, so the box has to reach Checked by counting and not through a
  // click on it.
  for (int item = 1; item <= count; ++item) userSelects(browser, item);
  EXPECT_EQ(selectAll(browser)->checkState(), Qt::Checked);
  EXPECT_TRUE(addButton(browser)->isEnabled());
  // Five of six items remain selected, which must gray the box.
  userSelects(browser, 2, false);
  EXPECT_EQ(selectAll(browser)->checkState(), Qt::PartiallyChecked);
  for (int item = 1; item <= count; ++item) userSelects(browser, item, false);
  EXPECT_EQ(selectAll(browser)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(addButton(browser)->isEnabled());
  EXPECT_EQ(browser.selectedCount(), 0);
}

TEST_F(Browser, selectAllSkipsItemsHandedOverAndItsUncheckLeavesThemAlone) {
  frmBrowse browser(profile, prompt);
  FileList& list = browser.fileList();
  // Makes items 3 and 4 look as if an earlier Add had taken them.
  list.clearAvailable(3);
  list.clearAvailable(4);
  userSelects(browser, 4);  // an unavailable item the user picked by hand
  selectAll(browser)->click();
  EXPECT_EQ(selectAll(browser)->checkState(), Qt::Checked);
  EXPECT_FALSE(list.isSelected(3));
  for (int item : {1, 2, 5, 6}) EXPECT_TRUE(list.isSelected(item)) << item;
  // Item 4 counts although it is unavailable: 1 picked by hand plus items 1, 2, 5 and 6 gives 5.
  EXPECT_EQ(browser.selectedCount(), 5);  // the hand-picked one and the four added

  selectAll(browser)->click();
  EXPECT_EQ(selectAll(browser)->checkState(), Qt::Unchecked);
  for (int item : {1, 2, 5, 6}) EXPECT_FALSE(list.isSelected(item)) << item;
  // Unchecking touches the available items only. Item 4 stays selected, yet it alone doesn't keep
  // Add enabled.
  EXPECT_TRUE(list.isSelected(4));
  EXPECT_FALSE(addButton(browser)->isEnabled());
}

TEST_F(Browser, aClickOnTheGrayedBoxSelectsEverythingAvailable) {
  frmBrowse browser(profile, prompt);
  userSelects(browser, 1);
  ASSERT_EQ(selectAll(browser)->checkState(), Qt::PartiallyChecked);
  // One of six items is selected, so a click could mean all or none; here it must mean all.
  selectAll(browser)->click();
  EXPECT_EQ(selectAll(browser)->checkState(), Qt::Checked);
  EXPECT_EQ(browser.selectedCount(), browser.fileList().itemCount());
}

TEST_F(Browser, aViewModeChoiceDropsTheSelectionOnlyWhileSelectAllIsCheckedOrGrayed) {
  frmBrowse browser(profile, prompt);
  userSelects(browser, 1);
  browser.chooseViewMenuItem(1);  // grayed box: acts as the user's uncheck
  EXPECT_EQ(browser.fileList().viewMode(), ViewMode::Thumbnails);
  EXPECT_FALSE(browser.fileList().isSelected(1));
  EXPECT_FALSE(addButton(browser)->isEnabled());

  // A selection made by code leaves the box unchecked, so the next change of view has no uncheck
  // to act on and must carry item 2 over to the new view.
  browser.fileList().setSelected(2, true);  // the box stays unchecked
  browser.chooseViewMenuItem(4);
  EXPECT_EQ(browser.fileList().viewMode(), ViewMode::List);
  EXPECT_TRUE(browser.fileList().isSelected(2));
}

TEST_F(Browser, aRecordedMoveResetsTheSelectionState) {
  frmBrowse browser(profile, prompt);
  userSelects(browser, 3);
  // The selected item belongs to the folder that is left, so its count must not survive. The box
  // is disabled as well, because an empty folder offers nothing to select.
  browser.goTo(beta);  // an empty folder
  EXPECT_EQ(browser.selectedCount(), 0);
  EXPECT_FALSE(addButton(browser)->isEnabled());
  EXPECT_EQ(selectAll(browser)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(selectAll(browser)->isEnabled());
}

TEST_F(Browser, goingBackDropsTheSelectionCount) {
  frmBrowse browser(profile, prompt);
  // Goes away and returns, so that the newest history entry is beta and Back leads there. The
  // selection is made after these moves, since a move would drop it.
  browser.goTo(beta);
  browser.goTo(work);
  userSelects(browser, 3);
  userSelects(browser, 4);
  ASSERT_EQ(browser.selectedCount(), 2);
  browser.doGoBack();
  EXPECT_EQ(browser.fileList().folder(), beta);
  EXPECT_EQ(browser.selectedCount(), 0);
  EXPECT_FALSE(addButton(browser)->isEnabled());
  EXPECT_EQ(selectAll(browser)->checkState(), Qt::Unchecked);
}

// The host takes the selected items in order as the burning application's doGetFiles does:
// deselect, mark taken, show, pump, then stop when the user has aborted.
class HandOver : public Browser {
 protected:
  HandOver() {
    host.work = [this] {
      // The selection can be reached while doAdd() runs; the test below checks that it is null
      // again afterwards.
      BrowseItems* items = CurrentBrowseSelection();
      ASSERT_NE(items, nullptr);
      auto* window = qobject_cast<frmAddFiles*>(G().gAddFilesForm);
      // The add-files window has the browser as its parent, which gives the work a way to see
      // where the browser stands.
      browserPositionDuringWork = window->parentWidget()->pos();
      for (int item = 1; item <= items->itemCount(); ++item) {
        if (!items->isSelected(item)) continue;
        // Deselecting and marking come before the events are pumped. If the abort is seen right
        // after, the item in hand is already off the list but not in `taken`.
        items->setSelected(item, false);
        items->clearAvailable(item);
        window->setMessage(0, items->itemPath(item));
        window->setMessage(1, QString());
        // Lets the window show the message and handle clicks, so gCancel is worth reading just
        // after it.
        QCoreApplication::processEvents();
        if (G().gCancel) break;
        taken << items->itemPath(item);
        // Presses abort right after an item was taken. The loop notices at the next selected item,
        // after that one has been marked.
        if (taken.size() == abortAfter)
          window->findChild<QPushButton*>(QStringLiteral("CMD0"))->click();
      }
    };
  }

  // No size equals -1, so by default the work runs to its end.
  int abortAfter = -1;
  QStringList taken;
  QPoint browserPositionDuringWork;
};

TEST_F(HandOver, takesEverySelectedItemAndMarksItUnavailable) {
  frmBrowse browser(profile, prompt);
  // A known position, so that a browser moved or hidden off to the side during the work would be
  // noticed.
  browser.move(40, 30);
  userSelects(browser, 3);
  userSelects(browser, 5);
  browser.doAdd();
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(taken.size(), 2);
  EXPECT_FALSE(browser.fileList().isAvailable(3));
  EXPECT_FALSE(browser.fileList().isAvailable(5));
  EXPECT_EQ(browser.selectedCount(), 0);
  EXPECT_FALSE(addButton(browser)->isEnabled());
  EXPECT_EQ(selectAll(browser)->checkState(), Qt::Unchecked);
  EXPECT_EQ(browserPositionDuringWork, QPoint(40, 30)) << "in place under the add-files window";
  EXPECT_EQ(browser.pos(), QPoint(40, 30));
  // A pointer left behind here would outlive the browser it belongs to.
  EXPECT_EQ(CurrentBrowseSelection(), nullptr);
}

TEST_F(HandOver, anAbortPartWayLeavesTheRemainingItemsSelected) {
  frmBrowse browser(profile, prompt);
  selectAll(browser)->click();
  // Six items are selected. Items 1 and 2 are taken, item 3 is marked but dropped, and items 4 to
  // 6 stay selected, which gives the count of 3 below.
  abortAfter = 2;
  browser.doAdd();
  EXPECT_EQ(taken.size(), 2);
  // The third item was in hand when the abort was seen: taken off but not added.
  for (int item : {1, 2, 3}) EXPECT_FALSE(browser.fileList().isAvailable(item)) << item;
  for (int item : {4, 5, 6}) EXPECT_TRUE(browser.fileList().isSelected(item)) << item;
  EXPECT_EQ(browser.selectedCount(), 3);
  EXPECT_TRUE(addButton(browser)->isEnabled());
  // Grayed, not checked, although the three items that are still available are all selected.
  EXPECT_EQ(selectAll(browser)->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(state.gCancel);
}

// More items than a 16-bit count holds, selected the ways a person selects them all.
class LargeFolder : public HandOver {
 protected:
  // Just above 32,767, the largest signed 16-bit number.
  static constexpr int kFiles = 33'000;

  // Runs after the base constructors, so the folder it saves replaces the start folder they wrote.
  LargeFolder() {
    large = QDir(folder.path()).filePath(QStringLiteral("large"));
    QDir().mkpath(large);
    for (int n = 0; n < kFiles; ++n) {
      // The number is padded with zeros to five digits, as in "file 00042.dat". The files stay
      // empty, since their count is what matters.
      QFile file(QStringLiteral("%1/file %2.dat").arg(large).arg(n, 5, 10, QLatin1Char('0')));
      // EXPECT because ASSERT can't be used in a constructor.
      EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.fileName().toStdString();
    }
    WriteIniValue(QStringLiteral("Browser"), QStringLiteral("Default"), large, state.gOptionsFile);
  }

  QString large;
};

TEST_F(LargeFolder, everyItemSelectedEnablesAddAndIsCountedAndHandedOver) {
  const struct {
    const char* way;
    void (*selectEverything)(frmBrowse&);
  } ways[] = {
      {"the Select All box", [](frmBrowse& b) { selectAll(b)->click(); }},
      {"Ctrl+A in the list",
       [](frmBrowse& b) {
         QTest::keyClick(b.fileList().currentView(), Qt::Key_A, Qt::ControlModifier);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    // `taken` belongs to the fixture and would still hold the first pass's items. The browser is
    // new in each pass, so its items are available again.
    taken.clear();
    frmBrowse browser(profile, prompt);
    browser.show();
    ASSERT_EQ(browser.fileList().itemCount(), kFiles);
    way.selectEverything(browser);
    EXPECT_EQ(browser.selectedCount(), kFiles);
    EXPECT_TRUE(addButton(browser)->isEnabled());
    EXPECT_EQ(selectAll(browser)->checkState(), Qt::Checked);
    EXPECT_TRUE(browser.fileList().isSelected(1));
    EXPECT_TRUE(browser.fileList().isSelected(kFiles));

    // The click returns when the modal add-files window has closed, so the results can be read at
    // once.
    addButton(browser)->click();
    EXPECT_EQ(taken.size(), kFiles);
    EXPECT_FALSE(browser.fileList().isAvailable(kFiles));
    EXPECT_EQ(browser.selectedCount(), 0);
    EXPECT_FALSE(addButton(browser)->isEnabled());
    EXPECT_FALSE(selectAll(browser)->isEnabled()) << "nothing left to add";
  }
}

TEST_F(HandOver, addWithoutSelectionDoesNothing) {
  frmBrowse browser(profile, prompt);
  browser.doAdd();
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Browser, closingSavesTheFolderShownAndAnEmptyValueForTheComputer) {
  {
    frmBrowse browser(profile, prompt);
    // The inner blocks destroy one browser before the next is built, so each start sees just what
    // the one before saved.
    browser.goTo(alpha);
    browser.accept();
  }
  EXPECT_EQ(savedFolder(state.gOptionsFile), alpha);
  {
    frmBrowse browser(profile, prompt);
    // Shows that the saved folder is read back, and not merely written.
    EXPECT_EQ(browser.fileList().folder(), alpha);
    browser.goTo(QString());
    browser.reject();  // closing the window saves as Done does
  }
  // An empty value reads as missing: the next start uses the default, the user's home folder.
  EXPECT_EQ(savedFolder(state.gOptionsFile), QStringLiteral("<none>"));
  // A root folder is also the answer when a saved folder is gone. If home were the root, the last
  // check could pass for the wrong reason.
  ASSERT_NE(QDir::homePath(), QDir::rootPath()) << "the home folder must tell from the root";
  frmBrowse browser(profile, prompt);
  EXPECT_EQ(browser.fileList().folder(), QDir::cleanPath(QDir::homePath()));
}

TEST_F(Browser, aSavedFolderThatIsGoneGivesTheRootOfTheProgramsDrive) {
  WriteIniValue(QStringLiteral("Browser"), QStringLiteral("Default"),
                folder.filePath(QStringLiteral("removed")), state.gOptionsFile);
  frmBrowse browser(profile, prompt);
  const QString programFolder = QString::fromStdString(platform::programFolder().string());
  // Asks for the root of the volume that holds the program, which need not be "/" when the program
  // lies on a mounted volume.
  EXPECT_EQ(browser.fileList().folder(), QDir::cleanPath(QStorageInfo(programFolder).rootPath()));
}

TEST_F(Browser, newFolderIsCreatedInTheFolderShownAndCanBeRenamed) {
  frmBrowse browser(profile, prompt);
  browser.show();
  toolbarButton(browser, frmBrowse::kNewFolder)->click();
  EXPECT_TRUE(QFileInfo(QDir(work).filePath(QStringLiteral("New Folder"))).isDir());
  // Six items and the new folder make seven.
  EXPECT_EQ(browser.fileList().itemCount(), 7);
  QAbstractItemView* view = browser.fileList().currentView();
  // The new folder must be the current item after the click. The index is used again after the
  // rename, so it has to keep pointing at that folder.
  const QModelIndex created = view->currentIndex();
  EXPECT_TRUE(view->model()->setData(created, QStringLiteral("Photos")));
  EXPECT_TRUE(QFileInfo(QDir(work).filePath(QStringLiteral("Photos"))).isDir());
  // A rename to the name of an existing folder must be refused.
  EXPECT_FALSE(view->model()->setData(created, QStringLiteral("alpha")));  // taken
}

TEST_F(Browser, theBackupApplicationsBrowserReadsItsOwnSection) {
  QTemporaryDir languages;
  const QString file = languages.filePath(QStringLiteral("Lang_GermanB.ini"));
  // The same key gets a different text in each of two sections, so reading the wrong section shows
  // up as a wrong button text.
  WriteIniValue(QStringLiteral("File_Browser"), QStringLiteral("03"), QStringLiteral("&Hinzuf\u00FCgen"), file);
  WriteIniValue(QStringLiteral("Mirabant_Browser"), QStringLiteral("03"), QStringLiteral("wrong"), file);
  // Set before the browser is built, because the test reads the button text straight after
  // construction.
  state.gLangFile = file;
  frmBrowse browser(stowmateWindows(), prompt);
  EXPECT_EQ(addButton(browser)->text(), QStringLiteral("&Hinzuf\u00FCgen"));
  // This profile sets no minimum size, unlike the 500 by 400 of the other one.
  EXPECT_EQ(browser.minimumSize(), QSize(0, 0));
}

// A folder as a user keeps it, for the screenshots.
void fillSampleFolder(const QString& path) {
  QDir dir(path);
  for (const char* name : {"Backup Set 2026", "Documents", "Holiday Photos", "Music"})
    dir.mkpath(QLatin1String(name));
  writeFile(dir.filePath(QStringLiteral("Project plan.odt")), QByteArray(48 * 1024, 'x'));
  writeFile(dir.filePath(QStringLiteral("Meeting notes.txt")), QByteArray(3 * 1024, 'x'));
  writeFile(dir.filePath(QStringLiteral("Budget 2026.ods")), QByteArray(21 * 1024, 'x'));
  const QList<QColor> colours = {QColor(0x2e, 0x86, 0xc1), QColor(0xe6, 0x7e, 0x22),
                                 QColor(0x27, 0xae, 0x60)};
  // Draws one circle per picture, with its centre at x = 200, 320 and 440, so the thumbnails can
  // be told apart by place as well as by colour.
  for (int n = 0; n < colours.size(); ++n) {
    QImage picture(640, 480, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), colours[n].lighter(160));
    painter.setBrush(colours[n]);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(200 + 120 * n, 240), 150, 150);
    // Painting has to be finished before the image is saved.
    painter.end();
    picture.save(dir.filePath(QStringLiteral("Beach %1.jpg").arg(n + 1)));
  }
}

// Fails when a picture can't be saved; how the window looks is left to a person to judge.
TEST_F(Browser, screenshots) {
  const QString sample = folder.filePath(QStringLiteral("Home"));
  fillSampleFolder(sample);
  frmBrowse browser(profile, prompt);
  browser.goTo(sample);
  browser.show();
  // The sample folder has four folders and six files, so items 6 and 9 are both files.
  userSelects(browser, 6);
  userSelects(browser, 9);
  QTest::qWait(600);  // the folder tree fills in the background
  EXPECT_TRUE(browser.grab().save(QDir(testing::OutputFolder()).filePath(QStringLiteral("browser.png"))));
  browser.chooseViewMenuItem(1);
  // Gives the thumbnails time to appear before the window is grabbed.
  QTest::qWait(200);
  EXPECT_TRUE(browser.grab().save(
      QDir(testing::OutputFolder()).filePath(QStringLiteral("browser-thumbnails.png"))));
}

}  // namespace
}  // namespace framework::windows
