// The sources of the burning tasks on the window, with the real engines, disc library and
// loader library on a simulated loader: names as the files have them on the disc, and sources
// that cannot be read, found before the first disc is loaded or when they go while the task
// runs, with the discs of the tank counted in the simulated loader's tank folder.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include "burning/mainwindow/tests/task_frame_fixture.h"
#include "framework/loader_control.h"
#include "framework/settings.h"
#include "framework/testing/ordinary_user.h"
#include "framework/windows/file_list.h"
#include "framework/windows/frm_browse.h"

namespace mainwindow::testing {
namespace {

enum Task { kBurnData, kBuildIso, kBurnImage };

const char* nameOf(Task task) {
  switch (task) {
    case kBurnData: return "BurnData";
    case kBuildIso: return "BuildIso";
    case kBurnImage: return "BurnImage";
  }
  return "";
}

class TaskSourcesTest : public TaskFrameTest {
 protected:
  TaskSourcesTest() {
    services.engines = nullptr;  // the real engines
    services.operation = nullptr;
  }

  /// The window with one simulated loader whose tank holds `discs` blank DVD-R, scanned.
  frmMain& openWithTank(int discs) {
    attachLoaders(1, discs);
    frmMain& main = open();
    framework::ScanLoaders(main, false);  // the start-up scan without its arm reset
    EXPECT_EQ(state.gLoaderCount, 1);
    return main;
  }

  QStringList discsIn(const char* bin) const {
    const QDir folder(QString::fromStdString((system->root() / "sim" / "loader1" / bin).string()));
    return folder.entryList({QStringLiteral("*.img")}, QDir::Files, QDir::Name);
  }

  QString makeFile(const QString& relative, const QByteArray& content = "data") {
    const QString path = files.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }

  /// A data disc titled `title` with `sources` (files or folders), on the Burn Data page.
  void addDataDisc(const QString& title, const QStringList& sources) {
    burning::DataDiscList& discs = window->dataDiscList();
    discs.doNewDisc(title);
    for (const QString& source : sources)
      discs.addContent({discs.lastDiscKey(), QFileInfo(source).isDir(),
                        QFileInfo(source).fileName(), source, 4096});
    window->doShowDataDiscs();
  }

  /// Fills `task`'s page with `sources` as a person would and goes to its last step.
  void fillPage(Task task, const QStringList& sources) {
    if (task == kBurnImage) {
      window->doTask(106);
      prompt.openFileNames.push_back(sources);
      named<QPushButton>("PBSelect", 6)->click();
      page(6).PBNext->click();
      page(6).PBNext->click();
      return;
    }
    window->doTask(101);
    addDataDisc(QStringLiteral("SOURCES"), sources);
    if (task == kBuildIso) named<QRadioButton>("DataMode", 1)->click();
    page(1).PBNext->click();
    if (task == kBuildIso) {
      SetCellText(*named<QTableWidget>("vsPH", 1), 0, 0, images.path());
      window->doCheckDataPage();
    }
    page(1).PBNext->click();
  }
  static int pageOf(Task task) { return task == kBurnImage ? 6 : 1; }

  /// Runs `action` once, when `page`'s event list first shows a line beginning with `start`.
  void onEventLine(int number, const QString& start, std::function<void()> action) {
    QTableWidget& log = *page(number).vsEventLOG;
    auto done = std::make_shared<bool>(false);
    const auto look = [&log, start, action, done] {
      if (*done) return;
      for (int row = 0; row < log.rowCount(); ++row)
        if (CellText(log, row, 1).startsWith(start)) {
          *done = true;
          action();
          return;
        }
    };
    QObject::connect(log.model(), &QAbstractItemModel::dataChanged, &log, look);
    QObject::connect(log.model(), &QAbstractItemModel::rowsInserted, &log, look);
  }

  QStringList messages() const {
    QStringList texts;
    for (const auto& question : prompt.asked)
      if (question.kind == QStringLiteral("message"))
        texts << question.title + ": " + question.text;
    return texts;
  }

  QTemporaryDir files;
  QTemporaryDir images;
};

// A backslash is an ordinary character of a name: items chosen in the browser of the page's
// own Add keep their whole names in the list and on the burned disc, and two files that differ
// only before a backslash are no duplicates.
TEST_F(TaskSourcesTest, NamesHoldingABackslashReachTheDiscWhole) {
  openWithTank(1);
  window->doTask(101);
  QLineEdit& title = *named<QLineEdit>("FileName", 1);
  title.setText(QStringLiteral("WHOLE"));
  QTest::keyClick(&title, Qt::Key_Return);
  makeFile(QStringLiteral("items/report\\2024.txt"), "the year");
  makeFile(QStringLiteral("items/a\\b/inner.txt"), "inside");
  makeFile(QStringLiteral("items/a\\x"), "first");
  makeFile(QStringLiteral("items/b\\x"), "second");
  framework::WriteIniValue(QStringLiteral("Browser"), QStringLiteral("Default"),
                           files.filePath(QStringLiteral("items")), state.gOptionsFile);

  bool browsed = false;
  QTimer::singleShot(0, [&] {
    auto* browser = qobject_cast<framework::windows::frmBrowse*>(QApplication::activeModalWidget());
    ASSERT_NE(browser, nullptr);
    browser->fileList().currentView()->selectAll();
    browser->findChild<QPushButton*>(QStringLiteral("CMD1"))->click();  // Add
    browsed = true;
    browser->findChild<QPushButton*>(QStringLiteral("CMD0"))->click();  // Done
  });
  named<QPushButton>("PBAddFiles", 1)->click();
  ASSERT_TRUE(browsed);

  EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
  QStringList shown;
  const QTableWidget& contents = *named<QTableWidget>("vsContents", 1);
  for (int row = 0; row < contents.rowCount(); ++row) shown << CellText(contents, row, 2);
  shown.sort();
  EXPECT_EQ(shown, (QStringList{"a\\b", "a\\x", "b\\x", "report\\2024.txt"}));

  page(1).PBNext->click();
  page(1).PBNext->click();
  page(1).PBNext->click();  // Burn
  EXPECT_EQ(column(*page(1).vsDiscLOG, 3), QStringList{"Success"})
      << events(1).join('\n').toStdString();
  ASSERT_EQ(discsIn("tub").size(), 1);
  const QString tub = QString::fromStdString((system->root() / "sim" / "loader1" / "tub").string());
  const QString disc = tub + '/' + discsIn("tub").front();
  QProcess xorriso;
  xorriso.start(QStringLiteral("xorriso"), {QStringLiteral("-indev"), disc, QStringLiteral("-find"),
                                            QStringLiteral("/"), QStringLiteral("-type"),
                                            QStringLiteral("f")});
  ASSERT_TRUE(xorriso.waitForFinished(20000));
  QStringList found =
      QString::fromUtf8(xorriso.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  found.sort();
  EXPECT_EQ(found, (QStringList{"'/a\\b/inner.txt'", "'/a\\x'", "'/b\\x'", "'/report\\2024.txt'"}));
}

// Sources gone before Run: no disc is loaded, and one message names them, a line each.
class MissingBeforeRunTest : public TaskSourcesTest, public ::testing::WithParamInterface<Task> {};

TEST_P(MissingBeforeRunTest, TheRunDoesNotStartAndNamesThem) {
  const Task task = GetParam();
  openWithTank(3);
  const bool imageTask = task == kBurnImage;
  const QString kept =
      makeFile(imageTask ? QStringLiteral("kept.iso") : QStringLiteral("folder/kept.txt"));
  const QString gone =
      makeFile(imageTask ? QStringLiteral("gone.iso") : QStringLiteral("gone.txt"));
  const QString alsoGone =
      makeFile(imageTask ? QStringLiteral("also gone.iso") : QStringLiteral("gone folder/in.txt"));
  const QString alsoGoneSource = imageTask ? alsoGone : QFileInfo(alsoGone).path();
  fillPage(task, {gone, imageTask ? kept : QFileInfo(kept).path(), alsoGoneSource});
  QFile::remove(gone);
  QDir(alsoGoneSource).removeRecursively();
  QFile::remove(alsoGoneSource);
  const int number = pageOf(task);
  prompt.asked.clear();
  page(number).PBNext->click();  // Burn, Build or Burn Image

  const QString named = gone + "\r\n" + alsoGoneSource + "\r\n";
  const QString expected =
      imageTask ? "Error: The image file: " + named +
                   "could not be read. Put it back or take it out of the list."
             : "Error: The file or folder: " + named +
                   "could not be read. Put it back or take it out of the disc content.";
  EXPECT_EQ(messages(), QStringList{expected});
  EXPECT_EQ(discsIn("tank").size(), 3) << "no disc was loaded";
  EXPECT_TRUE(page(number).vsDiscLOG->rowCount() == 0);
  EXPECT_FALSE(events(number).contains(QStringLiteral("Check device...")));
  EXPECT_TRUE(QDir(images.path()).isEmpty()) << "no image was built";
  EXPECT_TRUE(!page(number).PBNext->isHidden() && page(number).PBNext->isEnabled());
  EXPECT_FALSE(state.gTaskBusy || state.gCommandBusy);
}

INSTANTIATE_TEST_SUITE_P(Tasks, MissingBeforeRunTest,
                         ::testing::Values(kBurnData, kBuildIso, kBurnImage),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// As an ordinary user (root may read anything): a file of a folder on the disc that the user
// may not read is named before any disc is loaded.
TEST_F(TaskSourcesTest, ASourceTheUserMayNotReadStopsTheRunBeforeAnyDisc) {
  QString output;
  if (const auto child = framework::testing::RerunAsOrdinaryUser(output)) {
    EXPECT_EQ(*child, 0) << output.toStdString();
    return;
  }
  openWithTank(3);
  makeFile(QStringLiteral("folder/readable.txt"));
  const QString locked = makeFile(QStringLiteral("folder/deep/locked.txt"));
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
  fillPage(kBurnData, {files.filePath(QStringLiteral("folder"))});
  prompt.asked.clear();
  page(1).PBNext->click();  // Burn

  EXPECT_EQ(messages(), QStringList{"Error: The file or folder: " + locked +
                                    "\r\ncould not be read. Put it back or take it out of the "
                                    "disc content."});
  EXPECT_EQ(discsIn("tank").size(), 3);
  EXPECT_EQ(page(1).vsDiscLOG->rowCount(), 0);
}

// A source gone once the first disc is in the burner: that disc's row names it, the task ends,
// and the other two discs stay in the tank.
struct GoneDuringRunCase {
  Task task;
  const char* namedLine;  // before the path
  const char* result;
  const char* note;
};

class GoneDuringRunTest : public TaskSourcesTest,
                          public ::testing::WithParamInterface<GoneDuringRunCase> {};

TEST_P(GoneDuringRunTest, EndsTheTaskWithItsRowAndLeavesTheTank) {
  const GoneDuringRunCase& c = GetParam();
  openWithTank(3);
  const QString gone = makeFile(c.task == kBurnImage ? QStringLiteral("gone.iso")
                                                     : QStringLiteral("gone.txt"));
  fillPage(c.task, {gone});
  const int number = pageOf(c.task);
  named<QComboBox>("DiscNum", number)->setCurrentIndex(2);  // three copies
  onEventLine(number, QStringLiteral("Load disc #1"), [gone] { QFile::remove(gone); });
  page(number).PBNext->click();

  EXPECT_EQ(column(*page(number).vsDiscLOG, 3), QStringList{c.result});
  EXPECT_EQ(column(*page(number).vsDiscLOG, 6), QStringList{c.note});
  EXPECT_TRUE(events(number).contains(QLatin1String(c.namedLine) + ' ' + gone))
      << events(number).join('\n').toStdString();
  EXPECT_TRUE(events(number).contains(QStringLiteral("Error: Task interrupted by read error.")));
  EXPECT_EQ(discsIn("tub").size(), 1);
  EXPECT_EQ(discsIn("tank").size(), 2) << "the other discs stay in the tank";
  EXPECT_FALSE(state.gTaskBusy);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, GoneDuringRunTest,
    ::testing::Values(
        GoneDuringRunCase{kBurnData, "Data access error.", "Error", "Data access error."},
        GoneDuringRunCase{kBurnImage, "ISO file not found.", "Error", "ISO file not found."}),
    [](const auto& info) { return std::string(nameOf(info.param.task)); });

}  // namespace
}  // namespace mainwindow::testing
