// Burns one data disc holding a folder tree onto a blank disc of a simulated loader (a disc
// file the real disc library writes) with the Burn Data engine, and prints the seconds the
// engine spent on the disc from its layout to its result row, the disc flushed to the disk.
// The loader's fixed pauses (disc change, settle wait, eject) lie outside that span.
// Used by scripts/bench-burn-data.sh, which runs it beside xorriso on the same tree.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "burning/tasks/burn_data.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/loader_control.h"
#include "headless_host.h"
#include "sim/simulator.h"

namespace {
namespace fs = std::filesystem;

class SilentLoaderHost final : public framework::LoaderHost {
 public:
  void setDriveList(const QStringList&) override {}
  void doSetLight(int) override {}
  void doSetcmdItems(int) override {}
};

std::int64_t treeBytes(const fs::path& folder) {
  std::int64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) total += static_cast<std::int64_t>(entry.file_size()) + 4096;
  return total;
}

void flush(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source folder> <name on the disc>\n", argv[0]);
    return 2;
  }
  const fs::path source = fs::absolute(argv[1]);

  burning::PressmateState state;
  state.profile = framework::pressmateProfile();
  framework::bindAppState(state);

  sim::SystemSpec spec;
  spec.loaders.emplace_back();
  spec.loaders[0].tank.push_back({"bench", 0x11, platform::DiscState::Blank, {}});
  sim::SimulatedSystem system(spec);
  ::setenv("MIRABANT_SYSROOT", system.root().c_str(), 1);
  fs::current_path(system.root());
  SilentLoaderHost loaderHost;
  framework::ScanLoaders(loaderHost, false);

  burning::testing::HeadlessHost host;
  host.loader = {1, QChar(system.loader(0).driveLetter())};
  const int position = host.discs.doNewDisc(QStringLiteral("BENCH"));
  host.discs.addContent({host.discs.disc(position).discKey, true, QString::fromLocal8Bit(argv[2]),
                         QString::fromStdString(source.string()), treeBytes(source)});

  QElapsedTimer clock;
  double seconds = -1;
  host.onEvent = [&](const QString& line) {
    if (line.startsWith(QStringLiteral("Burn disc title:"))) clock.start();
  };
  host.onRow = [&](const framework::tasks::TaskResultRow&) {
    flush(system.loader(0).driveNode());
    seconds = clock.elapsed() / 1000.0;
  };
  burning::doBurnData(host);

  const bool good = host.rows.size() == 1 && host.rows[0][framework::tasks::TaskResultRow::TaskResult] ==
                                                 QStringLiteral("Success");
  if (!good || seconds < 0) {
    std::fprintf(stderr, "the burn did not succeed:\n%s\n", qPrintable(host.events.join('\n')));
    return 1;
  }
  const auto tub = system.root() / "sim" / "loader1" / "tub";
  for (const auto& entry : fs::directory_iterator(tub))
    std::fprintf(stderr, "disc %s: %lld bytes\n", entry.path().filename().c_str(),
                 static_cast<long long>(entry.file_size()));
  std::printf("%.3f\n", seconds);
  return 0;
}
