// Burns a data disc holding a folder tree onto blank discs of a simulated loader (disc files the
// real disc library writes) with the Burn Data engine, as many copies as asked, and prints for
// each copy the seconds the engine spent on the disc from its layout to its result row, the
// disc flushed to the disk. The loader's fixed pauses (disc change, settle wait, eject) lie
// outside that span. Used by scripts/bench-burn-data.sh, which runs it beside xorriso and cat.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "burning/tasks/burn_data.h"
#include "burning/tasks/pressmate_state.h"
#include "framework/loader_control.h"
#include "headless_host.h"
#include "sim/simulator.h"
#include "framework/testing/silent_loader_host.h"

namespace {
namespace fs = std::filesystem;

using framework::testing::SilentLoaderHost;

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
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <source folder> <name on the disc> [copies]\n", argv[0]);
    return 2;
  }
  const fs::path source = fs::absolute(argv[1]);
  const int copies = argc == 4 ? std::atoi(argv[3]) : 1;
  if (copies < 1 || copies > 100) return 2;

  burning::PressmateState state;
  state.profile = framework::pressmateProfile();
  framework::bindAppState(state);

  sim::SystemSpec spec;
  spec.loaders.emplace_back();
  for (int copy = 1; copy <= copies; ++copy)
    spec.loaders[0].tank.push_back(
        {"bench" + std::to_string(copy), 0x11, platform::DiscState::Blank, {}});
  sim::SimulatedSystem system(spec);
  ::setenv("MIRABANT_SYSROOT", system.root().c_str(), 1);
  fs::current_path(system.root());
  SilentLoaderHost loaderHost;
  framework::ScanLoaders(loaderHost, false);

  burning::testing::HeadlessHost host;
  host.options.copies = static_cast<std::int16_t>(copies);
  host.options.plannedCount = static_cast<std::int16_t>(copies);
  host.loader = {1, QChar(system.loader(0).driveLetter())};
  const int position = host.discs.doNewDisc(QStringLiteral("BENCH"));
  host.discs.addContent({host.discs.disc(position).discKey, true, QString::fromLocal8Bit(argv[2]),
                         QString::fromStdString(source.string()), treeBytes(source)});

  QElapsedTimer clock;
  std::vector<double> seconds;
  host.onEvent = [&](const QString& line) {
    if (line.startsWith(QStringLiteral("Burn disc title:"))) clock.start();
  };
  host.onRow = [&](const framework::tasks::TaskResultRow&) {
    flush(system.loader(0).driveNode());
    seconds.push_back(clock.elapsed() / 1000.0);
  };
  burning::doBurnData(host);

  bool good = host.rows.size() == static_cast<std::size_t>(copies);
  for (const auto& row : host.rows)
    good = good && row[framework::tasks::TaskResultRow::TaskResult] == QStringLiteral("Success");
  if (!good || seconds.size() != host.rows.size()) {
    std::fprintf(stderr, "the burn did not succeed:\n%s\n", qPrintable(host.events.join('\n')));
    return 1;
  }
  const auto tub = system.root() / "sim" / "loader1" / "tub";
  for (const auto& entry : fs::directory_iterator(tub))
    std::fprintf(stderr, "disc %s: %lld bytes\n", entry.path().filename().c_str(),
                 static_cast<long long>(entry.file_size()));
  for (const double copySeconds : seconds) std::printf("%.3f ", copySeconds);
  std::printf("\n");
  return 0;
}
