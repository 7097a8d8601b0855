// Adds one folder tree through the add-files window, offscreen, the way a data disc's content
// list does: the window starts the work, the work lists the folder and shows each file in the
// window's message grid, pumping events every 50 ms so that Abort stays live. Prints the seconds
// from the window's start to its close. Used by scripts/bench-add-files.sh beside `find`.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "framework/app_state.h"
#include "framework/folder_lister.h"
#include "framework/windows/add_files_host.h"
#include "framework/windows/bench/bench_session.h"
#include "framework/windows/frm_add_files.h"

namespace {

class ListingHost final : public QObject, public framework::windows::AddFilesHost {
 public:
  explicit ListingHost(QString folder) : folder_(std::move(folder)) {}

  std::int64_t files = 0;
  std::int64_t bytes = 0;

  void doGetFiles() override {
    auto& state = framework::G();
    auto* window = qobject_cast<framework::windows::frmAddFiles*>(state.gAddFilesForm.data());
    window->setMessage(0, folder_);
    QElapsedTimer sincePump;
    framework::ListFolderFiles(folder_, [&](const QString& file, std::int64_t size) {
      window->setMessage(1, file);
      ++files;
      bytes += size;
      if (!sincePump.isValid() || sincePump.elapsed() >= 50) {
        QCoreApplication::processEvents();
        sincePump.start();
      }
      return !state.gCancel;
    });
    state.gDone.store(true, std::memory_order_release);
  }

 private:
  QString folder_;
};

}  // namespace

int main(int argc, char** argv) {
  framework::windows::bench::PreferOffscreen();
  QApplication app(argc, argv);
  const QString folder = framework::windows::bench::FolderArgument(argc, argv);
  if (folder.isEmpty()) return 2;
  ListingHost host(folder);
  framework::windows::bench::BenchSession session(host);
  framework::AppState& state = session.state();

  QElapsedTimer clock;
  clock.start();
  state.gAddFilesMode = 0;
  {
    framework::windows::frmAddFiles window(framework::windows::pressmateWindows(),
                                           session.prompt());
    window.exec();
  }
  const double seconds = clock.elapsed() / 1000.0;
  std::fprintf(stderr, "%lld files, %lld bytes\n", static_cast<long long>(host.files),
               static_cast<long long>(host.bytes));
  std::printf("%.3f\n", seconds);
  return host.files > 0 ? 0 : 1;
}
