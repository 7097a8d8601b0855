// One whole session of the burning application on the offscreen window, driven through its
// controls as a person would: the program's start with a simulated loader, the scan of the
// first activation, each of the seven tasks run once from the start page through its steps on
// the real engines and disc library, the rows of each in the disc output tub record; then a
// second start that shows the record and the recent project again. What the tasks wrote is
// read back with xorriso.
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "burning/mainwindow/commands.h"
#include "burning/mainwindow/tests/task_frame_fixture.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/task_pane.h"
#include "framework/windows/app_main.h"
#include "framework/windows/frm_browse.h"
#include "platform/medium_declaration.h"

namespace mainwindow::testing {
namespace {
namespace fs = std::filesystem;
using platform::DiscState;

constexpr int kDvdRom = 0x10;
constexpr int kDvdR = 0x11;
constexpr int kDvdPlusRw = 0x1A;
enum RecordColumn { kTaskType = 2, kTaskResult = 3, kVolumeId = 5 };

/// The files of an ISO 9660 image or disc as xorriso lists them.
QString filesOn(const QString& image) {
  QProcess xorriso;
  xorriso.start(QStringLiteral("xorriso"), {QStringLiteral("-indev"), image, QStringLiteral("-find"),
                                            QStringLiteral("/"), QStringLiteral("-type"),
                                            QStringLiteral("f")});
  if (!xorriso.waitForFinished(20000)) return {};
  return QString::fromUtf8(xorriso.readAllStandardOutput());
}

class WholeSessionTest : public TaskFrameTest {
 protected:
  WholeSessionTest() {
    services.engines = nullptr;  // the burning tasks' own engines
    services.operation = nullptr;
    attachLoaders(1, 0);
    std::ofstream(fs::path(sources.filePath(QStringLiteral("notes.txt")).toStdString()))
        << std::string(70000, 'n');
  }
  ~WholeSessionTest() override { stop(); }

  /// Starts the program as its main does; the fixture's helpers look at the window it made.
  void start() {
    ASSERT_NE(TaskFrameTest::start(), nullptr);
    activate();
  }
  /// Closes the window as its close box does and ends the program.
  void stop() {
    if (!running) return;
    EXPECT_TRUE(window->close());
    endStarted();
  }

  const MainControls& c() const { return window->controls(); }
  void chooseTask(const char* key) { c().EXBar->item(QString::fromLatin1(key))->click(); }
  void next(int number) { page(number).PBNext->click(); }
  /// Picks `count` in the page's list of disc numbers.
  void chooseDiscCount(int number, int count) {
    QComboBox& list = *named<QComboBox>("DiscNum", number);
    const int item = list.findText(QString::number(count));
    ASSERT_GE(item, 0);
    list.setCurrentIndex(item);
  }
  sim::SimulatedLoader& loader() { return system->loader(0); }

  /// Chooses `folder` in the file browser of the Add button and adds everything it shows.
  void addFolderContents(const QString& folder) {
    QTimer browserOpened;
    QObject::connect(&browserOpened, &QTimer::timeout, [&] {
      auto* browser = qobject_cast<framework::windows::frmBrowse*>(QApplication::activeModalWidget());
      if (!browser) return;
      browserOpened.stop();
      EXPECT_TRUE(browser->goTo(folder));
      browser->findChild<QCheckBox*>(QStringLiteral("SelectAll"))->click();
      browser->findChild<QPushButton*>(QStringLiteral("CMD1"))->click();  // Add
      browser->findChild<QPushButton*>(QStringLiteral("CMD0"))->click();  // Done
    });
    browserOpened.start(10);
    named<QPushButton>("PBAddFiles", 1)->click();
    EXPECT_FALSE(browserOpened.isActive()) << "the browser opened and was used";
  }

  /// Runs the task of `number` from its last step, checks that every disc succeeded and that
  /// its rows went to the top of the record on the start page.
  void runAndCheckRecord(int number) {
    SCOPED_TRACE(number);
    ASSERT_EQ(c().CTAB->currentIndex(), number) << "the page is shown";
    const int recordBefore = c().vsLOG->rowCount();
    next(number);
    EXPECT_FALSE(state.gTaskBusy);
    const QTableWidget& rows = *page(number).vsDiscLOG;
    ASSERT_GT(rows.rowCount(), 0) << events(number).join('\n').toStdString();
    for (const QString& result : column(rows, kTaskResult))
      EXPECT_EQ(result, QStringLiteral("Success")) << events(number).join('\n').toStdString();
    EXPECT_TRUE(events(number).contains(QStringLiteral("Task complete.")));
    EXPECT_EQ(events(number).last(), QStringLiteral("Disc output log saved."));
    c().cmdTask->item(0)->trigger();  // Task > Start page: the page's own tab is the only one shown
    ASSERT_EQ(c().CTAB->currentIndex(), 0);
    ASSERT_EQ(c().vsLOG->rowCount(), recordBefore + rows.rowCount());
    for (const int cell : {kTaskType, kTaskResult, kVolumeId})
      EXPECT_EQ(column(*c().vsLOG, cell).mid(0, rows.rowCount()), column(rows, cell)) << cell;
  }

  /// The file of a disc that went to the output tub.
  QString tubFile(const std::string& disc) const {
    const QDir tub(QString::fromStdString((system->root() / "sim" / "loader1" / "tub").string()));
    const QStringList found =
        tub.entryList({QStringLiteral("*-%1.img").arg(QString::fromStdString(disc))}, QDir::Files);
    return found.size() == 1 ? tub.filePath(found[0]) : QString();
  }

  QTemporaryDir sources;
  QTemporaryDir images;
};

TEST_F(WholeSessionTest, EachTaskOnceThenARestartShowsTheRecordAndTheProject) {
  start();
  ASSERT_EQ(state.gLoaderCount, 1) << "the first activation scanned";
  const QString image = QDir(images.path()).filePath(QStringLiteral("SESSION.iso"));
  const QString grabbed = QDir(images.path()).filePath(QStringLiteral("GRABBED.iso"));
  const QString project = QDir(images.path()).filePath(QStringLiteral("Session.BIP"));

  // Burn Data: a disc titled at the keyboard, a file added through the browser.
  ASSERT_TRUE(loader().addToTank({"data", kDvdR, DiscState::Blank, {}}));
  chooseTask("TASK01");
  QLineEdit& title = *named<QLineEdit>("FileName", 1);
  QTest::keyClicks(&title, QStringLiteral("SESSION"));
  QTest::keyClick(&title, Qt::Key_Return);
  addFolderContents(sources.path());
  ASSERT_EQ(window->dataDiscList().contentRows().size(), 1u);
  next(1);
  next(1);
  runAndCheckRecord(1);
  EXPECT_TRUE(filesOn(tubFile("data")).contains(QStringLiteral("/notes.txt")));

  // Build ISO: the same disc list, written as an image file into a chosen folder.
  chooseTask("TASK01");
  ASSERT_EQ(step(1), 0) << "the page opens at its first step";
  named<QRadioButton>("DataMode", 1)->click();
  next(1);
  prompt.folders = {images.path()};
  named<QPushButton>("PBBrowse", 1)->click();
  next(1);
  runAndCheckRecord(1);
  EXPECT_TRUE(filesOn(image).contains(QStringLiteral("/notes.txt")));

  // Copy Disc: a pressed disc of that image, then an empty disc for its copy.
  ASSERT_TRUE(loader().addToTank({"source", kDvdRom, DiscState::Closed, image.toStdString()}));
  ASSERT_TRUE(loader().addToTank({"copy", kDvdR, DiscState::Blank, {}}));
  chooseTask("TASK04");
  chooseDiscCount(4, 2);
  next(4);
  runAndCheckRecord(4);
  EXPECT_TRUE(filesOn(tubFile("copy")).contains(QStringLiteral("/notes.txt")));

  // Grab Disc Image: a name typed for the one disc, the folder chosen.
  ASSERT_TRUE(loader().addToTank({"pressed", kDvdRom, DiscState::Closed, image.toStdString()}));
  chooseTask("TASK05");
  QLineEdit& name = *named<QLineEdit>("FileName", 5);
  QTest::keyClicks(&name, QStringLiteral("GRABBED"));
  QTest::keyClick(&name, Qt::Key_Return);
  prompt.folders = {images.path()};
  named<QPushButton>("PBBrowse", 5)->click();
  next(5);
  runAndCheckRecord(5);
  EXPECT_TRUE(filesOn(grabbed).contains(QStringLiteral("/notes.txt")));

  // Burn Disc Image: the grabbed image chosen, saved as a project, burned once.
  ASSERT_TRUE(loader().addToTank({"imaged", kDvdR, DiscState::Blank, {}}));
  chooseTask("TASK06");
  prompt.openFileNames.push_back({grabbed});
  named<QPushButton>("PBSelect", 6)->click();
  prompt.saveFileNames.push_back(project);
  named<QPushButton>("PBSaveProject", 6)->click();
  ASSERT_TRUE(QFileInfo::exists(project));
  next(6);
  next(6);
  runAndCheckRecord(6);
  EXPECT_TRUE(filesOn(tubFile("imaged")).contains(QStringLiteral("/notes.txt")));

  // Erase Rewritable Disc: a written DVD+RW, quick erase.
  ASSERT_TRUE(loader().addToTank({"rewritable", kDvdPlusRw, DiscState::Appendable, image.toStdString()}));
  chooseTask("TASK07");
  chooseDiscCount(7, 1);
  next(7);
  runAndCheckRecord(7);
  const auto erased = platform::readMediumDeclaration(tubFile("rewritable").toStdString());
  ASSERT_TRUE(erased.has_value());
  EXPECT_EQ(erased->state, DiscState::Blank);

  // Test Disc: one blank disc.
  ASSERT_TRUE(loader().addToTank({"tested", kDvdR, DiscState::Blank, {}}));
  chooseTask("TASK08");
  chooseDiscCount(8, 1);
  next(8);
  runAndCheckRecord(8);

  ASSERT_EQ(c().vsLOG->rowCount(), 8);
  const QStringList types = column(*c().vsLOG, kTaskType);
  const QStringList volumes = column(*c().vsLOG, kVolumeId);
  stop();

  start();
  EXPECT_EQ(column(*c().vsLOG, kTaskType), types);
  EXPECT_EQ(column(*c().vsLOG, kVolumeId), volumes);
  ASSERT_GE(c().vsPRJ->rowCount(), 1);
  EXPECT_EQ(CellText(*c().vsPRJ, 0, 2), project);
  c().vsPRJ->setCurrentCell(0, 0);
  window->doTask(command_base::kRecent + 1);  // Open
  EXPECT_EQ(c().CTAB->currentIndex(), 6);
  EXPECT_EQ(window->burnImageList().count(), 1);
}

}  // namespace
}  // namespace mainwindow::testing
