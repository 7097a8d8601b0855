// The project window opened from the main window: its modes, the name rules, the save and the
// close question, the contents editing, the analysis kept across runs, and one backup burned
// through the window on the simulator.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <map>

#include "backup/mainwindow/frm_project.h"
#include "backup/mainwindow/project_contents.h"
#include "backup/mainwindow/project_list.h"
#include "disclib/tests/iso_reader.h"
#include "framework/shell/grid.h"
#include "framework/shell/output_record.h"
#include "framework/settings.h"
#include "framework/windows/browse_selection.h"
#include "framework/windows/file_list.h"
#include "framework/windows/frm_add_files.h"
#include "framework/windows/frm_browse.h"
#include "framework/windows/pictures.h"
#include "window_fixture.h"

namespace backup::testing {
namespace {

using framework::MessageAnswer;
using mainwindow::CellText;

// Drives the project window the way a user does, from the main window's commands to a burned disc
// image. A test prepares the list and source files, opens a project by command number and
// activates it; the first activation finishes the opening and, for the backup command, starts the
// run. Questions are answered from queues filled beforehand, and the ready question from a field
// of the fixture. Results are read back from the window's tables, the main window's list, the
// project file and the images the simulated loader leaves. A project window with unsaved changes
// is deleted, not closed, to avoid the close question.
const QString kTitle = QStringLiteral("Mirabant Stowmate");

// Adds to the window fixture a folder for source files, helpers that store and open projects, and
// an answer to the ready question that a test can set.
class ProjectWindowTest : public WindowTest {
 protected:
  ProjectWindowTest() {
    // The answer is looked up when the question comes, so a test may set the range at any moment
    // before the run. Left empty, it cancels the burn after the analysis, while the facts are
    // still recorded.
    services.askRange = [this](const ReadyToBurnFacts& facts) {
      asked.push_back(facts);
      return range;
    };
  }

  /// The main window over a list of `projects`, each with a project file of one item.
  void openMain(const QStringList& projects) {
    QList<QStringList> rows;
    for (const QString& name : projects) rows << ProjectRow(name);
    // The list must be on disk before open(), which loads it. The project files come after,
    // because the projects folder is known from the state once the program has started.
    WriteProjectList(rows);
    open();
    for (const QString& name : projects)
      storeProject(name, {{QStringLiteral("a.txt"), QStringLiteral("1 KB"), QStringLiteral("txt"),
                           {}, SubfolderBox::None, source(QStringLiteral("a.txt"))}});
  }

  /// Writes the project file of the project `name` with `items`.
  void storeProject(const QString& name, const std::vector<ProjectItem>& items) {
    BackupProject project;
    project.items = items;
    // An ASSERT here leaves this helper and not the calling test, which goes on with the failure
    // recorded.
    ASSERT_TRUE(
        WriteProjectFile(ProjectFilePath(state.gProjectsFolder, name), project, QStringList(7)));
  }

  /// One loader with one disc in its tank, discs of 6 MB, and a ready question that burns
  /// backup disc 1.
  void attachOneDiscLoader() {
    // 6 MB, or 6,291,456 bytes: small enough to burn quickly and still above the 5 MB threshold
    // below which files are not cut.
    constexpr std::int64_t kDisc = 6 * 1048576;
    services.capacities = {kDisc, kDisc};
    range = DiscRange{1, 1};
    attachLoaders(1, 1);
  }

  /// The project window as the main window's command `command` opens it.
  frmProject& openProject(int command, int selected = 0) {
    // Commands that work on an existing project take the selected row, so it is chosen first; for
    // a new project the selection has no effect on what opens.
    window->projects().select(selected);
    window->doTask(command);
    auto* project = qobject_cast<frmProject*>(window->childWindow(ChildWindow::Project));
    EXPECT_NE(project, nullptr);
    return *project;
  }

  // Opening a project does not do everything. What waits for the first activation, such as the
  // backup started by command 301, runs here.
  void activateProject(frmProject& project) {
    ASSERT_TRUE(framework::testing::ActivateAndWait(project, 300));
  }

  /// A source file under the test's own folder.
  QString source(const QString& relative, const QByteArray& bytes = "a\n") {
    const QString path = QDir(sources.path()).filePath(relative);
    // Missing folders on the way are made, so a test can name "set/Deep/a.txt" at once.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes reach the disk at the latest when the file object goes out of scope at the return,
    // so the caller gets the path of a finished file.
    file.write(bytes);
    return path;
  }

  QStringList names(const frmProject& project) const {
    QStringList list;
    for (const ProjectItem& item : project.contents().items()) list << item.nameOnDisc;
    return list;
  }

  // In the order they were asked, which lets a test compare the whole sequence. It goes back to
  // the last time the test cleared the record.
  QStringList askedTexts() const {
    QStringList texts;
    for (const auto& question : prompt.asked) texts << question.text;
    return texts;
  }

  // Deleted with the fixture, so source files do not pass from one test to the next.
  QTemporaryDir sources;
  std::vector<ReadyToBurnFacts> asked;
  std::optional<DiscRange> range;  // the ready question's answer; none: cancelled
};

TEST_F(ProjectWindowTest, EachModeOpensItsProjectOnItsStepAndClosingShowsTheMainWindow) {
  struct Case {
    int command;
    int step;
    bool saved;
    QString caption;
    QString name;
    int items;
    int row;
  };
  // The row is -1 for New and Save As, as neither stands for a row of the list until it is saved.
  // Save As still brings the name and the contents along, and that alone does not count as a
  // change.
  const Case cases[] = {
      {101, frmProject::kEditStep, false, "New Project - " + kTitle, "", 0, -1},
      {202, frmProject::kEditStep, true, "Mail - " + kTitle, "Mail", 1, 0},
      {102, frmProject::kEditStep, false, "Save As - " + kTitle, "Mail", 1, -1},
      {301, frmProject::kBurnStep, true, "Mail - " + kTitle, "Mail", 1, 0},
  };
  openMain({QStringLiteral("Mail")});
  for (const Case& c : cases) {
    frmProject& project = openProject(c.command);
    EXPECT_FALSE(window->isVisible()) << c.command;
    EXPECT_EQ(state.gAddFilesMode, 0);
    activateProject(project);
    EXPECT_EQ(project.currentStep(), c.step) << c.command;
    EXPECT_EQ(project.saved(), c.saved) << c.command;
    EXPECT_EQ(project.windowTitle(), c.caption) << c.command;
    EXPECT_EQ(project.controls().FileName->text(), c.name) << c.command;
    EXPECT_EQ(project.contents().itemCount(), c.items) << c.command;
    EXPECT_EQ(project.projectRow(), c.row) << c.command;
    EXPECT_FALSE(project.changed()) << "reading the file does not count";
    EXPECT_TRUE(project.close()) << "no question: nothing was changed";
    // Lets what the close left in the event queue run before the main window is looked at and the
    // next case opens a project.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible()) << c.command;
  }
  // Of the four commands only 301 may ask. The range is empty in this test, so the question was
  // cancelled and nothing was burned.
  ASSERT_EQ(asked.size(), 1u) << "the backup mode started the backup by itself";
  EXPECT_EQ(asked[0].projectName, QStringLiteral("Mail"));
  EXPECT_FALSE(askedTexts().contains(
      QStringLiteral("Do you want to save the change of current backup project?")));
}

TEST_F(ProjectWindowTest, SavingRefusesBlankAndDuplicateNamesAndAddsANewProjectToTheList) {
  struct Case {
    const char* what;
    int command;
    QString name;
    bool withContents;
    bool saved;
    QStringList messages;
  };
  const QString blank = QStringLiteral("Backup project name is blank.");
  const QString duplicate = QStringLiteral("Backup project name duplicated.");
  // Names are compared without letter case, so PHOTOS clashes with Photos. A window opened by Save
  // As has no row, and so Mail counts as another project's name there, while the edit command may
  // keep its own. Empty contents raise a message but do not stop the save.
  const Case cases[] = {
      {"blanks only", 101, "   ", true, false, {blank}},
      {"another project's name in other letters", 101, "PHOTOS", true, false, {duplicate}},
      {"save as under the same name", 102, "Mail", true, false, {duplicate}},
      {"an edited project under its own name", 202, "Mail", true, true,
       {"The change of current backup project has been saved."}},
      {"a new project without contents", 101, "Music", false, true,
       {"Backup project contents is empty.", "New backup project has been saved."}},
  };
  openMain({QStringLiteral("Mail"), QStringLiteral("Photos")});
  for (const Case& c : cases) {
    frmProject& project = openProject(c.command);
    project.controls().FileName->setText(c.name);
    // Edit and Save As bring an item from the stored file, so a file is added only where the list
    // is still empty.
    if (c.withContents && project.contents().itemCount() == 0)
      project.contents().addDropped({source(QStringLiteral("b.txt"))});
    prompt.asked.clear();
    EXPECT_EQ(project.doSaveBackupProject(), c.saved) << c.what;
    EXPECT_EQ(askedTexts(), c.messages) << c.what;
    if (!c.saved) {
      EXPECT_EQ(project.currentStep(), frmProject::kEditStep) << c.what;
    }
    // Deleted and not closed: a refused save leaves changes behind, and closing would ask about
    // them.
    delete &project;
  }
  ProjectList& list = window->projects();
  // Of the five attempts one adds a row. The refused ones add none, and the edited project keeps
  // the row it had.
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.name(2), QStringLiteral("Music"));
  EXPECT_EQ(list.cell(2, kLastBackupTime), QStringLiteral("<No Backup>"));
  EXPECT_EQ(list.cell(2, kProjectNumber), QStringLiteral("3"));
  EXPECT_TRUE(QFile::exists(ProjectFilePath(state.gProjectsFolder, QStringLiteral("Music"))));
}

TEST_F(ProjectWindowTest, OnlySavableChangesRaiseTheCloseQuestion) {
  openMain({QStringLiteral("Mail")});
  struct Case {
    const char* what;
    std::function<void(frmProject&)> change;
    std::optional<MessageAnswer> answer;  // none: no question
    bool closes;
  };
  // The disc type and the split threshold can change without a question at closing. The name, the
  // finalize box and the contents do raise it: Cancel keeps the window open, No closes it without
  // saving, and Yes saves first.
  const Case cases[] = {
      {"disc type only", [](frmProject& p) { p.controls().DiscTypes->setCurrentIndex(0); },
       std::nullopt, true},
      {"split threshold only", [](frmProject& p) { p.controls().FileSize->setCurrentIndex(3); },
       std::nullopt, true},
      {"name, Cancel", [](frmProject& p) { p.controls().FileName->setText("Mail2"); },
       MessageAnswer::Cancel, false},
      {"finalize, No", [](frmProject& p) { p.controls().Finalize->click(); }, MessageAnswer::No,
       true},
      {"moved item, Yes", [](frmProject& p) { p.controls().PBDeleteFile->click(); },
       MessageAnswer::Yes, true},
  };
  for (const Case& c : cases) {
    frmProject& project = openProject(202);
    activateProject(project);
    c.change(project);
    prompt.asked.clear();
    if (c.answer) prompt.messageAnswers.push_back(*c.answer);
    EXPECT_EQ(project.close(), c.closes) << c.what;
    // Checks both directions: a question must come where an answer was queued, and none where none
    // was.
    EXPECT_EQ(prompt.asked.empty(), !c.answer) << c.what;
    // A refused close leaves the window open, and it has to go before the next case can open the
    // project afresh.
    if (!c.closes) delete &project;
    QCoreApplication::processEvents();
  }
  // Read once after all the cases. The save in the last one wrote the settings as they had been
  // loaded, so a finalize value wrongly stored by the No case would still be visible here.
  const LoadedProject saved = ReadProjectFile(
      ProjectFilePath(state.gProjectsFolder, QStringLiteral("Mail")), ProjectSettings{});
  EXPECT_TRUE(saved.project.items.empty()) << "Yes saved the deletion";
  EXPECT_EQ(saved.project.settings.finalize, 0) << "No left the file as it was";
}

TEST_F(ProjectWindowTest, StoredSettingsShowAsStoredAndSaveBackTheSame) {
  struct Case {
    const char* what;
    const char* field;  // disc, DVD, CD, finalize, erase, stop, file size, free space
    Qt::CheckState finalize;
    Qt::CheckState autoErase;
    const char* fileSize;
    const char* discSize;
  };
  // The text is eight numbers of four digits in the order given at the field. In the first case
  // the fourth and fifth are 0001, which ticks both boxes, and the last two are 0010, which shows
  // as 10 MB twice. A box value of 2 is the grey state.
  const Case cases[] = {
      {"ticked boxes", "00010000000000010001000000100010", Qt::Checked, Qt::Checked, "10 MB",
       "10 MB"},
      {"grey and clear boxes", "00010000000000020000000000200001", Qt::PartiallyChecked,
       Qt::Unchecked, "20 MB", "1 MB"},
      {"thresholds the lists lack", "00010000000000000000000000150007", Qt::Unchecked,
       Qt::Unchecked, "15 MB", "7 MB"},
  };
  openMain({QStringLiteral("Mail")});
  const QString path = ProjectFilePath(state.gProjectsFolder, QStringLiteral("Mail"));
  for (const Case& c : cases) {
    framework::ListRows rows = framework::ReadListFile(path);
    // Stops the test before the first cell is written to when the file could not be read.
    ASSERT_FALSE(rows.isEmpty());
    rows[0][0] = QString::fromLatin1(c.field);
    ASSERT_TRUE(framework::WriteListFile(path, rows));
    frmProject& project = openProject(202);
    const ProjectControls& w = project.controls();
    EXPECT_EQ(w.Finalize->checkState(), c.finalize) << c.what;
    EXPECT_EQ(w.AutoErase->checkState(), c.autoErase) << c.what;
    EXPECT_EQ(w.FileSize->currentText(), QLatin1String(c.fileSize)) << c.what;
    EXPECT_EQ(w.DiscSize->currentText(), QLatin1String(c.discSize)) << c.what;
    prompt.messageAnswers.push_back(MessageAnswer::Ok);
    ASSERT_TRUE(project.doSaveBackupProject()) << c.what;
    // Saving without having touched anything must give back the same 32 digits, the grey box and
    // the unlisted sizes included.
    EXPECT_EQ(framework::ReadListFile(path).value(0).value(0), QLatin1String(c.field)) << c.what;
    EXPECT_TRUE(project.close());
    QCoreApplication::processEvents();
  }
}

TEST_F(ProjectWindowTest, LoadingRefreshesPresentSourcesAndMarksMissingOnes) {
  openMain({QStringLiteral("Mail")});
  const QString present = source(QStringLiteral("notes.txt"), QByteArray(3 * 1024, 'x'));
  const QString folder = QFileInfo(source(QStringLiteral("docs/a.txt"))).path();
  const QString missing = QDir(sources.path()).filePath(QStringLiteral("gone.txt"));
  // Makes an item whose size, type and time are plainly outdated, so that any of them still there
  // after loading was not refreshed.
  const auto stale = [](const QString& name, const QString& path, SubfolderBox box) {
    return ProjectItem{name, QStringLiteral("99.0 GB"), QStringLiteral("stale type"),
                       QStringLiteral("2001-01-01 00:00"), box, path};
  };
  BackupProject stored;
  stored.items = {stale(QStringLiteral("notes.txt"), present, SubfolderBox::None),
                  stale(QStringLiteral("docs"), folder, SubfolderBox::Unchecked),
                  stale(QStringLiteral("gone.txt"), missing, SubfolderBox::None)};
  // Replaces the one-item file that openMain() stored, and has to be written before the project is
  // opened.
  ASSERT_TRUE(WriteProjectFile(ProjectFilePath(state.gProjectsFolder, QStringLiteral("Mail")),
                               stored, QStringList(7)));
  frmProject& project = openProject(202);
  const std::vector<ProjectItem> items = project.contents().items();
  ASSERT_EQ(items.size(), 3u);
  // Built with the format of the list's own text, to the minute, so the two can be compared as
  // strings.
  const QString now = QLocale().toString(QFileInfo(present).lastModified(),
                                         QStringLiteral("yyyy-MM-dd hh:mm"));
  // 3 * 1024 bytes were written, which is shown as 3 KB in place of the stored 99.0 GB.
  EXPECT_EQ(items[0].sizeText, QStringLiteral("3 KB"));
  EXPECT_NE(items[0].typeName, QStringLiteral("stale type"));
  EXPECT_FALSE(items[0].typeName.isEmpty());
  EXPECT_EQ(items[0].modifiedText, now);
  EXPECT_EQ(items[1].sizeText, QStringLiteral("99.0 GB")) << "a folder has no size of its own";
  EXPECT_NE(items[1].typeName, QStringLiteral("stale type"));
  EXPECT_EQ(items[1].subfolders, SubfolderBox::Unchecked);
  // The whole item is compared, so a refresh that blanked a single field of a missing source would
  // fail here.
  EXPECT_EQ(items[2], stored.items[2]) << "a missing source keeps what was stored";

  const QTableWidget& grid = project.contents().grid();
  // Gives an empty image when the row has no icon cell, so a missing icon fails a check below
  // instead of ending the test run.
  const auto picture = [&grid](int row) {
    const QTableWidgetItem* icon = grid.item(row, kContentsIcon);
    return icon ? icon->data(Qt::DecorationRole).value<QPixmap>().toImage() : QImage();
  };
  const QImage questionMark =
      framework::windows::ResourcePicture(QStringLiteral("Bin/QMark.png")).toImage();
  // If the picture could not be loaded, two empty images would compare equal and the next check
  // would prove nothing.
  ASSERT_FALSE(questionMark.isNull());
  EXPECT_EQ(picture(2), questionMark);
  EXPECT_FALSE(picture(0).isNull());
  EXPECT_NE(picture(0), questionMark);
  delete &project;
}

TEST_F(ProjectWindowTest, TheNameRefusesItsCharactersAndABlankIncludeMaskTakesEverything) {
  openMain({});
  frmProject& project = openProject(101);
  QLineEdit& name = *project.controls().FileName;
  QTest::keyClicks(&name, QStringLiteral("Ba/ck:up"));
  // The text arrives in one piece here and key by key above. In both cases the refused characters
  // are dropped and the rest stays, so this adds "2026" to "Backup".
  name.insert(QStringLiteral("<2*0?2\"6|.>\\"));
  EXPECT_EQ(name.text(), QStringLiteral("Backup2026"));
  EXPECT_TRUE(project.changed());
  project.controls().IncludeMask->setEditText(QStringLiteral("  "));
  EXPECT_EQ(project.controls().IncludeMask->currentText(), QStringLiteral("*"));
  // The exclude mask is left blank as it is: turned into a star like the include mask, it would
  // leave out everything.
  project.controls().ExcludeMask->setEditText(QStringLiteral(" "));
  EXPECT_EQ(project.controls().ExcludeMask->currentText(), QStringLiteral(" "));
  delete &project;
}

TEST_F(ProjectWindowTest, NewItemsArePassedOverWhenMissingReservedOrDuplicated) {
  openMain({});
  frmProject& project = openProject(101);
  activateProject(project);
  const QString first = source(QStringLiteral("one/a.txt"));
  const QString folder = QDir(sources.path()).filePath(QStringLiteral("one/Folder"));
  QDir().mkpath(folder);
  // The first answer lets the add go on after the duplicate, the second ends it at the reserved
  // name.
  prompt.messageAnswers = {MessageAnswer::Ok, MessageAnswer::Cancel};
  // Taken in order: a.txt and Folder are added, gone.txt is skipped, the second a.txt raises the
  // first question and the reserved name, matched without letter case, the second. Cancel there
  // means that b.txt is not reached.
  project.contents().addDropped({first, folder, sources.path() + QStringLiteral("/gone.txt"),
                                 source(QStringLiteral("two/a.txt")),
                                 source(QStringLiteral("MIRABANT_backup.LOG")),
                                 source(QStringLiteral("b.txt"))});
  EXPECT_EQ(names(project), (QStringList{"a.txt", "Folder"}));
  EXPECT_EQ(askedTexts(),
            (QStringList{"a.txt\nFile/Folder name duplicated. It will be excluded from backup "
                         "contents.",
                         "MIRABANT_backup.LOG\n\nFile/Folder name conflict with system reserved "
                         "file name."}))
      << "the missing drop is passed over silently; Cancel ends the add";
  EXPECT_TRUE(state.gDone.load());
  const std::vector<ProjectItem> items = project.contents().items();
  // A folder starts with its subfolders included, and a file has no such box.
  EXPECT_EQ(items[1].subfolders, SubfolderBox::Checked);
  EXPECT_EQ(items[0].subfolders, SubfolderBox::None);
  EXPECT_TRUE(project.changed());

  // From the browser, a missing item says so and the add goes on.
  class Browser final : public framework::windows::BrowseItems {
   public:
    QStringList paths;
    std::vector<bool> marked;
    int itemCount() const override { return static_cast<int>(paths.size()); }
    // Items are numbered from 1 and the list from 0, hence the step back by one here and in the
    // marks below.
    QString itemPath(int item) const override { return paths[item - 1]; }
    bool isFolder(int) const override { return false; }
    bool isSelected(int item) const override { return marked[item - 1]; }
    void setSelected(int item, bool on) override { marked[item - 1] = on; }
    bool isAvailable(int) const override { return true; }
    void clearAvailable(int) override {}
  } browser;
  // A missing item, a good one and one that is not marked: the good one must still arrive after
  // the error, and the unmarked one must stay out.
  browser.paths = {sources.path() + QStringLiteral("/gone.txt"), source(QStringLiteral("c.txt")),
                   source(QStringLiteral("d.txt"))};
  browser.marked = {true, true, false};
  prompt.asked.clear();
  {
    // doGetFiles() takes no argument; it finds the browser through this scope, which ends before
    // the results are checked.
    framework::windows::BrowseSelectionScope scope(browser);
    project.doGetFiles();
  }
  EXPECT_EQ(names(project), (QStringList{"a.txt", "Folder", "c.txt"}));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, "Open error.\n" + browser.paths[0]);
  // The marks are taken off both for the item that was added and for the one that could not be
  // opened.
  EXPECT_EQ(browser.marked, (std::vector<bool>{false, false, false}));
  delete &project;
}

// Add... as a person uses it: the browser opens over the project window, wholly on the screen,
// and hands its marked items to the list through the add-files window. An item the list took
// is no longer offered; one it refused (a reserved name, a name it already has) may be chosen
// again.
TEST_F(ProjectWindowTest, TheBrowserOpensOnTheScreenAndOffersAgainWhatTheListRefused) {
  openMain({});
  frmProject& project = openProject(101);
  activateProject(project);
  project.contents().addDropped({source(QStringLiteral("one/b.txt"))});
  const QStringList offered{source(QStringLiteral("pick/a.txt")),
                            source(QStringLiteral("pick/b.txt")),
                            source(QStringLiteral("pick/Mirabant_Backup.log"))};
  // The browser opens in the folder stored here, so the items it lists are the three files just
  // made.
  framework::WriteIniValue(QStringLiteral("Browser"), QStringLiteral("Default"),
                           QDir(sources.path()).filePath(QStringLiteral("pick")),
                           state.gOptionsFile);
  // One answer for the duplicate b.txt and one for the reserved name; OK lets the add go on both
  // times.
  prompt.messageAnswers = {MessageAnswer::Ok, MessageAnswer::Ok};
  QList<QRect> placesDuringWork;
  std::map<QString, bool> availableAfterAdd;
  // The click on Add files returns only when the browser has closed, so the test works the browser
  // from a timer that fires while it is open.
  std::function<void()> useBrowser = [&] {
    auto* browser =
        qobject_cast<framework::windows::frmBrowse*>(QApplication::activeModalWidget());
    if (!browser) {
      // The browser may not be up yet when the timer fires, so the function asks to be called
      // again 10 ms later.
      QTimer::singleShot(10, &project, useBrowser);
      return;
    }
    const QRect screen = browser->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(browser->frameGeometry())) << "opened on the screen";
    framework::windows::FileList& list = browser->fileList();
    QAbstractItemView& view = *list.currentView();
    // The list counts its items from 1, the model its rows from 0.
    for (int item = 1; item <= list.itemCount(); ++item)
      view.selectionModel()->select(view.model()->index(item - 1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Where the browser stands while the add-files window works over it.
    QTimer watch;
    // Samples the place of the browser during the add, because a move out of view that was undone
    // afterwards would not show in a check made at the end.
    QObject::connect(&watch, &QTimer::timeout, browser, [&] {
      if (qobject_cast<framework::windows::frmAddFiles*>(QApplication::activeModalWidget()))
        placesDuringWork << browser->frameGeometry();
    });
    watch.start(1);
    browser->doAdd();
    // Recorded before the browser is dismissed, since its list is needed for the answer.
    for (int item = 1; item <= list.itemCount(); ++item)
      availableAfterAdd[list.itemPath(item)] = list.isAvailable(item);
    browser->reject();
  };
  // Started before the click, as nothing after the click runs until the browser is gone.
  QTimer::singleShot(0, &project, useBrowser);
  project.controls().PBAddFiles->click();

  EXPECT_EQ(names(project), (QStringList{"b.txt", "a.txt"}));
  EXPECT_EQ(prompt.asked.size(), 2u) << "the duplicate and the reserved name were refused";
  // a.txt was taken and is no longer offered. b.txt, whose name the list already had, and the
  // reserved log name were refused and stay available.
  EXPECT_EQ(availableAfterAdd,
            (std::map<QString, bool>{{offered[0], false}, {offered[1], true}, {offered[2], true}}));
  const QRect screen = project.screen()->availableGeometry();
  // Without a sample the loop below would pass without having looked at a single place.
  ASSERT_FALSE(placesDuringWork.isEmpty());
  for (const QRect& place : placesDuringWork)
    EXPECT_TRUE(screen.contains(place))
        << "while the add-files window works the browser stands at " << place.x() << ","
        << place.y() << ", " << place.width() << " x " << place.height() << " on a screen of "
        << screen.width() << " x " << screen.height();
}

// The system root has no name of its own to go under on a disc and holds the system's running
// state: dropped on the list it is refused with the reason and what to do instead, and the add
// goes on with the next item.
TEST_F(ProjectWindowTest, TheSystemRootIsRefusedAtAddWithWhatToDoInstead) {
  openMain({});
  frmProject& project = openProject(101);
  activateProject(project);
  prompt.messageAnswers = {MessageAnswer::Ok};
  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile(QStringLiteral("/")),
                   QUrl::fromLocalFile(source(QStringLiteral("x.txt")))});
  // A table receives drag and drop at its viewport, so the events have to be sent there and not to
  // the table.
  QWidget& target = *project.contents().grid().viewport();
  // The enter comes first as in a real drag, where a widget that does not accept it gets no drop.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &drop);
  // The item after the root has been added, so the refusal did not end the add.
  EXPECT_EQ(names(project), QStringList{"x.txt"});
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text,
            QStringLiteral("/\n\nThe system root cannot be backed up whole: it holds the "
                           "system's running state (/proc, /sys, /dev). Add the folders under "
                           "it instead."));
  EXPECT_EQ(prompt.asked[0].title, QStringLiteral("Error"));
  delete &project;
}

TEST_F(ProjectWindowTest, ADropOnTheListAddsItsFilesThroughTheAddFilesWindow) {
  openMain({});
  frmProject& project = openProject(101);
  activateProject(project);
  QMimeData dropped;
  // The third name contains a backslash, which is an ordinary character in a file name here. Taken
  // for a separator, it would leave "2024.txt" as the name on the disc.
  dropped.setUrls({QUrl::fromLocalFile(source(QStringLiteral("x.txt"))),
                   QUrl::fromLocalFile(source(QStringLiteral("y.txt"))),
                   QUrl::fromLocalFile(source(QStringLiteral("report\\2024.txt")))});
  QWidget& target = *project.contents().grid().viewport();
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &enter);
  EXPECT_TRUE(enter.isAccepted()) << "a list of files is taken";
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &drop);
  EXPECT_EQ(names(project), (QStringList{"x.txt", "y.txt", "report\\2024.txt"}))
      << "a backslash is part of a name";
  EXPECT_EQ(project.contents().grid().currentRow(), 2) << "the last item added is current";
  // The list of dropped files is kept in the shared state while the add-files window works on it,
  // and a later add must not find it again.
  EXPECT_TRUE(state.gDropData.isEmpty()) << "the drop is released after the add";
  EXPECT_EQ(state.gAddFilesMode, 0);
  EXPECT_TRUE(project.changed());
  delete &project;
}

TEST_F(ProjectWindowTest, AbortPartWayThroughALargeDropKeepsTheItemsAddedSoFar) {
  openMain({});
  frmProject& project = openProject(101);
  activateProject(project);
  constexpr int kFiles = 3000;  // several times the items between two looks at Abort
  QList<QUrl> urls;
  QStringList dropped;
  for (int i = 0; i < kFiles; ++i) {
    // Four digits with leading zeros, f0000 to f2999, so the names are unique and match the order
    // of the drop.
    dropped << QStringLiteral("f%1").arg(i, 4, 10, QLatin1Char('0'));
    urls << QUrl::fromLocalFile(source(QStringLiteral("many/") + dropped.back()));
  }
  QTimer abortOnceItemsExist;
  // An interval of 0 fires as soon as the event loop gets a turn, so the press comes at the first
  // chance once an item exists.
  abortOnceItemsExist.setInterval(0);
  int aborted = 0;
  QObject::connect(&abortOnceItemsExist, &QTimer::timeout, [&] {
    auto* addFiles = qobject_cast<framework::windows::frmAddFiles*>(state.gAddFilesForm.data());
    // Waits until the add-files window is there and has added something, and acts once; a press
    // before the first item would leave nothing to check.
    if (aborted || !addFiles || project.contents().itemCount() == 0) return;
    ++aborted;
    addFiles->findChild<QPushButton*>(QStringLiteral("CMD0"))->click();
  });
  abortOnceItemsExist.start();
  QMimeData data;
  data.setUrls(urls);
  QWidget& target = *project.contents().grid().viewport();
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &drop);
  // Stopped before the checks, as its function works with local variables of this test.
  abortOnceItemsExist.stop();

  ASSERT_EQ(aborted, 1);
  const int added = project.contents().itemCount();
  ASSERT_GT(added, 0);
  // If the add had run to its end, the abort would not have been tested.
  ASSERT_LT(added, kFiles) << "stopped part-way";
  // What was kept is the beginning of the drop without gaps: with 500 added, it would be f0000 to
  // f0499.
  EXPECT_EQ(names(project), dropped.mid(0, added));
  const QTableWidget& grid = project.contents().grid();
  EXPECT_EQ(grid.currentRow(), added - 1) << "the last item added is current";
  // The row must lie wholly within the visible area, so the list has to scroll along although the
  // add was cut short.
  EXPECT_TRUE(grid.viewport()->rect().contains(
      grid.visualItemRect(grid.item(added - 1, kContentsName))))
      << "and in view";
  EXPECT_TRUE(project.changed());
  delete &project;
}

TEST_F(ProjectWindowTest, TheEditButtonsMoveDeleteAndClearItems) {
  openMain({});
  frmProject& project = openProject(101);
  activateProject(project);
  const ProjectControls& c = project.controls();
  // With an empty list there is nothing to delete or clear.
  EXPECT_FALSE(c.PBDeleteFile->isEnabled());
  EXPECT_FALSE(c.PBClearAllFiles->isEnabled());
  project.contents().addDropped({source("a"), source("b"), source("c")});
  QTableWidget& list = project.contents().grid();
  // In the first row there is no way up. The item a then moves down twice, from "a b c" over "b a
  // c" to "b c a", and the current row goes with it, so repeated clicks move the same item.
  list.setCurrentCell(0, kContentsName);
  EXPECT_FALSE(c.PBMoveUp->isEnabled());
  c.PBMoveDown->click();
  EXPECT_EQ(names(project), (QStringList{"b", "a", "c"}));
  EXPECT_EQ(list.currentRow(), 1);
  c.PBMoveDown->click();
  EXPECT_EQ(names(project), (QStringList{"b", "c", "a"}));
  EXPECT_FALSE(c.PBMoveDown->isEnabled()) << "the last row";
  c.PBMoveUp->click();
  EXPECT_EQ(names(project), (QStringList{"b", "a", "c"}));
  // The header's signal is emitted directly in place of a click, so that no screen position is
  // needed.
  emit list.horizontalHeader()->sectionClicked(kContentsIcon);
  EXPECT_EQ(names(project), (QStringList{"a", "b", "c"})) << "the icon's title sorts by name";
  emit list.horizontalHeader()->sectionClicked(kContentsIcon);
  EXPECT_EQ(names(project), (QStringList{"c", "b", "a"})) << "and then the other way";
  // The item a has been current since the first move and now stands last, which is why the delete
  // below removes it and not the item in the row that was current before.
  EXPECT_EQ(list.currentRow(), 2) << "the current item stays current";
  c.PBDeleteFile->click();
  EXPECT_EQ(names(project), (QStringList{"c", "b"}));
  // Making a cell outside the name column current must end in the name column of the same row.
  list.setCurrentCell(0, 1);
  EXPECT_EQ(list.currentColumn(), kContentsName) << "the icon column is never current";

  // No comes first and must leave both items, so that the second click shows that it was Yes that
  // cleared them.
  prompt.messageAnswers = {MessageAnswer::No, MessageAnswer::Yes};
  c.PBClearAllFiles->click();
  EXPECT_EQ(project.contents().itemCount(), 2);
  c.PBClearAllFiles->click();
  EXPECT_EQ(project.contents().itemCount(), 0);
  EXPECT_FALSE(c.PBDeleteFile->isEnabled());
  delete &project;
}

TEST_F(ProjectWindowTest, AKeptAnalysisIsOfferedUntilTheUserGoesBackToAnEarlierStep) {
  openMain({});
  frmProject& project = openProject(101);
  activateProject(project);
  project.contents().addDropped({source(QStringLiteral("a.txt"))});
  project.controls().FileName->setText(QStringLiteral("Mail"));
  const QString again = QStringLiteral("Do you want to analyze backup source data again?");
  // Two steps forward reach the burn step; from there the same button starts the run.
  project.PBNext_Click();
  project.PBNext_Click();
  ASSERT_EQ(project.currentStep(), frmProject::kBurnStep);
  project.PBNext_Click();  // analysed; the ready question cancelled
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(askedTexts().contains(again));
  // No means that the kept analysis is used. The ready question still comes, which brings the
  // count to two.
  prompt.messageAnswers.push_back(MessageAnswer::No);
  project.PBNext_Click();
  EXPECT_TRUE(askedTexts().contains(again));
  EXPECT_EQ(asked.size(), 2u);

  // One step back is enough to drop the analysis, even though nothing is changed before going
  // forward again.
  project.PBBack_Click();
  project.PBNext_Click();
  // The question from the run before is still in the record and would make the check below fail.
  prompt.asked.clear();
  project.PBNext_Click();
  EXPECT_FALSE(askedTexts().contains(again)) << "step 2 dropped the analysis";
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_TRUE(project.page().controls().PBNext->isVisible());
  EXPECT_TRUE(project.controls().PBSaveProject->isEnabled());
  delete &project;
}

TEST_F(ProjectWindowTest, ABackupBurnsThroughTheWindowOntoThreeDiscs) {
  // Pieces are cut only above the 5 MB threshold, so a disc must hold more than that.
  constexpr std::int64_t kDisc = 6 * 1048576;
  // The last byte count to fit is 6,291,456 a disc. The source has a little more than 13 MB, so
  // two discs with 12 MB are too few and three are enough.
  services.capacities = {kDisc, kDisc};
  range = DiscRange{1, 3};
  attachLoaders(1, 3);
  const QByteArray big(13 * 1048576 + 99, 'x');
  source(QStringLiteral("set/big.bin"), big);
  source(QStringLiteral("set/Deep/a.txt"), "alpha\n");
  openMain({});
  frmProject& project = openProject(101);
  activateProject(project);
  project.contents().addDropped({QDir(sources.path()).filePath(QStringLiteral("set"))});
  project.controls().FileName->setText(QStringLiteral("Set"));
  // The lowest threshold in the list, so that the big file may be cut into pieces that fit on a
  // disc.
  project.controls().FileSize->setCurrentIndex(0);  // 5 MB
  project.controls().DiscSize->setCurrentIndex(0);  // 1 MB
  // Saved before the run, because the result is written to the project's row in the main window's
  // list and a new project gets its row by being saved.
  ASSERT_TRUE(project.doSaveBackupProject());
  project.PBNext_Click();
  project.PBNext_Click();
  project.PBNext_Click();

  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].discs, 3);
  QTableWidget& results = *project.page().controls().vsDiscLOG;
  ASSERT_EQ(results.rowCount(), 3);
  // The rows follow the order of the discs, and the label counts from 1: row 0 is "Backup 1/3".
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(CellText(results, row, 4), QStringLiteral("Backup %1/3").arg(row + 1));
    EXPECT_EQ(CellText(results, row, 5), QStringLiteral("Success"));
  }
  EXPECT_FALSE(state.gTaskBusy);
  EXPECT_EQ(window->projects().cell(0, kDiscBurned), QStringLiteral("3/3"));
  EXPECT_EQ(window->projects().cell(0, kBackupResult), QStringLiteral("Success"));
  EXPECT_EQ(window->controls().vsLog->rowCount(), 3);

  // The simulated loader leaves its burned discs here as image files, so they can be opened and
  // read like real ones.
  const std::filesystem::path tub = system->root() / "sim" / "loader1" / "tub";
  int volumes = 0;
  bool catalogue = false;
  for (const auto& entry : std::filesystem::directory_iterator(tub)) {
    // The folder may hold other files beside the images, and those are passed over.
    if (entry.path().extension() != ".img") continue;
    const auto disc = disclib::test::readIsoFile(entry.path());
    ASSERT_TRUE(disc) << entry.path();
    // The comparison adds 1 when the volume is named as a backup disc and 0 otherwise.
    volumes += disc->volumeId.starts_with("Backup ");
    // The catalogue has to be on at least one of the discs, and it does not matter here which.
    catalogue = catalogue || disc->files.contains("/Mirabant_Backup.log");
  }
  EXPECT_EQ(volumes, 3);
  EXPECT_TRUE(catalogue);
  EXPECT_TRUE(project.close());
}

// Task ▸ Backup opens the chosen project on its run step, whose first activation presses Burn
// while the main window is still opening it: the loader must take the run's commands then.
TEST_F(ProjectWindowTest, TheBackupCommandBurnsTheChosenProjectOntoADisc) {
  // The loader is there before the main window opens, since the backup starts during the project's
  // first activation and finds no later moment to wait for one.
  attachOneDiscLoader();
  openMain({QStringLiteral("Mail")});
  frmProject& project = openProject(301);
  activateProject(project);

  QTableWidget& results = *project.page().controls().vsDiscLOG;
  ASSERT_EQ(results.rowCount(), 1);
  EXPECT_EQ(CellText(results, 0, 4), QStringLiteral("Backup 1/1"));
  EXPECT_EQ(CellText(results, 0, 5), QStringLiteral("Success"));
  EXPECT_EQ(window->projects().cell(0, kBackupResult), QStringLiteral("Success"));
  const std::filesystem::path tub = system->root() / "sim" / "loader1" / "tub";
  bool burned = false;
  // A file that cannot be read as a disc gives no value and is skipped, so no check of the
  // extension is needed.
  for (const auto& entry : std::filesystem::directory_iterator(tub))
    if (const auto disc = disclib::test::readIsoFile(entry.path()))
      burned = burned || disc->files.contains("/a.txt");
  EXPECT_TRUE(burned);
  EXPECT_TRUE(project.close());
}

/// The error list's rows, each as its four cells joined by '|'.
QStringList errorRows(const frmProject& project) {
  const QTableWidget& list = *project.engineControls().vsErrorLog;
  QStringList rows;
  for (int row = 0; row < list.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < 4; ++column) cells << CellText(list, row, column);
    rows << cells.join(u'|');
  }
  return rows;
}

// Takes column 1 of the event list, which holds the text of a line.
QStringList eventLines(const frmProject& project) {
  const QTableWidget& list = *project.page().controls().vsEventLOG;
  QStringList lines;
  for (int row = 0; row < list.rowCount(); ++row) lines << CellText(list, row, 1);
  return lines;
}

// In the form errorRows() gives: two empty cells, then the reason, then the path, joined by bars.
const QString kRootRow =
    QStringLiteral("||System root, not backed up: add the folders under it|/");
// Named by its own path, as the root has no other name, with the subfolder box set as for a
// folder.
const ProjectItem kRootItem{QStringLiteral("/"), {}, {}, {}, SubfolderBox::Checked,
                            QStringLiteral("/")};

// A project file that holds the system root (written before the list refused it, or by hand)
// has it named in the error list; alone, it is why no source data was found.
TEST_F(ProjectWindowTest, AStoredSystemRootAloneIsNamedWhereNoSourceDataIsFound) {
  openMain({QStringLiteral("Root")});
  // Replaces the file with one item that openMain() wrote, so that the root is the only content.
  storeProject(QStringLiteral("Root"), {kRootItem});
  frmProject& project = openProject(301);
  activateProject(project);

  EXPECT_EQ(errorRows(project), QStringList{kRootRow});
  EXPECT_TRUE(eventLines(project).contains(QStringLiteral("Error: backup source data not found.")));
  // With nothing to back up the run ends before a disc is begun, so the disc list has no row.
  EXPECT_EQ(project.page().controls().vsDiscLOG->rowCount(), 0);
  EXPECT_TRUE(project.close());
}

// The Backup command on a project of a stored system root and a folder with a link to a file
// and a link that leads nowhere: the disc holds the folder, the link as a copy of its file,
// and the error list names the root and both links.
TEST_F(ProjectWindowTest, TheBackupNamesItsLinksAndAStoredSystemRoot) {
  attachOneDiscLoader();
  openMain({QStringLiteral("Links")});
  const QString set = QDir(sources.path()).filePath(QStringLiteral("set"));
  source(QStringLiteral("set/a.txt"), "alpha\n");
  const QString target = source(QStringLiteral("target.txt"), "pointed at\n");
  const QString toFile = set + QStringLiteral("/to-file.txt");
  const QString dangling = set + QStringLiteral("/dangling");
  ASSERT_TRUE(QFile::link(target, toFile));
  // The target is not made anywhere in this test, which is what makes the link lead nowhere.
  ASSERT_TRUE(QFile::link(set + QStringLiteral("/nowhere"), dangling));
  // The root stands before the folder, so the backup also shows that a refused item does not keep
  // the next one from the disc.
  storeProject(QStringLiteral("Links"),
               {kRootItem, {QStringLiteral("set"), {}, {}, {}, SubfolderBox::Checked, set}});
  frmProject& project = openProject(301);
  activateProject(project);

  QTableWidget& results = *project.page().controls().vsDiscLOG;
  ASSERT_EQ(results.rowCount(), 1);
  EXPECT_EQ(CellText(results, 0, 5), QStringLiteral("Success"));
  // The order is part of the check: the root as the first item, then the links of the folder, the
  // dangling one before the link to a file.
  EXPECT_EQ(errorRows(project),
            (QStringList{kRootRow, "||Link that points nowhere, not backed up|" + dangling,
                         "||Link to a file, backed up as the file it points to|" + toFile}));
  const std::filesystem::path tub = system->root() / "sim" / "loader1" / "tub";
  std::optional<disclib::test::IsoContents> disc;
  for (const auto& entry : std::filesystem::directory_iterator(tub))
    if (entry.path().extension() == ".img") disc = disclib::test::readIsoFile(entry.path());
  ASSERT_TRUE(disc);
  // The link appears under its own name with the bytes of its target, so a restored disc does not
  // need target.txt, which lies outside the folder.
  const std::map<std::string, std::string> expected{{"/set/a.txt", "alpha\n"},
                                                    {"/set/to-file.txt", "pointed at\n"}};
  for (const auto& [path, bytes] : expected) {
    // Stops here when a file is absent, because at() below would throw for a key that is not
    // there.
    ASSERT_TRUE(disc->files.contains(path)) << path;
    EXPECT_EQ(disc->files.at(path), bytes) << path;
  }
  EXPECT_FALSE(disc->files.contains("/set/dangling"));
  EXPECT_TRUE(project.close());
}

}  // namespace
}  // namespace backup::testing
