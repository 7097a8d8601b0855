// The sources of the burning tasks on the window, with the real engines, disc library and
// loader library on a simulated loader: names as the files have them on the disc.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "burning/mainwindow/tests/task_frame_fixture.h"
#include "framework/loader_control.h"
#include "framework/settings.h"
#include "framework/windows/file_list.h"
#include "framework/windows/frm_browse.h"

namespace mainwindow::testing {
namespace {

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

  QStringList messages() const {
    QStringList texts;
    for (const auto& question : prompt.asked)
      if (question.kind == QStringLiteral("message")) texts << question.title + ": " + question.text;
    return texts;
  }

  QTemporaryDir files;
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
  EXPECT_EQ(column(*page(1).vsDiscLOG, 3), QStringList{"Success"}) << events(1).join('\n').toStdString();
  ASSERT_EQ(discsIn("tub").size(), 1);
  const QString disc = QString::fromStdString((system->root() / "sim" / "loader1" / "tub").string()) +
                       '/' + discsIn("tub").front();
  QProcess xorriso;
  xorriso.start(QStringLiteral("xorriso"), {QStringLiteral("-indev"), disc, QStringLiteral("-find"),
                                            QStringLiteral("/"), QStringLiteral("-type"),
                                            QStringLiteral("f")});
  ASSERT_TRUE(xorriso.waitForFinished(20000));
  QStringList found = QString::fromUtf8(xorriso.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  found.sort();
  EXPECT_EQ(found, (QStringList{"'/a\\b/inner.txt'", "'/a\\x'", "'/b\\x'", "'/report\\2024.txt'"}));
}

}  // namespace
}  // namespace mainwindow::testing
