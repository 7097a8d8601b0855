// Opens one folder in the file browser, offscreen, selects every item and adds them as a person
// does: a click on Select All, then on Add. The add work takes each selected item the way the
// applications' routines do (deselect it, mark it taken, show its path in the add-files window,
// pump events every 50 ms so that Abort stays live) and does nothing else with it, so the time
// is the browser's and the hand-over's. Prints the seconds from going to the folder to the end
// of Add; its three parts and the counts go to stderr. Used by scripts/bench-browser.sh beside
// `find`.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>

#include "framework/app_state.h"
#include "framework/windows/add_files_host.h"
#include "framework/windows/bench/bench_session.h"
#include "framework/windows/browse_selection.h"
#include "framework/windows/file_list.h"
#include "framework/windows/frm_add_files.h"
#include "framework/windows/frm_browse.h"

namespace {

class TakingHost final : public QObject, public framework::windows::AddFilesHost {
 public:
  int taken = 0;

  void doGetFiles() override {
    auto& state = framework::G();
    auto* window = qobject_cast<framework::windows::frmAddFiles*>(state.gAddFilesForm.data());
    framework::windows::BrowseItems* items = framework::windows::CurrentBrowseSelection();
    QElapsedTimer sincePump;
    for (int item = 1; items && item <= items->itemCount() && !state.gCancel; ++item) {
      if (!items->isSelected(item)) continue;
      items->setSelected(item, false);
      items->clearAvailable(item);
      window->setMessage(0, items->itemPath(item));
      ++taken;
      if (!sincePump.isValid() || sincePump.elapsed() >= 50) {
        QCoreApplication::processEvents();
        sincePump.start();
      }
    }
    state.gDone.store(true, std::memory_order_release);
  }
};

}  // namespace

int main(int argc, char** argv) {
  framework::windows::bench::PreferOffscreen();
  QApplication app(argc, argv);
  const QString folder = framework::windows::bench::FolderArgument(argc, argv);
  if (folder.isEmpty()) return 2;
  TakingHost host;
  framework::windows::bench::BenchSession session(host);

  framework::windows::frmBrowse browser(framework::windows::pressmateWindows(),
                                        session.prompt());
  browser.show();
  QCoreApplication::processEvents();
  auto* selectAll = browser.findChild<QCheckBox*>(QStringLiteral("SelectAll"));
  auto* add = browser.findChild<QPushButton*>(QStringLiteral("CMD1"));

  QElapsedTimer clock;
  clock.start();
  if (!browser.goTo(folder)) {
    std::fprintf(stderr, "%s is no folder the browser can show\n", qPrintable(folder));
    return 2;
  }
  QCoreApplication::processEvents();
  const double opened = clock.elapsed() / 1000.0;
  selectAll->click();
  QCoreApplication::processEvents();
  const double selecting = clock.elapsed() / 1000.0 - opened;
  const int selected = browser.selectedCount();
  add->click();
  const double seconds = clock.elapsed() / 1000.0;
  std::fprintf(stderr,
               "%d items: open %.3f s, Select All %.3f s (%d selected), Add %.3f s (%d taken)\n",
               browser.fileList().itemCount(), opened, selecting, selected,
               seconds - opened - selecting, host.taken);
  std::printf("%.3f\n", seconds);
  browser.accept();
  return host.taken > 0 && host.taken == selected ? 0 : 1;
}
