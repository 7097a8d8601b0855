// Adds every item of one folder to a data disc of MBPressmate's Burn Data page, offscreen, as a
// person does: the main window is opened and activated, the page shown, a disc made with New,
// then Add... opens the file browser, which goes to the folder; a click on Select All, then on
// Add, whose add-files window runs the page's own adding. Prints the seconds from going to the
// folder to the end of Add; its parts, the rows and the disc's size go to stderr. The program
// folder and the system root are private temporary folders (no loader). Used by
// scripts/bench-browser.sh beside `find`.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "burning/mainwindow/desktop_windows.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/tasks/data_disc_list.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/prompt.h"
#include "framework/settings.h"
#include "framework/windows/file_list.h"
#include "framework/windows/frm_browse.h"

namespace {

constexpr int kDataPage = 1;
constexpr int kFirstStartRounds = 500;  // 10 ms each

struct Timings {
  double opened = 0;
  double selecting = 0;
  double adding = 0;
  int items = 0;
  int selected = 0;
  bool reached = false;
};

/// Inside the browser's modal loop: goes to `folder`, clicks Select All and Add, closes it.
void addWholeFolder(const QString& folder, Timings& timings) {
  auto* browser = qobject_cast<framework::windows::frmBrowse*>(QApplication::activeModalWidget());
  if (!browser) return;
  auto* selectAll = browser->findChild<QCheckBox*>(QStringLiteral("SelectAll"));
  auto* add = browser->findChild<QPushButton*>(QStringLiteral("CMD1"));
  QElapsedTimer clock;
  clock.start();
  timings.reached = browser->goTo(folder);
  QCoreApplication::processEvents();
  timings.opened = clock.elapsed() / 1000.0;
  selectAll->click();
  QCoreApplication::processEvents();
  timings.selecting = clock.elapsed() / 1000.0 - timings.opened;
  timings.items = browser->fileList().itemCount();
  timings.selected = browser->selectedCount();
  add->click();
  timings.adding = clock.elapsed() / 1000.0 - timings.opened - timings.selecting;
  browser->accept();
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  QTemporaryDir programFolder;
  QTemporaryDir systemRoot;
  if (!programFolder.isValid() || !systemRoot.isValid()) {
    std::fprintf(stderr, "no temporary folder\n");
    return 2;
  }
  ::setenv("MIRABANT_HOME", programFolder.path().toLocal8Bit().constData(), 1);
  ::setenv("MIRABANT_SYSROOT", systemRoot.path().toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();

  burning::PressmateState state;
  state.profile = framework::pressmateProfile();
  state.gAppTitle = state.profile.title;
  state.gOptionsFile = QDir(programFolder.path()).filePath(QStringLiteral("Options.mbf"));
  // English chosen before: the first start opens no language chooser.
  const QString language = QStringLiteral("Language");
  const QString key = QStringLiteral("Default");
  framework::WriteIniValue(language, key, QStringLiteral("1"), state.gOptionsFile);
  if (framework::ReadIniValue(language, key, {}, state.gOptionsFile) != QLatin1String("1")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(state.gOptionsFile));
    return 2;
  }
  framework::bindAppState(state);
  // Nothing in a folder of new, distinct names asks a question; any asked is counted.
  framework::ScriptedPrompt prompt;
  mainwindow::DesktopModalWindows windows(prompt);
  mainwindow::MainWindowServices services;
  services.prompt = &prompt;
  services.windows = &windows;
  services.showSplash = false;

  int status = 1;
  {
    mainwindow::frmMain window(services);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    for (int round = 0; round < kFirstStartRounds && !window.windowActivated(); ++round) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(10);
    }
    window.doShowTaskPage(kDataPage, false);
    const auto& data = window.pages().data;
    data.FileName->setText(QStringLiteral("Bench"));
    data.PBAdd->click();

    Timings timings;
    QTimer::singleShot(0, &window, [&] { addWholeFolder(folder, timings); });
    data.PBAddFiles->click();

    const burning::DataDiscList& discs = window.dataDiscList();
    const auto rows = static_cast<int>(discs.contentRows().size());
    std::int64_t sum = 0;
    for (const auto& row : discs.contentRows()) sum += row.byteTotal;
    const int current = data.vsContents->currentRow();
    std::fprintf(stderr,
                 "%d items: open %.3f s, Select All %.3f s (%d selected), Add %.3f s; %d rows "
                 "(current row %d), disc %s, %s; %zu questions asked\n",
                 timings.items, timings.opened, timings.selecting, timings.selected,
                 timings.adding, rows, current + 1, qPrintable(discs.disc(1).dataSizeText),
                 qPrintable(discs.disc(1).requirement.discRequired), prompt.asked.size());
    std::printf("%.3f\n", timings.opened + timings.selecting + timings.adding);
    const bool whole = timings.reached && rows > 0 && rows == timings.selected &&
                       current == rows - 1 && discs.disc(1).byteTotal == sum &&
                       prompt.asked.empty();
    status = whole ? 0 : 1;
  }
  framework::unbindAppState();
  return status;
}
