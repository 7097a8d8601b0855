// The Burn Data page's first step on the offscreen platform: the title box, the disc list and
// its capacity classes, editing names and titles in place, Delete and Clear All of a disc's
// content, and adding files from the browser and by a drop, with real files and folders.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include "burning/mainwindow/data_page.h"
#include "burning/mainwindow/tests/task_frame_fixture.h"
#include "framework/disc_texts.h"
#include "framework/windows/browse_selection.h"
#include "framework/windows/file_list.h"
#include "framework/windows/frm_add_files.h"
#include "framework/windows/frm_browse.h"
#include "framework/windows/windows_profile.h"

namespace mainwindow::testing {
namespace {

using framework::MessageAnswer;
// Two to the 31st, one more than a signed 32-bit integer holds, so sizes are passed as
// std::int64_t. The tests take a file of exactly this size as allowed and one byte more as
// refused.
constexpr std::int64_t kTwoGiB = 2'147'483'648LL;
// Column numbers of the disc grid. kTitle here and kName below are both 2, and openEditor() relies
// on that to serve both grids with one literal column.
enum DiscColumn { kDiscNumber = 1, kTitle = 2, kDataSize = 3, kDiscRequired = 4 };
enum ContentColumn { kName = 2, kSize = 3 };

/// The browser's list as the adding sees it: every item marked.
class MarkedItems final : public framework::windows::BrowseItems {
 public:
  // The two flag vectors take their size from paths_, not from the parameter, which has been moved
  // from by then.
  explicit MarkedItems(QStringList paths) : paths_(std::move(paths)) {
    selected_.assign(paths_.size(), true);
    available_.assign(paths_.size(), true);
  }
  int itemCount() const override { return static_cast<int>(paths_.size()); }
  // Items count from 1 while the containers count from 0, so each accessor subtracts one. Item 0
  // or an item past itemCount() is out of range and is not checked for.
  QString itemPath(int item) const override { return paths_[item - 1]; }
  bool isFolder(int item) const override { return QFileInfo(paths_[item - 1]).isDir(); }
  bool isSelected(int item) const override { return selected_[item - 1]; }
  void setSelected(int item, bool selected) override { selected_[item - 1] = selected; }
  bool isAvailable(int item) const override { return available_[item - 1]; }
  // One-way: nothing in this class makes an item available again, so a list serves a single run of
  // the adding.
  void clearAvailable(int item) override { available_[item - 1] = false; }

 private:
  QStringList paths_;
  std::vector<bool> selected_;
  std::vector<bool> available_;
};

class DataPageTest : public TaskFrameTest {
 protected:
  // GoogleTest builds a new fixture for each test, so each starts with the page shown by this
  // constructor and with its own temporary folder.
  DataPageTest() {
    openShown();
    window->doShowTaskPage(1, false);
  }

  QTableWidget& discList() const { return *named<QTableWidget>("vsDisc", 1); }
  QTableWidget& contents() const { return *named<QTableWidget>("vsContents", 1); }
  QLineEdit& titleBox() const { return *named<QLineEdit>("FileName", 1); }
  QPushButton& button(const char* name) const { return *named<QPushButton>(name, 1); }
  burning::DataDiscList& model() const { return window->dataDiscList(); }

  // Makes a disc by way of the title box and Return, so the box's own rules apply: a title of
  // blanks makes no disc. The new disc becomes the current one, so a drop() right after it lands
  // on that disc.
  void newDisc(const QString& title) {
    titleBox().setText(title);
    QTest::keyClick(&titleBox(), Qt::Key_Return);
  }
  // `position` is the disc's number in the list, counted from 1, not its key. The two differ once
  // an earlier disc has been removed.
  void selectDisc(int position) { discList().setCurrentCell(position - 1, kTitle); }

  /// The names shown for the current disc.
  QStringList shownNames() const {
    // The content grid holds the rows of all discs and hides those of the discs that are not
    // current. rowCount() alone therefore counts too much, and hidden rows have to be skipped.
    QStringList names;
    for (int row = 0; row < contents().rowCount(); ++row)
      if (!contents().isRowHidden(row)) names << CellText(contents(), row, kName);
    return names;
  }
  QStringList messages() const {
    // prompt.asked keeps growing during a test, so the result also holds messages from earlier
    // steps unless the test clears it first.
    QStringList texts;
    for (const auto& question : prompt.asked)
      if (question.kind == QStringLiteral("message")) texts << question.text;
    return texts;
  }

  // Creates the parent folders, then sets the length without writing data, which lets tests use
  // files over 2 GiB cheaply. An existing file at the path is truncated first. A failure to open
  // is recorded, but the path is still returned.
  QString makeFile(const QString& relative, std::int64_t bytes) {
    const QString path = files.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(bytes));  // sparse: no data blocks
    return path;
  }
  QString makeFolder(const QString& relative) {
    const QString path = files.filePath(relative);
    QDir().mkpath(path);
    return path;
  }

  /// Drags `paths` onto the content grid and drops them there when the grid takes them;
  /// whether it took them.
  bool drop(const QStringList& paths) {
    // The drag and drop events keep only a pointer to this object, so it has to live until both
    // have been delivered.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint where(10, 10);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // An item view receives drags through its viewport, not through the outer widget. sendEvent()
    // delivers at once, so the callers can check the result straight after drop() returns.
    QCoreApplication::sendEvent(contents().viewport(), &enter);
    // A real drag brings no drop to a target that refused its entry, so the helper sends none
    // either.
    if (!enter.isAccepted()) return false;
    QDropEvent event(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(contents().viewport(), &event);
    return true;
  }

  /// The page's Add...: in the browser it opens, goes to `folder`, checks Select All, runs
  /// `beforeAdd`, clicks Add, runs `afterAdd` and closes the browser with Done.
  void addWholeFolder(const QString& folder, const std::function<void()>& beforeAdd = {},
                      const std::function<void(framework::windows::frmBrowse&)>& afterAdd = {}) {
    bool added = false;
    // Has to be queued before the button is clicked: the click returns only when the browser has
    // closed, so the browser's own event loop must run these steps. The captures by reference hold
    // because this function is still waiting in that click.
    QTimer::singleShot(0, [&] {
      auto* browser =
          qobject_cast<framework::windows::frmBrowse*>(QApplication::activeModalWidget());
      if (!browser) {
        // Some other dialog came up in place of the browser. It is closed so that the click can
        // return; `added` stays false and the expectation at the end reports it.
        if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
          other->reject();
        return;
      }
      if (browser->goTo(folder)) {
        browser->findChild<QCheckBox*>(QStringLiteral("SelectAll"))->click();
        // Runs between selecting and adding, which lets a test change the disk after the browser
        // has listed it, for example by removing a selected file.
        if (beforeAdd) beforeAdd();
        browser->findChild<QPushButton*>(QStringLiteral("CMD1"))->click();
        added = true;
        // Runs before Done is clicked, while the browser and its file list still exist and show
        // what the adding left selected.
        if (afterAdd) afterAdd(*browser);
      }
      // Clicked even when goTo() failed, since otherwise the modal browser would stay open and the
      // test would hang.
      browser->findChild<QPushButton*>(QStringLiteral("CMD0"))->click();
    });
    button("PBAddFiles").click();
    EXPECT_TRUE(added) << "the browser showed " << folder.toStdString() << " and took Add";
  }

  /// Whether the content grid's current row is `row` and stands in the grid's view.
  bool currentAndInView(int row) const {
    // A row that does not exist has no item and gives false. QRect::contains() asks for the whole
    // rectangle, so a cell that is partly scrolled out does not count as in view.
    const QTableWidgetItem* item = contents().item(row, kName);
    return item && contents().currentRow() == row &&
           contents().viewport()->rect().contains(contents().visualItemRect(item));
  }
  /// The sum of the byte totals that the content grid's rows of the current disc carry.
  std::int64_t shownTotal() const {
    // Sums the number stored under Qt::UserRole, not the shown text: a folder's size text is empty
    // though its row carries a total, and the text of a file leaves out the 4096 bytes added to
    // its size.
    std::int64_t sum = 0;
    for (int row = 0; row < contents().rowCount(); ++row)
      if (!contents().isRowHidden(row))
        sum += contents().item(row, kSize)->data(Qt::UserRole).toLongLong();
    return sum;
  }

  // Runs the add-files window on a list made by the test, without opening the browser. The list is
  // declared before the scope that hands it over, so it is destroyed after it.
  void addFromBrowser(const QStringList& paths) {
    MarkedItems items(paths);
    const framework::windows::BrowseSelectionScope handedOver(items);
    state.gAddFilesMode = 0;
    framework::windows::frmAddFiles addFiles(framework::windows::pressmateWindows(), prompt,
                                             window.get());
    addFiles.exec();
    // After a full run each item is deselected, whether it was added or refused. An abort differs:
    // it leaves the items not yet reached selected.
    for (int item = 1; item <= items.itemCount(); ++item) EXPECT_FALSE(items.isSelected(item));
  }

  /// Opens the editor of `grid`'s cell (row, kTitle = kName = 2) and ends it with `key`.
  QLineEdit* openEditor(QTableWidget& grid, int row) {
    // Qt deletes a closed cell editor later, from the event loop. Without this flush the
    // findChild() below could return the previous editor instead of the one just opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed editors
    grid.setCurrentCell(row, 2);
    // For a cell that cannot be edited no editor opens, and the function then returns null.
    grid.editItem(grid.item(row, 2));
    return grid.findChild<QLineEdit*>();
  }
  // Returns void because ASSERT_NE needs it. A failed assertion leaves only this helper; the
  // calling test goes on.
  void edit(QTableWidget& grid, int row, const QString& typed, Qt::Key end = Qt::Key_Return) {
    QLineEdit* editor = openEditor(grid, row);
    ASSERT_NE(editor, nullptr);
    editor->setText(typed);
    QTest::keyClick(editor, end);
    // Qt's item delegate commits the text on Return through a queued call, so the new text reaches
    // the cell only once events are processed.
    QCoreApplication::processEvents();
  }

  // Removed with its content when the fixture is destroyed, so no test sees another's files.
  QTemporaryDir files;
};

TEST_F(DataPageTest, TitleBoxDropsRefusedCharactersTypedOrPastedAndEnterMakesADisc) {
  QTest::keyClicks(&titleBox(), QStringLiteral("Disc: 1/2"));
  EXPECT_EQ(titleBox().text(), "Disc 12");
  titleBox().clear();
  // The dot, colon, star, question mark and tab are dropped, while the blanks at both ends stay in
  // the box; they are trimmed only when the disc is made.
  QApplication::clipboard()->setText(QStringLiteral("  My.Photos:*2026?\t "));
  titleBox().paste();
  EXPECT_EQ(titleBox().text(), "  MyPhotos2026 ");
  // The box holds 15 characters here: two blanks, the 12 of MyPhotos2026 and one blank. The x
  // makes 16, and y and z are refused.
  QTest::keyClicks(&titleBox(), QStringLiteral("xyz"));
  EXPECT_EQ(titleBox().text().size(), 16) << "a 17th character is refused";

  titleBox().setText(QStringLiteral("  Holiday  "));
  QTest::keyClick(&titleBox(), Qt::Key_Return);
  // An assertion rather than an expectation, as the lines below read cells of row 0.
  ASSERT_EQ(discList().rowCount(), 1);
  EXPECT_EQ(CellText(discList(), 0, kDiscNumber), "1");
  EXPECT_EQ(CellText(discList(), 0, kTitle), "Holiday");
  EXPECT_EQ(CellText(discList(), 0, kDataSize), "0 KB");
  EXPECT_EQ(CellText(discList(), 0, kDiscRequired), "CD 700MB");
  EXPECT_EQ(discList().currentRow(), 0);
  EXPECT_TRUE(titleBox().text().isEmpty());
  EXPECT_EQ(named<QLabel>("DESC", 22)->text(), "Disc #1 content:");
  EXPECT_TRUE(button("PBAddFiles").isEnabled());
  EXPECT_FALSE(button("PBRename").isEnabled());
  EXPECT_EQ(named<QLineEdit>("DiscQTY", 1)->text(), "1");

  titleBox().setText(QStringLiteral("   "));
  QTest::keyClick(&titleBox(), Qt::Key_Return);
  EXPECT_EQ(discList().rowCount(), 1) << "blanks make no disc";
  // A refused title stays in the box, whereas a successful one is cleared.
  EXPECT_EQ(titleBox().text(), "   ");
  newDisc(QStringLiteral("Holiday"));
  EXPECT_EQ(discList().rowCount(), 2) << "titles may repeat";
}

// Checks the class at each bound and one byte above it. A bound belongs to the smaller class:
// 713'162'752 bytes still need a CD and 713'162'753 a DVD. The pair around 737'280'000 shows that
// the class does not change there.
TEST_F(DataPageTest, TheListShowsTheDiscClassAtEachBound) {
  const struct {
    std::int64_t bytes;
    const char* required;
  } cases[] = {{713'162'752, "CD 700MB"},         {713'162'753, "DVD 4.7GB"},
               {737'280'000, "DVD 4.7GB"},        {737'280'001, "DVD 4.7GB"},
               {4'705'031'424, "DVD 4.7GB"},      {4'705'031'425, "DVD 8.5GB"},
               {8'498'951'424, "DVD 8.5GB"},      {8'498'951'425, "Not supported"}};
  for (const auto& c : cases) {
    // Goes straight to the model, so totals of several gigabytes need no files. lastDiscKey() is
    // the key of the disc just made, which ties the content to it.
    model().doNewDisc(QString::number(c.bytes));
    model().addContent({model().lastDiscKey(), true, QStringLiteral("data"),
                        QStringLiteral("/data"), c.bytes});
  }
  // The discs were added without the page taking part, so the grid is filled from the model before
  // its rows are read.
  window->doShowDataDiscs();
  for (int row = 0; row < discList().rowCount(); ++row)
    EXPECT_EQ(CellText(discList(), row, kDiscRequired), cases[row].required) << cases[row].bytes;
  // The eighth case is the one past the largest bound; the model's flag has to agree with the text
  // in the list.
  EXPECT_TRUE(model().disc(8).requirement.notSupported);
}

TEST_F(DataPageTest, RemovingADiscAsksOnlyWhenItHoldsSomething) {
  for (const char* title : {"one", "two", "three"}) newDisc(QString::fromLatin1(title));
  selectDisc(2);
  drop({makeFile(QStringLiteral("a.txt"), 10)});
  ASSERT_EQ(shownNames(), QStringList{"a.txt"});

  prompt.messageAnswers = {MessageAnswer::No};
  button("PBDelete").click();
  // The question names the disc by its position in the list, not by its key.
  EXPECT_EQ(messages().last(), "Are you sure you want to remove disc #2?");
  EXPECT_EQ(discList().rowCount(), 3);

  prompt.messageAnswers = {MessageAnswer::Yes};
  button("PBDelete").click();
  ASSERT_EQ(discList().rowCount(), 2);
  // The third disc moves up and is shown as number 2, but keeps its key 3. Content is tied to the
  // key, so closing the gap in the numbers leaves the content with its disc.
  EXPECT_EQ(CellText(discList(), 1, kDiscNumber), "2");
  EXPECT_EQ(CellText(discList(), 1, kTitle), "three");
  EXPECT_EQ(model().disc(2).discKey, 3);
  EXPECT_EQ(model().lastDiscKey(), 3);
  EXPECT_TRUE(model().contentRows().empty());
  EXPECT_EQ(contents().rowCount(), 0);

  const auto asked = prompt.asked.size();
  // Two empty discs are left. After the first removal the remaining disc is current, so the second
  // click removes it without a new selection.
  selectDisc(2);
  button("PBDelete").click();  // empty: no question
  button("PBDelete").click();
  EXPECT_EQ(prompt.asked.size(), asked);
  EXPECT_EQ(discList().rowCount(), 0);
  EXPECT_EQ(model().lastDiscKey(), 0);
  EXPECT_EQ(named<QLabel>("DESC", 22)->text(), "Disc content:");
  EXPECT_FALSE(button("PBAddFiles").isEnabled());
  EXPECT_FALSE(button("PBDelete").isEnabled());
}

TEST_F(DataPageTest, EachDiscShowsOnlyItsOwnContent) {
  newDisc(QStringLiteral("one"));
  drop({makeFile(QStringLiteral("a.txt"), 1), makeFile(QStringLiteral("b.txt"), 1)});
  newDisc(QStringLiteral("two"));
  // The grid still holds the two rows of the first disc, but hidden; the content buttons go by the
  // current disc and are disabled.
  EXPECT_TRUE(shownNames().isEmpty());
  EXPECT_FALSE(button("PBRename").isEnabled());
  EXPECT_FALSE(button("PBDeleteFile").isEnabled());
  EXPECT_FALSE(button("PBClearAllFiles").isEnabled());
  drop({makeFile(QStringLiteral("c.txt"), 1)});
  EXPECT_EQ(shownNames(), QStringList{"c.txt"});
  selectDisc(1);
  EXPECT_EQ(shownNames(), (QStringList{"a.txt", "b.txt"}));
  EXPECT_EQ(named<QLabel>("DESC", 22)->text(), "Disc #1 content:");
  EXPECT_TRUE(button("PBDeleteFile").isEnabled());

  // With the busy flag set, the attempt to select disc 2 ends with the first row current again, so
  // the list and the shown content stay in step.
  state.gCommandBusy = true;  // a change of disc while one is being shown is refused
  selectDisc(2);
  EXPECT_EQ(discList().currentRow(), 0);
  state.gCommandBusy = false;
}

TEST_F(DataPageTest, ALanguageChangeShowsWhatARunWouldBurnAndKeepsTheChoices) {
  newDisc(QStringLiteral("one"));
  drop({makeFile(QStringLiteral("a.txt"), 1), makeFile(QStringLiteral("b.txt"), 1)});
  newDisc(QStringLiteral("two"));
  drop({makeFile(QStringLiteral("c.txt"), 1)});
  selectDisc(1);
  // The chosen indexes are all above 0, so a list that was refilled and fell back to its first
  // entry would be noticed.
  const struct {
    const char* list;
    int chosen;
  } choices[] = {{"DiscNum", 2}, {"StopTask", 4}, {"WriteSpeedDVD", 3}, {"WriteSpeedCD", 1}};
  for (const auto& choice : choices) named<QComboBox>(choice.list, 1)->setCurrentIndex(choice.chosen);

  const int choosersBefore = windows.languageChoosers;
  // Picks a language other than the current one, so that the texts really have to change.
  windows.chosenLanguage = state.gLangIndex == 2 ? 1 : 2;
  window->doTask(203);
  // Proves that the command reached the language chooser. Without this the checks below would also
  // pass if nothing had happened.
  ASSERT_EQ(windows.languageChoosers, choosersBefore + 1);

  ASSERT_EQ(discList().rowCount(), 2);
  EXPECT_EQ(CellText(discList(), 0, kTitle), "one");
  EXPECT_EQ(CellText(discList(), 1, kTitle), "two");
  EXPECT_EQ(discList().currentRow(), 0);
  EXPECT_EQ(shownNames(), (QStringList{"a.txt", "b.txt"}));
  // The second disc's rows were hidden during the change; selecting it shows that they were kept
  // too.
  selectDisc(2);
  EXPECT_EQ(shownNames(), QStringList{"c.txt"});
  for (const auto& choice : choices)
    EXPECT_EQ(named<QComboBox>(choice.list, 1)->currentIndex(), choice.chosen) << choice.list;
}

TEST_F(DataPageTest, RenamingKeepsTheRulesOfANameOnTheDisc) {
  newDisc(QStringLiteral("one"));
  drop({makeFile(QStringLiteral("a.txt"), 1), makeFile(QStringLiteral("b.txt"), 1)});
  newDisc(QStringLiteral("two"));
  drop({makeFile(QStringLiteral("other/c.txt"), 1)});
  selectDisc(1);

  // The cases run in order on the same row, so a refused name leaves the one kept before it.
  // Stars, question marks and line breaks are dropped and outer blanks trimmed; what is then
  // empty, one dot or two dots is refused. b.txt is taken on this disc, but B.TXT differs by case
  // and c.txt belongs to the other disc, so both are accepted.
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"  a*b?.txt  ", "ab.txt"}, {"   ", "ab.txt"},       {"***", "ab.txt"},
      {"..", "ab.txt"},           {" . ", "ab.txt"},       {"b.txt", "ab.txt"},
      {"B.TXT", "B.TXT"},         {"c.txt", "c.txt"},      {"x:y.txt", "x:y.txt"},
      {"line\nbreak", "linebreak"},
  };
  for (const auto& c : cases) {
    edit(contents(), 0, QString::fromUtf8(c.typed));
    EXPECT_EQ(CellText(contents(), 0, kName), c.kept) << c.typed;
    EXPECT_EQ(model().contentRows()[0].name, c.kept) << c.typed;
  }
  // Only b.txt collides. B.TXT and c.txt bring no such message.
  EXPECT_EQ(messages().count("File name duplicated."), 1);
  // Renaming changes the name on the disc; the path the data is read from stays as it was.
  EXPECT_EQ(model().contentRows()[0].sourcePath, files.filePath("a.txt"));

  edit(contents(), 0, QStringLiteral("escaped.txt"), Qt::Key_Escape);
  EXPECT_EQ(CellText(contents(), 0, kName), "linebreak");
  EXPECT_FALSE(window->dataPage().editInProgress());

  QLineEdit* editor = openEditor(contents(), 0);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->maxLength(), 128);
  QTest::keyClick(editor, Qt::Key_Escape);
  // The escaped editor must really be gone, or the findChild() below would find it and the check
  // for no editor would fail.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  contents().setCurrentCell(0, kSize);
  contents().editItem(contents().item(0, kSize));
  EXPECT_EQ(contents().findChild<QLineEdit*>(), nullptr) << "only Name is editable";
}

TEST_F(DataPageTest, TitlesAreEditedInTheListWithoutDuplicateTest) {
  newDisc(QStringLiteral("one"));
  newDisc(QStringLiteral("two"));
  // The star and slash are dropped and the outer blanks trimmed, but the colon and the dot stay,
  // though the title box refuses both.
  edit(discList(), 1, QStringLiteral(" One: v1.0*/ "));
  EXPECT_EQ(CellText(discList(), 1, kTitle), "One: v1.0");
  EXPECT_EQ(model().disc(2).title, "One: v1.0");
  edit(discList(), 1, QStringLiteral("  "));
  EXPECT_EQ(model().disc(2).title, "One: v1.0");
  // The first disc already has this title. It is accepted without a message, unlike a repeated
  // file name within a disc.
  edit(discList(), 1, QStringLiteral("one"));
  EXPECT_EQ(model().disc(2).title, "one");
  EXPECT_TRUE(messages().isEmpty());
  QLineEdit* editor = openEditor(discList(), 0);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->maxLength(), 16);
  QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(DataPageTest, DeleteTakesTheEntryOffItsDiscButNotWhileAnEditorIsOpen) {
  newDisc(QStringLiteral("one"));
  drop({makeFile(QStringLiteral("a.txt"), 5000)});
  // An entry's total is the file's size plus 4096 bytes, here 9096.
  EXPECT_EQ(model().disc(1).byteTotal, 5000 + 4096);

  QLineEdit* editor = openEditor(contents(), 0);
  ASSERT_NE(editor, nullptr);
  // click() does not move the keyboard focus, so the editor is still open when the handler runs
  // and the delete is refused.
  button("PBDeleteFile").click();
  EXPECT_EQ(model().contentRows().size(), 1u);
  QTest::keyClick(editor, Qt::Key_Escape);

  button("PBDeleteFile").click();
  EXPECT_TRUE(model().contentRows().empty());
  EXPECT_EQ(contents().rowCount(), 0);
  // The 4096 bytes that came with the file go away with it, so the disc is back to exactly 0.
  EXPECT_EQ(model().disc(1).byteTotal, 0);
  EXPECT_EQ(CellText(discList(), 0, kDataSize), "0 KB");
  EXPECT_EQ(CellText(discList(), 0, kDiscRequired), "CD 700MB");
  EXPECT_FALSE(button("PBDeleteFile").isEnabled());
}

TEST_F(DataPageTest, TheContentButtonsOfferOnlyWhatTheyCanDo) {
  // Lists the enabled buttons in a fixed order, so one comparison checks both those that should be
  // enabled and those that should not.
  const auto enabled = [this] {
    QStringList names;
    for (const char* name : {"PBAddFiles", "PBRename", "PBDeleteFile", "PBClearAllFiles"})
      if (button(name).isEnabled()) names << QString::fromLatin1(name);
    return names;
  };
  EXPECT_EQ(enabled(), QStringList{}) << "no disc: nothing to add to";
  newDisc(QStringLiteral("one"));
  EXPECT_EQ(enabled(), QStringList{"PBAddFiles"}) << "an empty disc: nothing to edit";
  drop({makeFile(QStringLiteral("a.txt"), 10)});
  contents().setCurrentCell(0, kName);
  EXPECT_EQ(enabled(), (QStringList{"PBAddFiles", "PBRename", "PBDeleteFile", "PBClearAllFiles"}));
}

TEST_F(DataPageTest, ClearAllEmptiesTheCurrentDiscOnly) {
  for (const char* title : {"one", "two", "three"}) {
    newDisc(QString::fromLatin1(title));
    // Each title gets its own folder, so the same two names can exist three times. Names are
    // compared within one disc only, and none of these drops is refused as a duplicate.
    drop({makeFile(QStringLiteral("%1/a.txt").arg(QLatin1String(title)), 100),
          makeFile(QStringLiteral("%1/b.txt").arg(QLatin1String(title)), 100)});
  }
  selectDisc(2);
  prompt.messageAnswers = {MessageAnswer::No};
  button("PBClearAllFiles").click();
  EXPECT_EQ(messages().last(), "Are you sure you want to clear current disc content?");
  EXPECT_EQ(shownNames().size(), 2);

  prompt.messageAnswers = {MessageAnswer::Yes};
  button("PBClearAllFiles").click();
  EXPECT_TRUE(shownNames().isEmpty());
  EXPECT_EQ(model().disc(2).byteTotal, 0);
  // The neighbours keep their full totals of 2 * 4196 = 8392 bytes.
  EXPECT_EQ(model().disc(1).byteTotal, 2 * (100 + 4096));
  EXPECT_EQ(model().disc(3).byteTotal, 2 * (100 + 4096));
  // Four rows remain although the current disc shows none: they are the hidden rows of the first
  // and third discs.
  EXPECT_EQ(contents().rowCount(), 4);
  selectDisc(3);
  EXPECT_EQ(shownNames(), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(DataPageTest, ClearAllOfTheListEmptiesBothGrids) {
  newDisc(QStringLiteral("one"));
  drop({makeFile(QStringLiteral("a.txt"), 1)});
  prompt.messageAnswers = {MessageAnswer::Yes};
  button("PBClearAll").click();
  EXPECT_EQ(messages().last(), "Are you sure you want to clear all?");
  EXPECT_EQ(discList().rowCount(), 0);
  EXPECT_EQ(contents().rowCount(), 0);
  EXPECT_EQ(model().lastDiscKey(), 0);
  EXPECT_FALSE(button("PBAddFiles").isEnabled());
}

TEST_F(DataPageTest, BrowserItemsAreTestedMeasuredAndAdded) {
  newDisc(QStringLiteral("one"));
  const QString folder = makeFolder(QStringLiteral("photos"));
  makeFile(QStringLiteral("photos/x.jpg"), 1000);
  makeFile(QStringLiteral("photos/deep/y.jpg"), 2000);
  makeFolder(QStringLiteral("photos/empty"));
  // 124 letters and the four of .txt make 128 bytes, the longest name accepted; the next one is a
  // byte over.
  const QString name128 = QString(124, u'n') + QStringLiteral(".txt");
  const QString name129 = QString(125, u'n') + QStringLiteral(".txt");
  // Accepted and refused items alternate, to show that a refusal does not stop the rest. gone.txt
  // is never created, and again/photo.jpg repeats the first item's name. Photo.JPG stands beside
  // photo.jpg, so the temporary folder has to be on a case-sensitive file system.
  const QStringList items = {makeFile(QStringLiteral("photo.jpg"), 3000),
                             folder,
                             files.filePath(QStringLiteral("gone.txt")),
                             makeFile(QStringLiteral("again/photo.jpg"), 1),
                             makeFile(QStringLiteral("Photo.JPG"), 1),
                             makeFile(name128, 1),
                             makeFile(name129, 1),
                             makeFolder(QStringLiteral("nothing"))};
  // One answer for each refusal: the missing file, the repeated name and the name that is too
  // long. Ok leaves out that item and goes on to the next.
  prompt.messageAnswers = {MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::Ok};
  addFromBrowser(items);

  EXPECT_EQ(shownNames(),
            (QStringList{"photo.jpg", "photos", "Photo.JPG", name128, "nothing"}));
  EXPECT_EQ(messages(),
            (QStringList{"Open error.\n" + items[2],
                         "photo.jpg\nFile or folder name duplicated. It will be excluded from "
                         "disc content.",
                         name129 + "\nFile name length exceed 128 bytes.\nIt will be excluded "
                                   "from disc content."}));
  const auto& rows = model().contentRows();
  EXPECT_EQ(rows[0].byteTotal, 3000 + 4096);
  EXPECT_TRUE(rows[1].isFolder);
  // Each file counts its size plus 4096 and the folder adds 4096 once: 5096 + 6096 + 4096 = 15288.
  // The subfolders deep and empty add nothing of their own.
  EXPECT_EQ(rows[1].byteTotal, (1000 + 4096) + (2000 + 4096) + 4096);
  EXPECT_EQ(rows[4].byteTotal, 4096) << "a folder with no files";
  // The text shows the file's own 3000 bytes, not the row's total of 7096.
  EXPECT_EQ(CellText(contents(), 0, kSize), "3 KB");
  EXPECT_EQ(CellText(contents(), 1, kSize), "") << "no size text for a folder";
  std::int64_t sum = 0;
  for (const auto& row : rows) sum += row.byteTotal;
  EXPECT_EQ(model().disc(1).byteTotal, sum);
  EXPECT_EQ(CellText(discList(), 0, kDataSize), model().disc(1).dataSizeText);
  EXPECT_FALSE(state.gAddFilesForm);
  EXPECT_TRUE(button("PBRename").isEnabled());
}

TEST_F(DataPageTest, AddThroughTheBrowserTestsEachItemOfAMixedSelectionInTurn) {
  newDisc(QStringLiteral("one"));
  // Puts the name photo.jpg on the disc from another folder, so that the one selected in the
  // browser later is a duplicate.
  drop({makeFile(QStringLiteral("elsewhere/photo.jpg"), 1)});
  const QString pick = makeFolder(QStringLiteral("pick"));
  makeFile(QStringLiteral("pick/album/x.jpg"), 1000);
  makeFile(QStringLiteral("pick/album/deep/y.jpg"), 2000);
  const QString longName = QString(125, u'n') + QStringLiteral(".txt");  // 129 bytes
  makeFile(QStringLiteral("pick/crowded/") + longName, 1);
  const QString excluded = QStringLiteral("\nIt will be excluded from disc content.");
  // In the browser's order: folders first, then files, each by name. A byte total of -1: the
  // item is refused with the message.
  const struct {
    QString name;
    std::int64_t bytes;  // -1: a folder made above
    std::int64_t total;
    QString message;
  } cases[] = {
      {"album", -1, (1000 + 4096) + (2000 + 4096) + 4096, {}},
      {"crowded", -1, -1,
       pick + "/crowded\nFolder contains file name length exceed 128 bytes." + excluded},
      {"big.bin", kTwoGiB + 1, -1, pick + "/big.bin\nFile size exceed 2GB." + excluded},
      {"gone.txt", 1, -1, "Open error.\n" + pick + "/gone.txt"},
      {longName, 1, -1, longName + "\nFile name length exceed 128 bytes." + excluded},
      {"notes.txt", 3000, 3000 + 4096, {}},
      {"photo.jpg", 1, -1,
       "photo.jpg\nFile or folder name duplicated. It will be excluded from disc content."},
  };
  // The expected values start with the file already dropped; the loop below adds the accepted
  // cases to them and collects the messages of the refused ones.
  QStringList names = {"photo.jpg"};
  QStringList said;
  std::int64_t sum = 1 + 4096;
  for (const auto& c : cases) {
    if (c.bytes >= 0) makeFile(QStringLiteral("pick/") + c.name, c.bytes);
    if (c.total >= 0) {
      names << c.name;
      sum += c.total;
    } else {
      said << c.message;
    }
  }
  // Leaves only the messages of the browser run to be compared.
  prompt.asked.clear();
  prompt.messageAnswers.assign(said.size(), MessageAnswer::Ok);
  // gone.txt is removed after Select All and before Add, so the browser has listed and selected a
  // file that can no longer be opened.
  addWholeFolder(pick, [&] { QFile::remove(pick + QStringLiteral("/gone.txt")); });

  EXPECT_EQ(shownNames(), names);
  EXPECT_EQ(messages(), said);
  EXPECT_EQ(shownTotal(), sum);
  EXPECT_EQ(model().disc(1).byteTotal, sum);
  EXPECT_EQ(CellText(discList(), 0, kDataSize), framework::FormatSize(3, true, sum));
  // The sum is 4097 + 15288 + 7096 = 26481 bytes. The refused file of over 2 GiB is not in it, or
  // the class would be a DVD.
  EXPECT_EQ(CellText(discList(), 0, kDiscRequired), "CD 700MB");
  EXPECT_TRUE(currentAndInView(static_cast<int>(names.size()) - 1)) << "the last row added";
  EXPECT_TRUE(button("PBDeleteFile").isEnabled());
}

TEST_F(DataPageTest, AbortPartWayThroughALargeSelectionKeepsTheRowsAddedSoFar) {
  newDisc(QStringLiteral("one"));
  const QString many = makeFolder(QStringLiteral("many"));
  constexpr int kFiles = 3000;  // several times the items between two looks at Abort
  for (int i = 0; i < kFiles; ++i) {
    // Opening for writing creates an empty file. The number is padded to five digits, so order by
    // name is also order by number.
    QFile file(QStringLiteral("%1/f%2").arg(many).arg(i, 5, 10, QLatin1Char('0')));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QTimer abortOnceRowsExist;
  // With an interval of 0 the timer fires whenever events are processed, which includes the
  // moments when the adding looks for an Abort.
  abortOnceRowsExist.setInterval(0);
  int aborted = 0;
  QObject::connect(&abortOnceRowsExist, &QTimer::timeout, [&] {
    auto* addFiles = qobject_cast<framework::windows::frmAddFiles*>(state.gAddFilesForm.data());
    // Waits until the add-files window exists and at least one row is in the model, so the abort
    // falls in the middle of the adding. `aborted` keeps it to one click.
    if (aborted || !addFiles || model().contentRows().empty()) return;
    ++aborted;
    addFiles->findChild<QPushButton*>(QStringLiteral("CMD0"))->click();
  });
  abortOnceRowsExist.start();
  int added = 0;
  QStringList taken;
  QStringList offered;
  addWholeFolder(many, {}, [&](framework::windows::frmBrowse& browser) {
    added = static_cast<int>(model().contentRows().size());
    const framework::windows::FileList& list = browser.fileList();
    for (int item = 1; item <= list.itemCount(); ++item) {
      const QString name = QFileInfo(list.itemPath(item)).fileName();
      // An item already handled is neither available nor selected; one not reached is still both.
      // An item in a mixed state would be in neither list and would break the sum checked below.
      if (!list.isAvailable(item) && !list.isSelected(item)) taken << name;
      if (list.isAvailable(item) && list.isSelected(item)) offered << name;
    }
    EXPECT_EQ(browser.selectedCount(), offered.size());
  });
  abortOnceRowsExist.stop();

  ASSERT_EQ(aborted, 1);
  ASSERT_GT(added, 0);
  ASSERT_LT(added + 1, kFiles) << "stopped part-way";
  // The item being worked on when Abort was clicked has already lost its marks but gets no row, so
  // one more is taken than added.
  ASSERT_EQ(taken.size(), added + 1) << "the item in hand is taken but not added";
  EXPECT_EQ(offered.size(), kFiles - taken.size()) << "the rest stay selected and available";
  // The rows are the first `added` names taken, in list order; the last name taken is the item in
  // hand.
  EXPECT_EQ(shownNames(), taken.mid(0, added));
  // The files are empty, so each row carries just the 4096 bytes.
  EXPECT_EQ(shownTotal(), std::int64_t{4096} * added);
  EXPECT_EQ(model().disc(1).byteTotal, shownTotal());
  EXPECT_EQ(CellText(discList(), 0, kDataSize), framework::FormatSize(3, true, shownTotal()));
  EXPECT_TRUE(currentAndInView(added - 1)) << "the last row added";
}

TEST_F(DataPageTest, AddOpensTheBrowserWhoseItemsGoToTheCurrentDisc) {
  newDisc(QStringLiteral("one"));
  QString opened;
  QTimer::singleShot(0, [&] {
    if (QWidget* browser = QApplication::activeModalWidget()) {
      opened = browser->objectName();
      // Closes the browser; without this the click below would not return.
      static_cast<QDialog*>(browser)->reject();
    }
  });
  button("PBAddFiles").click();
  EXPECT_EQ(opened, "frmBrowse");
  // Going through the interface shows both that the registered main form implements AddFilesHost
  // and that it is this very window.
  EXPECT_EQ(dynamic_cast<framework::windows::AddFilesHost*>(state.gMainForm.data()), window.get())
      << "the add-files window reaches this window's doGetFiles";
}

TEST_F(DataPageTest, DroppedFilesMeetTheTwoGigabyteLimitAndTheDuplicateTest) {
  newDisc(QStringLiteral("one"));
  const QString atLimit = makeFile(QStringLiteral("at-limit.bin"), kTwoGiB);
  const QString overLimit = makeFile(QStringLiteral("over-limit.bin"), kTwoGiB + 1);
  const QString twin = makeFile(QStringLiteral("twin/at-limit.bin"), 1);
  prompt.messageAnswers = {MessageAnswer::Ok, MessageAnswer::Ok};
  // The missing path is passed over without a message, unlike a missing item from the browser,
  // which brings an open error. The twin has another path but the same name, so it is refused as a
  // duplicate.
  drop({atLimit, files.filePath(QStringLiteral("missing")), overLimit, twin,
        makeFile(QStringLiteral("after.txt"), 1)});

  EXPECT_EQ(shownNames(), (QStringList{"at-limit.bin", "after.txt"}));
  EXPECT_EQ(messages(),
            (QStringList{overLimit + "\nFile size exceed 2GB.\nIt will be excluded from disc "
                                     "content.",
                         "at-limit.bin\nFile or folder name duplicated!"}));
  EXPECT_EQ(prompt.asked[1].title, "Error");
  // 2'147'483'648 + 4096 for the file at the limit and 1 + 4096 for the last one, 2'147'491'841 in
  // all. The refused files add nothing.
  EXPECT_EQ(model().disc(1).byteTotal, kTwoGiB + 4096 + 1 + 4096);
  EXPECT_EQ(CellText(discList(), 0, kDiscRequired), "DVD 4.7GB");
  // The dropped paths are cleared once the adding is over, so a later run does not find them
  // again.
  EXPECT_TRUE(state.gDropData.isEmpty());
}

TEST_F(DataPageTest, CancelInARefusalBoxEndsTheAddingAndADropWithoutDiscDoesNothing) {
  // The grid already refuses the drag as it enters, so drop() returns false and sends no drop
  // event.
  EXPECT_FALSE(drop({makeFile(QStringLiteral("a.txt"), 1)})) << "no disc to drop on";
  EXPECT_TRUE(model().contentRows().empty());

  newDisc(QStringLiteral("one"));
  // Cancel ends the whole adding, while Ok would only leave out big.bin. b.txt breaks no rule, yet
  // it is not added because it is never reached.
  prompt.messageAnswers = {MessageAnswer::Cancel};
  drop({makeFile(QStringLiteral("big.bin"), kTwoGiB + 1), makeFile(QStringLiteral("b.txt"), 1)});
  EXPECT_TRUE(shownNames().isEmpty());
  EXPECT_EQ(messages().size(), 1);
}

TEST_F(DataPageTest, AFolderIsRefusedForItsFirstBrokenRuleAndItsSpecialEntriesAreSkipped) {
  newDisc(QStringLiteral("one"));
  const QString folder = makeFolder(QStringLiteral("mixed"));
  // The folder breaks two rules, a file over 2 GiB and a name of 129 bytes, but brings a single
  // message, and one answer is enough.
  makeFile(QStringLiteral("mixed/big.bin"), kTwoGiB + 1);
  makeFile(QStringLiteral("mixed/") + QString(129, u'l'), 1);
  prompt.messageAnswers = {MessageAnswer::Ok};
  drop({folder});
  EXPECT_TRUE(shownNames().isEmpty());
  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages()[0], folder + "\nFolder contains file size exceed 2GB.\nIt will be "
                                    "excluded from disc content.");

  const QString odd = makeFolder(QStringLiteral("odd"));
  makeFile(QStringLiteral("odd/real.txt"), 100);
  const QString outside = makeFolder(QStringLiteral("outside"));
  makeFile(QStringLiteral("outside/huge.bin"), kTwoGiB + 1);
  // A pipe has no data to burn, and opening one to read blocks until something writes to it, so
  // the walk has to pass it over.
  ASSERT_EQ(::mkfifo(QFile::encodeName(odd + "/pipe").constData(), 0600), 0);
  // Points back to the parent folder; a walk that followed it would come round to this folder
  // again and again.
  ASSERT_EQ(::symlink("..", QFile::encodeName(odd + "/loop").constData()), 0);
  // The folder behind this link holds a file over 2 GiB. Following the link would get the whole
  // folder refused, so its being accepted shows that the link was not followed.
  ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                      QFile::encodeName(odd + "/outside").constData()),
            0);
  // A link to a file is treated differently from one to a folder: it counts as a file with the
  // size of its target.
  ASSERT_EQ(::symlink(QFile::encodeName(odd + "/real.txt").constData(),
                      QFile::encodeName(odd + "/link.txt").constData()),
            0);
  drop({odd});
  EXPECT_EQ(shownNames(), QStringList{"odd"});
  // 2 * 4196 + 4096 = 12488 bytes. The entry is the model's first because the folder dropped
  // before it was refused.
  EXPECT_EQ(model().contentRows()[0].byteTotal, 2 * (100 + 4096) + 4096)
      << "the file and the link to it; no pipe, no folder behind a link";
}

TEST_F(DataPageTest, AbortDuringALargeFolderListingLeavesTheFolderOut) {
  newDisc(QStringLiteral("one"));
  const QString large = makeFolder(QStringLiteral("large"));
  // Enough entries for the listing to process events while it runs; otherwise the timer would get
  // no chance to click Abort.
  for (int i = 0; i < 3000; ++i) {
    QFile file(QStringLiteral("%1/f%2").arg(large).arg(i));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QTimer abortWhileListing;
  abortWhileListing.setInterval(0);
  int aborted = 0;
  QObject::connect(&abortWhileListing, &QTimer::timeout, [&] {
    auto* addFiles = qobject_cast<framework::windows::frmAddFiles*>(state.gAddFilesForm.data());
    // The window's message starts with a path inside the folder while its entries are being
    // listed, so the click falls within the listing and not before or after it.
    if (aborted || !addFiles || !addFiles->message(1).startsWith(large + "/")) return;
    ++aborted;
    addFiles->findChild<QPushButton*>(QStringLiteral("CMD0"))->click();
  });
  abortWhileListing.start();
  // after.txt is valid but comes after the folder. The abort ends the whole adding, so it is left
  // out as well, and no message is shown.
  drop({large, makeFile(QStringLiteral("after.txt"), 1)});
  abortWhileListing.stop();
  EXPECT_EQ(aborted, 1);
  EXPECT_TRUE(shownNames().isEmpty());
  EXPECT_EQ(model().disc(1).byteTotal, 0);
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DataPageTest, ScreenshotOfTwoDiscsWithTheirContents) {
  newDisc(QStringLiteral("Holiday 2026"));
  makeFile(QStringLiteral("Pictures/beach.jpg"), 2'500'000);
  makeFile(QStringLiteral("Pictures/hills.jpg"), 1'800'000);
  // The folder already exists through its two files; makeFolder() then just returns its path.
  drop({makeFile(QStringLiteral("notes.txt"), 12'000), makeFolder(QStringLiteral("Pictures")),
        makeFile(QStringLiteral("movie.mp4"), 650'000'000)});
  newDisc(QStringLiteral("Backup"));
  drop({makeFile(QStringLiteral("accounts.ods"), 40'000)});
  // The second disc is current after its drop, so the first is selected again to have its three
  // entries in the picture.
  selectDisc(1);
  QCoreApplication::processEvents();
  // The sizes come to 654'312'000 bytes, with 4096 more for each of the four files and the folder:
  // 654'332'480, below the CD bound of 713'162'752.
  EXPECT_EQ(CellText(discList(), 0, kDiscRequired), "CD 700MB");
  EXPECT_TRUE(window->grab().save(QDir(OutputFolder()).filePath("data_page.png")));
}

}  // namespace
}  // namespace mainwindow::testing
