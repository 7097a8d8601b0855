// Every window and dialog of the backup application at its design size, each step shown in
// turn, with the rows a backup or restore leaves in its lists and a restore under way: no
// caption, column title, list cell or progress caption may be cut, and the discs of the
// restore's first step are drawn above their captions. The screenshots are left in the test
// program's output folder for the eye.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <optional>

#include "backup/mainwindow/engine_window.h"
#include "backup/mainwindow/frm_disc.h"
#include "backup/mainwindow/frm_disc2.h"
#include "backup/mainwindow/frm_log.h"
#include "backup/mainwindow/frm_options.h"
#include "backup/mainwindow/frm_replace.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/shell/task_page_frame.h"
#include "framework/testing/screenshots.h"
#include "framework/windows/frm_language.h"

namespace backup::testing {
namespace {

using framework::testing::ClippedCaptions;
using framework::testing::ClippedCaptionsOnEveryTab;
using framework::testing::ClippedCells;

// The texts a backup of a few discs leaves in the lists: a time with the date in the system's
// short form, a disc type with its capacity, a note of errors.
const QString kOutputTime = QStringLiteral("13:30:18 17 Dec 2026");
const QString kDiscType = QStringLiteral("DVD+RW 4.7 GB");
const QString kNote = QStringLiteral("2 file(s) error");
// A restored file as the error list shows it: a path of some depth; and as the progress bar
// shows it, in a target folder of a long name.
const QString kRestoredFile =
    QStringLiteral("/home/user/Restored/Photos/IMG_20261225_1830.jpg");
const QString kCopiedFile = QStringLiteral(
    "/home/user/Restored into a folder with a rather long name/for the family photos of "
    "2026/Christmas at the grandparents' house/IMG_20261225_183042.jpg");
const QSize kEngineDesign(940, 620);  // the project and restore windows

class ScreenshotTest : public WindowTest {
 protected:
  /// Saves `window` as shown into the output folder; it must be `size`.
  static void save(QWidget& window, const QString& name, QSize size) {
    framework::testing::SaveScreenshot(window, QDir(OutputFolder()).filePath(name), size);
  }

  /// Shows `window` at `size` (none: the size it opens with) and lets it lay itself out.
  static void showAt(QWidget& window, std::optional<QSize> size = std::nullopt) {
    window.show();
    QApplication::setActiveWindow(&window);
    if (size) window.resize(*size);
    QTest::qWait(50);
  }

  /// The rows a finished backup leaves on the run step.
  static void fillRunLists(EngineWindow& engine) {
    framework::tasks::TaskResultRow row;
    using Field = framework::tasks::TaskResultRow::Field;
    row[Field::DiscNumber] = QStringLiteral("12");
    row[Field::OutputTime] = kOutputTime;
    row[Field::TaskType] = QStringLiteral("Backup");
    row[Field::ProjectName] = QStringLiteral("Family photos");
    row[Field::VolumeId] = QStringLiteral("Backup 12/12");
    row[Field::TaskResult] = QStringLiteral("Success");
    row[Field::DiscType] = kDiscType;
    row[Field::Note] = kNote;
    engine.page().appendResultRow(row);
    engine.doAddEvent(QStringLiteral("Burning disc 12 of 12 ..."), false);
    engine.appendErrorRow({QStringLiteral("12"), QStringLiteral("Backup 12/12"),
                           QStringLiteral("Open error"), kRestoredFile});
  }

  /// What `root` cuts on every step of `steps`, captions and list cells.
  static QStringList cutOnEveryStep(QWidget& root, QTabWidget& steps) {
    QStringList cut = ClippedCaptionsOnEveryTab(root, steps);
    for (const QTableWidget* list : root.findChildren<QTableWidget*>())
      if (list->isVisible()) cut << ClippedCells(*list);
    return cut;
  }

  /// Each disc caption of the restore's first step has its picture right above it.
  static void expectDiscPictures(QWidget& step) {
    QList<const QLabel*> pictures;
    for (const QLabel* label : step.findChildren<QLabel*>())
      if (label->isVisible() && !label->pixmap().isNull()) pictures << label;
    for (int disc = 0; disc < 3; ++disc) {
      const auto* caption = step.findChild<QLabel*>(QStringLiteral("DESC(%1)").arg(disc));
      ASSERT_NE(caption, nullptr);
      const auto above = [caption](const QLabel* picture) {
        const QRect shape = picture->geometry();
        const QRect under = caption->geometry();
        return shape.center().x() >= under.left() && shape.center().x() <= under.right() &&
               shape.bottom() < under.top() && under.top() - shape.bottom() < 20;
      };
      EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), above))
          << caption->text().toStdString() << " has no picture above it";
    }
  }

  void expectNothingCut(QStringList cut, const char* window) {
    cut.removeDuplicates();
    EXPECT_TRUE(cut.isEmpty()) << window << ":\n" << cut.join(u'\n').toStdString();
  }
};

TEST_F(ScreenshotTest, TheMainWindowAndItsChildWindowsCutNothing) {
  framework::ListRows recordFile{QStringList(10)};
  recordFile << QStringList{QStringLiteral("3"), kOutputTime, QStringLiteral("Restore"),
                        QStringLiteral("Family photos 2019-2026"),
                        QStringLiteral("Backup 3/31"), QStringLiteral("Error"), kDiscType,
                        QStringLiteral("Not restored: 612 file(s), 4.2 GB"),
                        {}, {}};
  ASSERT_TRUE(framework::WriteListFile(ProgramFile(QStringLiteral("OutputLog.mbf")), recordFile));
  WriteProjectList(
      {ProjectRow("Accounts 2024", {kOutputTime, "1,204", "2.1 GB", "1/1", kDiscType, "4'31\"",
                                    "Success", ""}),
       ProjectRow("Family photos", {kOutputTime, "18,312", "142.8 GB", "31/31", kDiscType,
                                    "122'05\"", "Success", kNote}),
       ProjectRow("Mail archive", {"<No Backup>"})});
  frmMain& main = open();
  activate();
  main.showNormal();
  main.resize(960, 700);
  QTest::qWait(50);
  QStringList cut = ClippedCaptions(main);
  cut << ClippedCells(*main.controls().vsProject);
  expectNothingCut(cut, "main window");
  save(main, QStringLiteral("backup_main_window.png"), QSize(960, 700));

  main.doTask(202);  // edit the selected project
  auto* project = qobject_cast<EngineWindow*>(main.childWindow(ChildWindow::Project));
  ASSERT_NE(project, nullptr);
  showAt(*project, kEngineDesign);
  fillRunLists(*project);
  QTabWidget& projectSteps = *project->page().controls().CPageTab;
  expectNothingCut(cutOnEveryStep(*project, projectSteps), "project window");
  for (int step = 0; step < projectSteps.count(); ++step) {
    projectSteps.setCurrentIndex(step);
    QTest::qWait(20);
    save(*project, QStringLiteral("project_step%1.png").arg(step + 1), kEngineDesign);
  }
  project->close();
  QCoreApplication::processEvents();

  main.doTask(302);
  auto* restore = qobject_cast<EngineWindow*>(main.childWindow(ChildWindow::Restore));
  ASSERT_NE(restore, nullptr);
  showAt(*restore, kEngineDesign);
  fillRunLists(*restore);
  QTabWidget& restoreSteps = *restore->page().controls().CPageTab;
  expectNothingCut(cutOnEveryStep(*restore, restoreSteps), "restore window");
  for (int step = 0; step < restoreSteps.count(); ++step) {
    restoreSteps.setCurrentIndex(step);
    QTest::qWait(20);
    if (step == 0) expectDiscPictures(*restoreSteps.widget(0));
    save(*restore, QStringLiteral("restore_step%1.png").arg(step + 1), kEngineDesign);
  }
  // A restore under way shows the file it copies on one line: the path loses its middle.
  restore->page().showRunning(QStringLiteral("Disc Progress:"), true);
  restore->page().setProgressFill(40);
  restore->page().setProgressCaption(QStringLiteral("Copying - ") + kCopiedFile);
  QTest::qWait(20);
  const QProgressBar& bar = *restore->page().controls().Progress;
  EXPECT_TRUE(bar.text().startsWith(QStringLiteral("Copying - /home/")))
      << bar.text().toStdString();
  EXPECT_TRUE(bar.text().endsWith(QStringLiteral("/IMG_20261225_183042.jpg")))
      << bar.text().toStdString();
  expectNothingCut(ClippedCaptions(*restore), "restore window under way");
  save(*restore, QStringLiteral("restore_running.png"), kEngineDesign);
  restore->page().showFinished(false);
  restore->close();
  QCoreApplication::processEvents();

  main.doTask(103);
  auto* record = qobject_cast<frmLog*>(main.childWindow(ChildWindow::OutputRecord));
  ASSERT_NE(record, nullptr);
  record->showNormal();
  record->resize(960, 700);
  QTest::qWait(50);
  expectNothingCut(ClippedCaptions(*record) + ClippedCells(record->vsLOG()),
                   "output record window");
  save(*record, QStringLiteral("output_record.png"), QSize(960, 700));
  record->close();
  QCoreApplication::processEvents();
}

TEST_F(ScreenshotTest, TheDialogsCutNothing) {
  open();
  frmOptions options(mainwindow::OptionsWindowHost{[] {}, {}});
  frmDisc readyToBurn({QStringLiteral("Family photos"), kDiscType, 142 * 1048576LL * 1024, 31});
  frmDisc2 readyToRestore({QStringLiteral("Family photos"), QStringLiteral("20261217133018"), 31,
                           18312, 142 * 1048576LL * 1024, 12});
  frmReplace replace({QStringLiteral("/home/user/Restored/Documents/report.txt"),
                      QStringLiteral("/media/disc/Documents/report.txt"), 2048, 4096,
                      QStringLiteral("20261217133018"), QStringLiteral("20261210091500")});
  framework::windows::frmLanguage language;
  const std::pair<QWidget*, const char*> dialogs[] = {{&options, "options.png"},
                                                       {&language, "language.png"},
                                                       {&readyToBurn, "ready_to_burn.png"},
                                                       {&readyToRestore, "ready_to_restore.png"},
                                                       {&replace, "file_exists.png"}};
  for (const auto& [dialog, name] : dialogs) {
    showAt(*dialog);
    expectNothingCut(ClippedCaptions(*dialog), name);
    save(*dialog, QString::fromLatin1(name), dialog->size());
    dialog->hide();
  }
}

}  // namespace
}  // namespace backup::testing
