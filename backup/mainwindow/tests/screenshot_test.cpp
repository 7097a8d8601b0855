// Every window and dialog of the backup application at its design size, each step shown in
// turn, with the rows a backup leaves in its lists: no caption, column title or list cell may
// be cut. The screenshots are left in the test program's output folder for the eye.
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTableWidget>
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
                           QStringLiteral("Open error"), QStringLiteral("/home/a/b.txt")});
  }

  /// What `root` cuts on every step of `steps`, captions and list cells.
  static QStringList cutOnEveryStep(QWidget& root, QTabWidget& steps) {
    QStringList cut = ClippedCaptionsOnEveryTab(root, steps);
    for (const QTableWidget* list : root.findChildren<QTableWidget*>())
      if (list->isVisible()) cut << ClippedCells(*list);
    return cut;
  }

  void expectNothingCut(QStringList cut, const char* window) {
    cut.removeDuplicates();
    EXPECT_TRUE(cut.isEmpty()) << window << ":\n" << cut.join(u'\n').toStdString();
  }
};

TEST_F(ScreenshotTest, TheMainWindowAndItsChildWindowsCutNothing) {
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
    save(*restore, QStringLiteral("restore_step%1.png").arg(step + 1), kEngineDesign);
  }
  restore->close();
  QCoreApplication::processEvents();

  main.doTask(103);
  auto* record = qobject_cast<frmLog*>(main.childWindow(ChildWindow::OutputRecord));
  ASSERT_NE(record, nullptr);
  record->showNormal();
  record->resize(960, 700);
  QTest::qWait(50);
  expectNothingCut(ClippedCaptions(*record), "output record window");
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
