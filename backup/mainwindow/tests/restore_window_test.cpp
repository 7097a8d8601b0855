// The restore window's wizard: where it opens, the target folder's check and its saved value,
// the restore modes and the skip boxes they force, the summary of step 2, a Restore without a
// loader, and a whole restore from backup discs in a simulated loader.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "backup/mainwindow/frm_restore.h"
#include "backup/mainwindow/placing.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "backup/restore/tests/foreign_disc.h"
#include "backup/restore/tests/restore_fixture.h"
#include "framework/settings.h"
#include "framework/shell/grid.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/task_page_frame.h"
#include "framework/testing/ordinary_user.h"

namespace backup::testing {
namespace {

/// Confirms the backup set (or not) and keeps every existing file.
class ScriptedQuestions final : public RestoreQuestions {
 public:
  // Reads the flag at the moment of the question, so a test has to set it before the run starts;
  // left at its default, the set is refused.
  bool confirmBackupSet(const ReadyToRestoreFacts&) override { return confirmSet; }
  // Answers without opening a dialog, which lets a run that meets existing files go on unattended.
  ReplaceAnswer askReplace(const ReplaceQuestion&) override { return ReplaceAnswer::Keep; }
  bool confirmSet = false;
};

/// What the progress bar showed each time its value changed during a run.
struct ProgressSight {
  // Changes back to 0 are recorded too; the test that reads the sights leaves those out.
  int value;
  QString caption;       // on the bar
  QString panelCaption;  // beside it
  // Taken at the moment of the change, because the bar is hidden again by the time the run
  // returns.
  bool barShown;
};

// Adds a restore window to the main window's fixture. openRestore() wires the links to the main
// window and the scripted prompt and builds the window on step 1; openRestoreOnStepTwo() goes on
// to the step from which a restore starts. savedFolder() and events() then read back what the
// window stored and logged.
class RestoreWindowTest : public WindowTest {
 protected:
  frmRestore& openRestore() {
    // A test may open the main window itself beforehand, to change the loaded settings or scan the
    // loaders; that window is then used as it is. It must exist by the next lines, which link to
    // its record.
    if (!window) open();
    links.prompt = &prompt;
    links.record = &window->outputRecord();
    links.mainDriveEntry = [] { return QString(); };
    links.scanLoaders = [this] { window->ScanLoaders(); };
    // A second call replaces the earlier restore window, so references taken from the first call
    // are no longer valid after it.
    restore = std::make_unique<frmRestore>(links, &questions);
    // The unique_ptr owns the window. If Qt deleted it on close as well, it would be deleted
    // twice.
    restore->setAttribute(Qt::WA_DeleteOnClose, false);
    return *restore;
  }
  /// The restore window on step 2 with the fixture's folder as its target, once the main window
  /// has scanned the loaders; the backup set will be confirmed.
  frmRestore& openRestoreOnStepTwo() {
    open();
    // Loaders and their discs have to be attached before this helper is called, so that the scan
    // can find them.
    window->ScanLoaders();
    questions.confirmSet = true;
    frmRestore& restoreWindow = openRestore();
    restoreWindow.show();
    restoreWindow.options().vsPH->setText(folder.path());
    // The click runs the target check and moves on only if it passes. Callers assert onRunStep()
    // themselves, because a fatal gtest assertion cannot stand in a function that returns a value.
    restoreWindow.page().controls().PBNext->click();
    return restoreWindow;
  }
  QString savedFolder() const {
    // Reads the options file itself, so a match proves that the value was written and not merely
    // shown. The default is empty, so an empty result stands for a folder that was not saved.
    return framework::ReadIniValue(QStringLiteral("Restore"), QStringLiteral("Folder"), {},
                                   state.gOptionsFile);
  }
  QStringList events() const {
    QStringList lines;
    const QTableWidget& list = *restore->page().controls().vsEventLOG;
    // Column 1 holds the text of an event; the rows are returned from the top down.
    for (int row = 0; row < list.rowCount(); ++row) lines << mainwindow::CellText(list, row, 1);
    return lines;
  }

  // Gives a row as one list in column order, so that rows of two grids can be compared whole and a
  // failure prints both.
  QStringList rowCells(const QTableWidget& list, int row) const {
    QStringList cells;
    for (int column = 0; column < list.columnCount(); ++column)
      cells << mainwindow::CellText(list, row, column);
    return cells;
  }

  EngineWindowLinks links;
  ScriptedQuestions questions;
  // Declared after `links` and `questions`, so it is destroyed before them; the window holds a
  // pointer to `questions`.
  std::unique_ptr<frmRestore> restore;
  QTemporaryDir folder;
};

TEST_F(RestoreWindowTest, TheWindowOpensAboutTheScreenCentre) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect placed = openRestore().frameGeometry();
  // The margins measured below mean something only for a window that fits, as a larger one is
  // pinned to the screen's corner instead of centred.
  ASSERT_TRUE(screen.contains(placed)) << "the window fits the test screen";
  // One pixel of play allows for an odd remainder: 801 spare pixels split into 400 and 401.
  EXPECT_NEAR(placed.left() - screen.left(), screen.right() - placed.right(), 1)
      << "centred across";
  // Moving a centred window up by d takes d from the top margin and adds it to the bottom one, so
  // the margins differ by 2d. With 400 spare pixels and d = 17 they are 183 and 217, which is 34
  // apart.
  EXPECT_NEAR((screen.bottom() - placed.bottom()) - (placed.top() - screen.top()),
              2 * mainwindow::layout::Px(250), 2)
      << "250 twips above the middle";

  QWidget tooLarge;
  // Plain centring would put the left edge 100 pixels off the screen and the top edge at least 50.
  tooLarge.resize(screen.width() + 200, screen.height() + 100);
  PlaceAboutScreenCentre(tooLarge, 0, 250);
  EXPECT_EQ(tooLarge.pos(), screen.topLeft())
      << "a window larger than the screen keeps its corner on it";
}

TEST_F(RestoreWindowTest, ATypedTargetFolderIsCheckedAndKept) {
  frmRestore& window = openRestore();
  QLineEdit& target = *window.options().vsPH;
  // Sends the path key by key, as a user would type it, where the other tests set the text
  // directly; the field must therefore accept typing.
  QTest::keyClicks(&target, folder.path());
  EXPECT_EQ(target.text(), folder.path());
  window.page().controls().PBNext->click();
  EXPECT_TRUE(window.page().onRunStep());
  EXPECT_EQ(savedFolder(), folder.path());
}

TEST_F(RestoreWindowTest, TheTargetCheckRefusesWhatIsNoFolderAndOpensThePicker) {
  const QString file = folder.filePath(QStringLiteral("plain.txt"));
  // Opening for writing creates an empty file, and the temporary QFile closes it at the end of the
  // statement.
  QFile(file).open(QIODevice::WriteOnly);
  struct Case {
    const char* what;
    QString target;
    QString message;  // empty: accepted
  };
  const QString pick = QStringLiteral("\n\nPlease select an existing folder for restoring backup data.");
  // The accepted folder has to come last: it saves a value, while the refusals before it expect
  // that nothing has been saved yet.
  const Case cases[] = {
      {"empty", {}, QStringLiteral("Please select folder for restoring backup data.")},
      {"missing", folder.filePath(QStringLiteral("gone")),
       u'\'' + folder.filePath(QStringLiteral("gone")) + QStringLiteral("' not found.") + pick},
      {"a file", file, u'\'' + file + QStringLiteral("' is not a folder.") + pick},
      {"a folder", folder.path(), {}},
  };
  frmRestore& window = openRestore();
  for (const Case& c : cases) {
    // One window serves all the cases, so the questions of the case before are dropped to let the
    // count below cover this one alone.
    prompt.asked.clear();
    window.options().vsPH->setText(c.target);
    const bool accepted = window.doCheckTargetFolder();
    EXPECT_EQ(accepted, c.message.isEmpty()) << c.what;
    if (accepted) {
      EXPECT_TRUE(prompt.asked.empty()) << c.what;
      EXPECT_EQ(savedFolder(), c.target) << c.what;
      continue;
    }
    // A refusal asks twice, in this order: first the message, then the folder picker.
    ASSERT_EQ(prompt.asked.size(), 2u) << c.what;
    EXPECT_EQ(prompt.asked[0].text, c.message) << c.what;
    EXPECT_EQ(prompt.asked[1].kind, QStringLiteral("folder")) << c.what << ": the picker opens";
    // Steps count from 0, so the wizard is still on its first page.
    EXPECT_EQ(window.page().currentStep(), 0) << c.what;
    EXPECT_TRUE(savedFolder().isEmpty()) << c.what;
  }
}

// Step 1 refuses a folder the restore cannot write into as it refuses a missing one.
TEST_F(RestoreWindowTest, TheTargetCheckRefusesAFolderThatCannotBeWritten) {
  const UnwritableFolder unwritable;
  // Where such a folder cannot be set up, the test is skipped with the reason given instead of
  // failing for a cause outside the restore window.
  if (!unwritable.ready()) GTEST_SKIP() << unwritable.reason();
  frmRestore& window = openRestore();
  window.options().vsPH->setText(unwritable.path());
  // Goes through the Next button instead of calling the check directly, so it also shows that a
  // refusal holds the wizard on its page.
  window.page().controls().PBNext->click();
  EXPECT_EQ(window.page().currentStep(), 0);
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[0].text,
            u'\'' + unwritable.path() +
                QStringLiteral("' cannot be written.\n\nPlease select a folder you can write "
                               "into for restoring backup data."));
  EXPECT_EQ(prompt.asked[0].title, QStringLiteral("Restore Backup"));
  EXPECT_EQ(prompt.asked[1].kind, QStringLiteral("folder")) << "the picker opens";
  EXPECT_TRUE(savedFolder().isEmpty());
}

TEST_F(RestoreWindowTest, TheSavedFolderIsTakenOnlyWhenItStillExists) {
  for (const bool exists : {true, false}) {
    // The folder named "deleted" is not created at all, which to the window is the same as one
    // removed since it was saved.
    const QString saved = exists ? folder.path() : folder.filePath(QStringLiteral("deleted"));
    framework::WriteIniValue(QStringLiteral("Restore"), QStringLiteral("Folder"), saved,
                             state.gOptionsFile);
    // The second pass keeps the main window and builds the restore window anew. The field being
    // empty then shows that the saved folder is read and checked each time a restore window is
    // made.
    EXPECT_EQ(openRestore().options().vsPH->text(), exists ? saved : QString()) << exists;
  }
}

TEST_F(RestoreWindowTest, SkippingExistingFilesForcesBothSkipBoxes) {
  open();  // loads the settings
  // Has to stand between the two opens: the settings loaded by open() would overwrite it, and
  // openRestore() takes the mode from it.
  state.gRestoreMode = kSkipExisting;
  frmRestore& window = openRestore();
  const RestoreOptionControls& o = window.options();
  EXPECT_TRUE(o.RestoreOpt[kSkipExisting]->isChecked());
  // Both boxes are ticked and locked, so the user can see what the mode implies but cannot untick
  // it.
  for (QCheckBox* box : {o.SkipSystem, o.SkipOpen}) {
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->isChecked());
  }
  o.RestoreOpt[kReplaceOlder]->click();
  // Leaving the mode unlocks the boxes but does not untick them; from here on the choice is the
  // user's.
  for (QCheckBox* box : {o.SkipSystem, o.SkipOpen}) {
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->isChecked());
  }
}

TEST_F(RestoreWindowTest, StepTwoShowsTheSummaryOfTheChoices) {
  frmRestore& window = openRestore();
  const RestoreOptionControls& o = window.options();
  // The choices are made before Next is clicked, because the summary is written on entering step
  // 2.
  o.vsPH->setText(folder.path());
  o.RestoreOpt[kConfirmReplace]->click();
  o.SkipOpen->setChecked(false);
  window.page().controls().PBNext->click();
  EXPECT_TRUE(window.page().onRunStep());
  const QStringList lines = events();
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("Ready to Restore Backup Data."));
  EXPECT_EQ(lines[1], QStringLiteral("Target folder ") + folder.path());
  // Only the start is compared, as the drive and its free space vary with the machine.
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Free space in drive ")));
  EXPECT_EQ(lines.mid(3), (QStringList{QStringLiteral("Confirm before replace existing file"),
                                       QStringLiteral("Skip system file: YES"),
                                       QStringLiteral("Skip opened file: NO")}));
  // On step 2 the same button starts the restore, which is why the tests of whole runs click
  // PBNext for it.
  EXPECT_EQ(window.page().controls().PBNext->text(), QStringLiteral("&Restore"));
}

TEST_F(RestoreWindowTest, RestoreWithoutALoaderSaysSoAndStaysUsable) {
  // No loader is attached and none is scanned for, so the task finds no drive to work with.
  frmRestore& window = openRestore();
  window.options().vsPH->setText(folder.path());
  window.page().controls().PBNext->click();
  window.doRestoreTask();
  ASSERT_FALSE(prompt.asked.empty());
  EXPECT_EQ(prompt.asked.back().text, QStringLiteral("Mirabant drive not found."));
  EXPECT_EQ(prompt.asked.back().title, QStringLiteral("Restore Backup"));
  EXPECT_EQ(events().back(), QStringLiteral("Error: Device not ready."));
  // A run that ends early must clear the busy flag and enable the button like a finished one, or
  // the user could not try again.
  EXPECT_FALSE(state.gTaskBusy);
  EXPECT_TRUE(window.page().controls().PBNext->isEnabled());
  EXPECT_EQ(window.page().controls().vsDiscLOG->rowCount(), 0) << "no result rows";
}

TEST_F(RestoreWindowTest, ARestoreRunsToItsEndShowingItsProgressAndItsRecord) {
  // A set of two discs: a file split over both, and a folder that a file of its name in the
  // target stands in the way of.
  QTemporaryDir sourceDir, workDir, keepDir;
  const fs::path source = fs::path(sourceDir.path().toStdString()) / "set";
  // 4 * 1048576 + 777 = 4195081 bytes: large enough to be split here, and the odd 777 keeps the
  // file from ending on a round block size.
  const std::string big = bytesOf(4 * 1048576 + 777, 'b');
  writeFile(source / "Docs" / "a.txt", "alpha\n");
  writeFile(source / "Blocked" / "b.txt", "beta\n");
  writeFile(source / "big.bin", big);
  const BackupDiscs discs =
      BurnBackupDiscs({source}, workDir.path() + u'/', keepDir.path().toStdString());
  // The rest of the test depends on the set really taking two discs, which is also what splits
  // big.bin.
  ASSERT_EQ(discs.images.size(), 2u);
  const fs::path restored = fs::path(folder.path().toStdString()) / "set";
  // A plain file stands where the set has a folder, so Blocked/ cannot be created and the run must
  // report an error without stopping.
  writeFile(restored / "Blocked", "in the way\n");

  attachLoaders(1, 0);
  // The discs go in as r1 and r2 in the order of the set, before the window is opened and the
  // loaders are scanned.
  for (int disc = 0; disc < 2; ++disc)
    ASSERT_TRUE(system->loader(0).addToTank(
        written("r" + std::to_string(disc + 1), discs.images[static_cast<std::size_t>(disc)])));
  frmRestore& restoreWindow = openRestoreOnStepTwo();
  const mainwindow::TaskPageControls& c = restoreWindow.page().controls();
  ASSERT_TRUE(restoreWindow.page().onRunStep());
  // A marker in the event list; it must be gone after the run, which shows that the run starts the
  // list afresh.
  restoreWindow.doAddEvent(QStringLiteral("a line from before the run"), false);

  std::vector<ProgressSight> sights;
  // The signal comes only when the value really changes, so setting the same value again adds no
  // sight.
  QObject::connect(c.Progress, &QProgressBar::valueChanged, [&](int value) {
    sights.push_back({value, c.Progress->format(), c.ETPANEL->caption(), !c.Progress->isHidden()});
  });
  // The click returns when the run is over, so the checks below need no waiting.
  c.PBNext->click();
  ASSERT_FALSE(state.gTaskBusy);

  int highest = 0;
  QStringList captions;
  for (const ProgressSight& sight : sights) {
    // Zero is the bar being reset, when neither its caption nor its being shown is expected.
    if (sight.value == 0) continue;
    // Keeps the highest value and not the last, since the bar can fall back to 0 after a disc.
    highest = std::max(highest, sight.value);
    captions << sight.caption;
    EXPECT_TRUE(sight.barShown);
    EXPECT_EQ(sight.panelCaption, QStringLiteral("Disc Progress:"));
  }
  EXPECT_EQ(highest, 100) << "the bar moves up to the end of a disc";
  const QString target = folder.path() + QStringLiteral("/set/");
  const QString copied = QStringLiteral("Copying - ") + target + QStringLiteral("Docs/a.txt");
  const QString joined = QStringLiteral("Appending - ") + target + QStringLiteral("big.bin");
  // The bar shows a caption wider than itself with its middle left out.
  const auto shown = [&captions](const QString& whole) {
    return std::any_of(captions.begin(), captions.end(), [&whole](const QString& caption) {
      // Position of the ellipsis, or -1 without one. For "Copying - /t…/a.txt" it is 12: the 12
      // characters before it must begin the whole caption and "/a.txt" after it must end it.
      // Requiring more than 0 rules out both a missing ellipsis and an empty beginning.
      const qsizetype cut = caption.indexOf(QChar(0x2026));
      return caption == whole || (cut > 0 && whole.startsWith(caption.left(cut)) &&
                                  whole.endsWith(caption.mid(cut + 1)));
    });
  };
  for (const QString& caption : {copied, joined})
    EXPECT_TRUE(shown(caption)) << captions.join(u'\n').toStdString();
  EXPECT_TRUE(c.Progress->isHidden()) << "the bar goes when the run ends";
  EXPECT_TRUE(c.ETPANEL->caption().isEmpty());
  // Compares the whole content, so a missing part, or one appended twice, would show.
  EXPECT_EQ(readFile(QString::fromStdString((restored / "big.bin").string())), big);

  const QStringList lines = events();
  EXPECT_EQ(lines.first(), QStringLiteral("Ready to Restore Backup Data.")) << "a fresh summary";
  EXPECT_FALSE(lines.contains(QStringLiteral("a line from before the run")));
  EXPECT_EQ(lines.last(), QStringLiteral("Disc output record has been saved."));

  const QTableWidget& results = *c.vsDiscLOG;
  // This is the main window's record, which the restore must have added to, next to the run's own
  // result list above it.
  const QTableWidget& record = *window->controls().vsLog;
  ASSERT_EQ(results.rowCount(), 2);
  // At least two, as rows from before the run would stay in the record below the new ones.
  ASSERT_GE(record.rowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(mainwindow::CellText(results, row, 4), QStringLiteral("Backup %1/2").arg(row + 1));
    EXPECT_EQ(rowCells(record, row), rowCells(results, row)) << "the run's rows top the record";
  }
  EXPECT_TRUE(c.PBDiscLog->item(mainwindow::kPagePrint)->isEnabled());

  const QTableWidget& errors = *restoreWindow.engineControls().vsErrorLog;
  ASSERT_GE(errors.rowCount(), 1);
  // Compares the beginning only, so the error may name the folder itself or the file inside it.
  EXPECT_TRUE(mainwindow::CellText(errors, 0, 3).startsWith(target + QStringLiteral("Blocked")));
  for (int item : {mainwindow::kPagePrint, mainwindow::kPageExport})
    EXPECT_TRUE(restoreWindow.engineControls().PBErrorLog->item(item)->isEnabled());
}

// As an ordinary user (root enters every folder): folders that a restore closed as their disc
// records them, to their owner too, are opened for the next restore into the same target, as
// after a Stop, and closed again once it is done; their files are written again.
TEST_F(RestoreWindowTest, AnOrdinaryUserRestoresTwiceThroughFoldersItClosed) {
  QString output;
  // With a value, the test has already run in a child process as an ordinary user; this process
  // passes on its exit code, 0 for success, and stops. Without one, the test goes on here.
  if (const auto child = framework::testing::RerunAsOrdinaryUser(output)) {
    EXPECT_EQ(*child, 0) << output.toStdString();
    return;
  }
  struct Folder {
    const char* name;
    mode_t mode;
  };
  // None of the three modes has a write bit, not even for the owner, and 0000 does not let the
  // owner in either. Writing inside.txt again therefore requires the restore to open the folder
  // first.
  const Folder folders[] = {{"sealed", 0000}, {"enter-only", 0500}, {"read-only", 0555}};
  const QString time = QStringLiteral("20240312100000");
  // The count 1 + 2 * 3 = 7 matches the entries below it: Tree/ itself, then a folder and its file
  // for each of the three modes. It has to follow when a folder is added to the table, which
  // std::size takes care of.
  QList<QStringList> log{SetSummary(3, 0, 0, 0, 1 + 2 * std::size(folders), 1),
                         {"1", "Tree/", "", "0", "1", time, "", "", "", "1"}};
  DiscFiles files;
  DiscModes modes;
  for (const Folder& folder : folders) {
    const std::string file = std::string("Tree/") + folder.name + "/inside.txt";
    // The text names its folder, so a file restored into the wrong one would be noticed.
    files[file] = std::string("kept in ") + folder.name + "\n";
    // The key has no slash at its end, unlike the folder's path in the log rows below.
    modes[std::string("Tree/") + folder.name] = folder.mode;
    log << QStringList{"2", QStringLiteral("Tree/%1/").arg(QLatin1String(folder.name)), "", "0",
                       "1", time, "", "", "", "1"}
        << QStringList{"2", QString::fromStdString(file), "",
                       QString::number(files[file].size()), "2", time, "", "", "", "1"};
  }
  QTemporaryDir keep;
  const fs::path keepPath(keep.path().toStdString());
  MakeForeignDisc(keepPath / "disc", log, files, QStringLiteral("Backup 1/1"), true,
                  keepPath / "disc.img", modes);
  const fs::path tree = fs::path(folder.path().toStdString()) / "Tree";
  // The user's own folders, which the test opens to look inside and to let them go.
  const auto modeOf = [](const fs::path& path) {
    struct stat status {};
    // The mask drops the file type and keeps the permission bits. A failed stat gives 07777, which
    // matches no mode in the table, so a missing folder fails the comparison.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 07777;
  };
  const auto inside = [&](const Folder& folder, const std::function<void(const fs::path&)>& work) {
    const fs::path path = tree / folder.name;
    // The mode is read before the folder is opened and put back after the work, so that the next
    // restore meets the folder as closed as the last one left it.
    const mode_t mode = modeOf(path);
    ::chmod(path.c_str(), 0700);
    work(path / "inside.txt");
    ::chmod(path.c_str(), mode);
  };
  // A closed folder would keep the temporary directory from being removed. The guard runs when the
  // test returns, even on a failed assertion, and so before the fixture's `folder` is destroyed.
  const auto openUp = qScopeGuard([&] {
    for (const Folder& folder : folders) ::chmod((tree / folder.name).c_str(), 0700);
  });

  attachLoaders(1, 0);
  frmRestore& restoreWindow = openRestoreOnStepTwo();
  const mainwindow::TaskPageControls& c = restoreWindow.page().controls();
  ASSERT_TRUE(restoreWindow.page().onRunStep());
  // The second run has to overwrite files that exist by then; a mode that kept them would leave
  // the changed text in place.
  restoreWindow.options().RestoreOpt[kReplaceAll]->click();
  const QTableWidget& errors = *restoreWindow.engineControls().vsErrorLog;
  for (const int run : {1, 2}) {
    SCOPED_TRACE(run == 1 ? "the first restore" : "the restore again");
    // Each run gets a disc of its own, r1 and then r2, written from the same image.
    ASSERT_TRUE(system->loader(0).addToTank(written("r" + std::to_string(run), keepPath / "disc.img")));
    c.PBNext->click();
    ASSERT_FALSE(state.gTaskBusy);
    // Gathers the error rows into text, so that a failure prints what went wrong and where instead
    // of a bare count.
    QStringList rows;
    for (int row = 0; row < errors.rowCount(); ++row)
      rows << mainwindow::CellText(errors, row, 2) + u'|' + mainwindow::CellText(errors, row, 3);
    EXPECT_TRUE(rows.isEmpty()) << rows.join(u'\n').toStdString();
    // One row after the second run too: the results of the first run are not carried over.
    ASSERT_EQ(c.vsDiscLOG->rowCount(), 1);
    EXPECT_EQ(mainwindow::CellText(*c.vsDiscLOG, 0, 5), QStringLiteral("Success"));
    for (const Folder& folder : folders) {
      SCOPED_TRACE(folder.name);
      // Checked before inside() is called, as that opens the folder for a moment.
      EXPECT_EQ(modeOf(tree / folder.name), folder.mode) << "as the disc records it";
      // The file is written again: what stands there after a run is the disc's.
      inside(folder, [&](const fs::path& file) {
        EXPECT_EQ(readFile(QString::fromStdString(file.string())),
                  files[std::string("Tree/") + folder.name + "/inside.txt"]);
        // Spoils the file after it has been compared, so in the second run the comparison passes
        // only if the restore has really written it again.
        writeFile(file, "changed since\n");
      });
    }
  }
}

}  // namespace
}  // namespace backup::testing
