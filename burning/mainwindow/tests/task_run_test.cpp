// The task run: the loader requirement, the running state of the page, Stop, the record after
// the task, and a whole task walked through on the offscreen window with a scripted engine.
#include <QPrinter>
#include <QProgressBar>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <cstring>

#include "framework/shell/command_bases.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/shell/task_pane.h"
#include "burning/mainwindow/frm_options.h"
#include "framework/shell/output_record.h"
#include "framework/shell/recent_projects.h"
#include "burning/mainwindow/tests/task_frame_fixture.h"
#include "framework/list_file.h"
#include "framework/loader_control.h"
#include "framework/settings.h"

namespace mainwindow::testing {
namespace {

constexpr std::int64_t kMegabyte = 1024 * 1024;

class TaskRunTest : public TaskFrameTest {
 protected:
  /// Takes `number` (a page whose last step is its second) to its last step.
  void toRunStep(int number) {
    window->doTask(100 + number);
    page(number).PBNext->click();
    ASSERT_EQ(step(number), 1);
  }
  /// How many loader scans began: each shows "Scan..." in the drive list.
  int countScans(const std::function<void()>& action) {
    int scans = 0;
    QObject::connect(window->controls().DCombo, &QComboBox::currentTextChanged, window.get(),
                     [&scans](const QString& text) { scans += text == QStringLiteral("Scan..."); });
    action();
    return scans;
  }
};

TEST_F(TaskRunTest, WithoutALoaderOneRescanThenTheMessageAndNoTask) {
  // -1: the last scan found loaders that do not pair; that is no loader either.
  for (const int count : {0, -1}) {
    frmMain& main = openShown(count);
    toRunStep(7);
    prompt.asked.clear();
    const int scans = countScans([&] { page(7).PBNext->click(); });
    EXPECT_EQ(scans, 1) << count;
    ASSERT_EQ(prompt.asked.size(), 1u) << count;
    EXPECT_EQ(prompt.asked[0].text, QStringLiteral("Mirabant drive not found!"));
    EXPECT_EQ(prompt.asked[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_FALSE(state.gTaskBusy);
    EXPECT_TRUE(page(7).PBNext->isVisible() && page(7).PBNext->isEnabled());
    EXPECT_FALSE(events(7).contains(QStringLiteral("Check device...")));
    (void)main;
    window.reset();
  }
}

TEST_F(TaskRunTest, TheBarIsNeverPaintedWithTheCaptionOfAnotherFill) {
  openShown();
  window->doShowTaskPage(1, false);
  TaskPageFrame& frame = *window->controls().page[1];
  QProgressBar& bar = *frame.controls().Progress;
  bar.show();
  frame.setProgressFill(50);
  frame.setProgressCaption(QStringLiteral("50%"));
  QCoreApplication::processEvents();

  struct PaintedStates final : QObject {
    QStringList seen;  // "fill caption" at each paint
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        const auto* painted = static_cast<QProgressBar*>(watched);
        seen << QStringLiteral("%1 %2").arg(painted->value()).arg(painted->text());
      }
      return false;
    }
  } recorder;
  bar.installEventFilter(&recorder);
  // As an engine ends a burn and starts preparing the next disc.
  frame.setProgressFill(100);
  frame.setProgressCaption(QStringLiteral("100%"));
  QCoreApplication::processEvents();
  frame.setProgressFill(0);
  frame.setProgressCaption(QStringLiteral("Preparation started..."));
  QCoreApplication::processEvents();
  ASSERT_FALSE(recorder.seen.isEmpty());
  for (const QString& painted : recorder.seen)
    EXPECT_TRUE(painted == "100 100%" || painted == "0 Preparation started...") << painted.toStdString();
}

TEST_F(TaskRunTest, BuildIsoModeNeedsNoLoaderAndNoDeviceCheck) {
  frmMain& main = openShown(0);
  main.doTask(101);
  addDataDisc(QStringLiteral("DATA"), kMegabyte);
  named<QRadioButton>("DataMode", 1)->click();
  page(1).PBNext->click();
  SetCellText(*named<QTableWidget>("vsPH", 1), 0, 0, QStringLiteral("/images/"));
  main.doCheckDataPage();
  page(1).PBNext->click();
  engine.discs = 1;
  QString panelCaption;
  engine.whileRunning = [&] { panelCaption = page(1).ETPANEL->caption(); };
  const int scans = countScans([&] { page(1).PBNext->click(); });
  EXPECT_EQ(scans, 0);
  ASSERT_EQ(engine.calls.size(), 1u);
  EXPECT_TRUE(engine.calls[0].buildIso);
  EXPECT_EQ(panelCaption, QStringLiteral("File progress:"));
  EXPECT_FALSE(events(1).contains(QStringLiteral("Check device...")));
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(TaskRunTest, StopDuringABurnLogsStopWritingOnceAndAbortsOnce) {
  frmMain& main = openShown();
  toRunStep(4);
  burn.size = 1'000'000;
  burn.step = 10;  // never ends by itself
  engine.watchBurn = true;
  engine.discs = 3;
  engine.whileRunning = [&] {
    QTimer::singleShot(50, &main, [&] { page(4).PBStop->click(); });
  };
  page(4).PBNext->click();

  const QStringList lines = events(4);
  EXPECT_EQ(lines.count(QStringLiteral("Stop writing...")), 1) << lines.join('\n').toStdString();
  EXPECT_EQ(burn.aborts, 1);
  EXPECT_TRUE(lines.contains(QStringLiteral("Task stop by user.")));
  EXPECT_EQ(column(*page(4).vsDiscLOG, 3), QStringList{"Stop"});
  EXPECT_FALSE(page(4).PBStop->isVisible());
  EXPECT_TRUE(page(4).PBNext->isVisible() && page(4).PBBack->isVisible());
  EXPECT_FALSE(state.gTaskBusy);
  EXPECT_FALSE(state.gPlayChime);
}

// A desktop that logs out ends the program with SIGTERM or SIGHUP while a task runs, and a
// person in the terminal that started it with Ctrl-C (SIGINT): the task stops as Stop stops it,
// then the window closes as Task > Close does, which writes the settings with the language
// chosen at the first start.
TEST_F(TaskRunTest, ATerminationSignalStopsTheTaskThenClosesTheWindowAndKeepsTheSettings) {
  ::setenv("MIRABANT_SYSROOT", emptyRoot.path().toLocal8Bit().constData(), 1);
  windows.chosenLanguage = 4;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(::strsignal(signal));
    QFile::remove(state.gOptionsFile);
    frmMain* main = start();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(framework::testing::WaitForFirstStart(*main, 300));
    struct sigaction handling {};
    ASSERT_EQ(::sigaction(signal, nullptr, &handling), 0);
    ASSERT_NE(handling.sa_handler, SIG_DFL) << "the signal would end the program at once";
    state.gLoaderCount = 1;
    toRunStep(4);
    burn.size = 1'000'000;
    burn.step = 10;  // never ends by itself
    burn.aborts = 0;
    engine.watchBurn = true;
    engine.discs = 3;
    engine.whileRunning = [signal] { ::raise(signal); };
    bool stoppedByTheTest = false;  // keeps a task that the signal did not stop from hanging
    QTimer::singleShot(20000, main, [&] {
      stoppedByTheTest = true;
      page(4).PBStop->click();
    });
    page(4).PBNext->click();

    EXPECT_FALSE(stoppedByTheTest) << "the signal did not stop the task";
    EXPECT_EQ(burn.aborts, 1);
    EXPECT_TRUE(events(4).contains(QStringLiteral("Task stop by user.")));
    EXPECT_EQ(column(*page(4).vsDiscLOG, 3), QStringList{"Stop"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 10000))
        << "the window stayed open";
    const QSettings written(state.gOptionsFile, QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Language/Default")).toString(), QStringLiteral("4"));
    endStarted();
  }
}

// Loader commands and scans let the window take clicks while they run; a run clicked then
// must not start its engine inside the command's wait, where the engine's own loader commands
// would be refused as busy.
TEST_F(TaskRunTest, ARunClickedWhileALoaderCommandRunsStartsOnceItHasEnded) {
  attachLoaders(1, 3);
  open();
  activate();
  ASSERT_EQ(state.gLoaderCount, 1);
  toRunStep(7);
  const struct {
    const char* name;
    int command;
  } commands[] = {{"Load Disc", command_base::kCommand + 4},
                  {"Reset", command_base::kCommand + 5}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    engine.calls.clear();
    bool clickedWhileBusy = false;
    bool busyWhenTheEngineRan = false;
    engine.whileRunning = [&] { busyWhenTheEngineRan = state.gCommandBusy; };
    QTimer::singleShot(20, window.get(), [&] {
      clickedWhileBusy = state.gCommandBusy;
      page(7).PBNext->click();
      EXPECT_FALSE(page(7).PBNext->isEnabled() || page(7).PBBack->isEnabled())
          << "the buttons wait with the click";
    });
    window->doTask(command.command);
    ASSERT_TRUE(clickedWhileBusy);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !engine.calls.empty() && !state.gTaskBusy; }, 20000));
    EXPECT_EQ(engine.calls.size(), 1u);
    EXPECT_FALSE(busyWhenTheEngineRan);
    EXPECT_TRUE(page(7).PBNext->isEnabled() && page(7).PBBack->isEnabled());
  }
}

TEST_F(TaskRunTest, ATaskWithoutResultRowsLeavesTheRecordFileUntouched) {
  writeProgramFile(QStringLiteral("OutputLOG.mbf"),
                   "MirabantList\t1\n2\t7\nDisc #\tOutput time\tTask type\tTask result\tDisc type"
                   "\tVolume ID\tNote\n1\t09:00:00 12/15/26\tBurn Data\tSuccess\tCD-R\tOLD\t\n");
  const QString file = QDir(ProgramFolder()).filePath(QStringLiteral("OutputLOG.mbf"));
  const QDateTime written = QFileInfo(file).lastModified();
  frmMain& main = openShown();
  toRunStep(8);
  engine.discs = 0;
  QTest::qWait(20);
  page(8).PBNext->click();
  EXPECT_EQ(engine.calls.size(), 1u);
  EXPECT_EQ(main.controls().vsLOG->rowCount(), 1);
  EXPECT_EQ(QFileInfo(file).lastModified(), written);
  EXPECT_FALSE(events(8).contains(QStringLiteral("Disc output log saved.")));
  EXPECT_FALSE(page(8).PBDiscLog->item(1)->isEnabled());
}

TEST_F(TaskRunTest, ASecondRunAfterALongFirstOneStartsFromAFreshSummary) {
  frmMain& main = openShown();
  toRunStep(7);
  engine.discs = 3;
  page(7).PBNext->click();
  ASSERT_GT(page(7).vsEventLOG->rowCount() + 1, 10);
  page(7).PBNext->click();
  const QStringList lines = events(7);
  EXPECT_EQ(lines.first(), QStringLiteral("Ready to erase rewritable disc."));
  EXPECT_FALSE(lines.contains(QStringLiteral("Check device...")));
  EXPECT_EQ(page(7).vsDiscLOG->rowCount(), 3) << "only the second run's rows";
  EXPECT_EQ(main.controls().vsLOG->rowCount(), 6) << "each run's rows reached the record once";
}

TEST_F(TaskRunTest, OptionsDialogWritesTheSettingsAndSetsTheStartPageBoxes) {
  DesktopModalWindows desktop(prompt);
  services.windows = &desktop;
  frmMain& main = open();
  ASSERT_TRUE(main.controls().OPChk[0]->isChecked());
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* options = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
    if (!options) return;
    answer.stop();
    options->OPT(0)->setChecked(false);
    options->OPT(2)->setChecked(true);
    options->CMD_Click(frmOptions::kOk);
  });
  answer.start(10);
  main.controls().EXBar->item(QStringLiteral("MORE"))->click();
  EXPECT_FALSE(answer.isActive()) << "the dialog opened and was answered";
  EXPECT_FALSE(main.controls().OPChk[0]->isChecked());
  EXPECT_FALSE(state.gPlaySound);
  EXPECT_TRUE(state.gFinalize);
  EXPECT_EQ(framework::ReadIniValue(QStringLiteral("Task"), QStringLiteral("PlaySound"), {},
                                    state.gOptionsFile),
            QStringLiteral("0"));
  EXPECT_EQ(framework::ReadIniValue(QStringLiteral("Burn"), QStringLiteral("Finalize"), {},
                                    state.gOptionsFile),
            QStringLiteral("1"));
}

class ImageProjects final : public ImageProjectRoutines {
 public:
  QStringList opened;
  void doOpenImageProject(const QString& path) override { opened << path; }
  void doSaveImageProject() override {}
};

/// A window whose recent-project list holds projects and whose image page only notes the
/// projects it is asked to open.
class RecentProjectRunTest : public TaskRunTest {
 protected:
  /// The list holds one row for each of `paths`, which are Burn Image projects.
  void keepRecent(const QStringList& paths) {
    QByteArray text = "MirabantList\t1\n" + QByteArray::number(paths.size() + 1) +
                      "\t3\nProject name\tTask type\tFile path\n";
    for (const QString& path : paths)
      text += QFileInfo(path).completeBaseName().toUtf8() + "\tBurn Image\t" + path.toUtf8() +
              "\n";
    writeProgramFile(QStringLiteral("RecentPRJ.mbf"), text);
    services.imageProjects = &projects;
  }
  ImageProjects projects;
};

TEST_F(RecentProjectRunTest, OpenByDoubleClickAndCommandAndGrowOnSave) {
  keepRecent({"/x/a.BIP", "/x/b.BIP"});
  frmMain& main = open();
  QTableWidget& list = *main.controls().vsPRJ;
  list.setCurrentCell(1, 0);  // as the first click of a double click does
  emit list.cellDoubleClicked(1, 0);
  list.setCurrentCell(0, 0);
  main.doTask(1101);
  EXPECT_EQ(projects.opened, (QStringList{"/x/b.BIP", "/x/a.BIP"}))
      << "a double click opens its row once; Open opens the current row";

  main.recentProjects().update(QStringLiteral("/x/b.BIP"));
  EXPECT_EQ(column(list, 2), (QStringList{"/x/b.BIP", "/x/a.BIP"}));
  framework::ListRows stored =
      framework::ReadListFile(QDir(ProgramFolder()).filePath(QStringLiteral("RecentPRJ.mbf")));
  ASSERT_EQ(stored.size(), 3);
  EXPECT_EQ(stored[1][2], QStringLiteral("/x/b.BIP"));
}

// A double click on a recent project while a task runs is refused, as the menu's Open is: the
// project would replace a list that the task reads.
TEST_F(RecentProjectRunTest, NoneOpensWhileATaskRuns) {
  keepRecent({"/x/a.BIP"});
  frmMain& main = openShown();
  QTableWidget& list = *main.controls().vsPRJ;
  toRunStep(7);
  bool tried = false;
  engine.whileRunning = [&] {
    tried = state.gTaskBusy;
    list.setCurrentCell(0, 0);
    emit list.cellDoubleClicked(0, 0);
  };
  page(7).PBNext->click();
  ASSERT_EQ(engine.calls.size(), 1u);
  EXPECT_TRUE(tried) << "the double click came while the task ran";
  EXPECT_TRUE(projects.opened.isEmpty());
  emit list.cellDoubleClicked(0, 0);
  EXPECT_EQ(projects.opened, QStringList{"/x/a.BIP"}) << "the same double click after the task";
}

// The road of one task on the window: start page, Burn Data page, each step, Run with a burn
// the progress timer follows, events and result rows on the page, the record on the start page.
TEST_F(TaskRunTest, AWholeTaskFromTheStartPageToTheRecord) {
  frmMain& main = openShown();
  const MainControls& c = main.controls();
  c.EXBar->item(QStringLiteral("TASK01"))->click();
  ASSERT_EQ(c.CTAB->currentIndex(), 1);
  EXPECT_EQ(step(1), 0);
  addDataDisc(QStringLiteral("PHOTOS"), 100 * kMegabyte);
  addDataDisc(QStringLiteral("MUSIC"), 200 * kMegabyte);
  EXPECT_EQ(column(*named<QTableWidget>("vsDisc", 1), 2), (QStringList{"PHOTOS", "MUSIC"}));

  page(1).PBNext->click();
  EXPECT_EQ(step(1), 1);
  page(1).PBNext->click();
  EXPECT_EQ(step(1), 2);
  EXPECT_EQ(events(1).first(), QStringLiteral("Ready to burn data disc."));
  EXPECT_EQ(events(1).size(), 7);

  engine.watchBurn = true;
  engine.discs = 2;
  bool busyDuringTask = false;
  bool stopShown = false;
  bool menusOff = false;
  int tabDuringTask = -1;
  engine.whileRunning = [&] {
    busyDuringTask = state.gTaskBusy;
    stopShown = page(1).PBStop->isVisible() && !page(1).PBNext->isVisible();
    menusOff = !c.cmdTask->isEnabled();
    clickTab(*c.CTAB, 0);
    tabDuringTask = c.CTAB->currentIndex();
    main.grab().save(QDir(OutputFolder()).filePath(QStringLiteral("task_running.png")));
  };
  page(1).PBNext->click();

  EXPECT_TRUE(busyDuringTask);
  EXPECT_TRUE(stopShown);
  EXPECT_TRUE(menusOff);
  EXPECT_EQ(tabDuringTask, 1);
  const QStringList lines = events(1);
  EXPECT_EQ(lines.mid(7, 4), (QStringList{"Check device...", "Engine starts.", "Load disc #1",
                                          "Start writing disc..."}));
  EXPECT_EQ(lines.count(QStringLiteral("Close session...")), 2);
  EXPECT_EQ(lines.last(), QStringLiteral("Disc output log saved."));
  EXPECT_EQ(column(*page(1).vsDiscLOG, 5), (QStringList{"VOL1", "VOL2"}));
  EXPECT_TRUE(page(1).PBDiscLog->item(1)->isEnabled());
  EXPECT_TRUE(page(1).PBEventLog->item(1)->isEnabled());
  EXPECT_FALSE(state.gTaskBusy);
  EXPECT_TRUE(state.gPlayChime);
  EXPECT_EQ(page(1).PBNext->text(), QStringLiteral("&Burn")) << "the page stays on its last step";

  main.doTask(100);
  EXPECT_EQ(c.CTAB->currentIndex(), 0);
  EXPECT_EQ(column(*c.vsLOG, 5), (QStringList{"VOL1", "VOL2"}));
  EXPECT_TRUE(c.cmdLOG->item(1)->isEnabled());
  const framework::ListRows stored =
      framework::ReadListFile(QDir(ProgramFolder()).filePath(QStringLiteral("OutputLOG.mbf")));
  ASSERT_EQ(stored.size(), 3);
  EXPECT_EQ(stored[1][5], QStringLiteral("VOL1"));

  // Read back at once: it lives in the test program's own folder, not beside the screenshots
  // that another run of this build may be writing.
  const QString pdf = QDir(ProgramFolder()).filePath(QStringLiteral("record.pdf"));
  prompt.printerSetups.push_back([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  main.doTask(1201);
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(reader.waitForFinished(20000));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Disc Output Tub Record"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("VOL2")));
}

// The window as the host of the real Build ISO engine and the disc library: the image is read
// back by xorriso, and its row reaches the record.
TEST_F(TaskRunTest, TheBuildIsoEngineRunsOnTheWindow) {
  services.engines = nullptr;
  services.operation = nullptr;
  QTemporaryDir sources;
  QTemporaryDir images;
  QFile readme(sources.filePath(QStringLiteral("readme.txt")));
  ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
  readme.write(QByteArray(70000, 'r'));
  readme.close();

  frmMain& main = openShown(0);
  main.doTask(101);
  burning::DataDiscList& discs = main.dataDiscList();
  discs.doNewDisc(QStringLiteral("Backup One"));
  discs.addContent({discs.lastDiscKey(), false, QStringLiteral("readme.txt"), readme.fileName(),
                    70000 + 4096});
  main.doShowDataDiscs();
  named<QRadioButton>("DataMode", 1)->click();
  page(1).PBNext->click();
  SetCellText(*named<QTableWidget>("vsPH", 1), 0, 0, images.path());
  main.doCheckDataPage();
  page(1).PBNext->click();
  page(1).PBNext->click();

  const QString image = QDir(images.path()).filePath(QStringLiteral("Backup One.iso"));
  ASSERT_TRUE(QFileInfo::exists(image)) << events(1).join('\n').toStdString();
  QProcess xorriso;
  xorriso.start(QStringLiteral("xorriso"), {QStringLiteral("-indev"), image, QStringLiteral("-find"),
                                            QStringLiteral("/"), QStringLiteral("-type"),
                                            QStringLiteral("f")});
  ASSERT_TRUE(xorriso.waitForFinished(20000));
  EXPECT_TRUE(xorriso.readAllStandardOutput().contains("/readme.txt"));
  EXPECT_EQ(column(*page(1).vsDiscLOG, 3), QStringList{"Success"});
  EXPECT_EQ(column(*main.controls().vsLOG, 5), QStringList{"Backup One"});
  EXPECT_TRUE(events(1).contains(QStringLiteral("Disc output log saved.")));
}

// The window as the host of the real Burn Data engine: a simulated loader feeds one blank
// disc, the disc library burns it, the loader puts it into the tub, and xorriso reads it back.
TEST_F(TaskRunTest, TheBurnDataEngineBurnsADiscThroughTheWindow) {
  services.engines = nullptr;
  services.operation = nullptr;
  QTemporaryDir sources;
  QFile readme(sources.filePath(QStringLiteral("readme.txt")));
  ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
  readme.write(QByteArray(70000, 'r'));
  readme.close();
  attachLoaders(1, 1);
  frmMain& main = open();
  framework::ScanLoaders(main, false);  // the start-up scan without its arm reset
  ASSERT_EQ(state.gLoaderCount, 1);

  main.doTask(101);
  burning::DataDiscList& discs = main.dataDiscList();
  discs.doNewDisc(QStringLiteral("WINDOW"));
  discs.addContent({discs.lastDiscKey(), false, QStringLiteral("readme.txt"), readme.fileName(),
                    70000 + 4096});
  main.doShowDataDiscs();
  page(1).PBNext->click();
  page(1).PBNext->click();
  page(1).PBNext->click();

  EXPECT_EQ(column(*page(1).vsDiscLOG, 3), QStringList{"Success"})
      << events(1).join('\n').toStdString();
  EXPECT_EQ(column(*main.controls().vsLOG, 5), QStringList{"WINDOW"});
  EXPECT_EQ(system->loader(0).tubDiscs(), std::vector<std::string>{"disc-1"});
  const QDir tub(QString::fromStdString((system->root() / "sim" / "loader1" / "tub").string()));
  const QStringList burned = tub.entryList({QStringLiteral("*-disc-1.img")}, QDir::Files);
  ASSERT_EQ(burned.size(), 1);
  QProcess xorriso;
  xorriso.start(QStringLiteral("xorriso"),
                {QStringLiteral("-indev"), tub.filePath(burned[0]), QStringLiteral("-find"),
                 QStringLiteral("/"), QStringLiteral("-type"), QStringLiteral("f")});
  ASSERT_TRUE(xorriso.waitForFinished(20000));
  EXPECT_TRUE(xorriso.readAllStandardOutput().contains("/readme.txt"));
  EXPECT_FALSE(state.gTaskBusy);
}

}  // namespace
}  // namespace mainwindow::testing
