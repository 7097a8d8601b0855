// The restore benchmark's two steps, used by scripts/bench-restore.sh:
//   make <tree> <images folder> <disc MB>: backs the tree up onto discs of that size (burned
//     by the backup burn on a simulated loader) and keeps their images as backup<n>.img;
//   restore <images folder> <target folder>: restores the set from those images, fed by a
//     simulated loader, and prints the seconds spent restoring: for each disc, from the moment
//     its type is known (reading its tree and, on disc 1, the backup log included) to its
//     result row. The loader's fixed pauses (disc change, settle wait, eject) lie outside.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "backup/engine/backup_analysis.h"
#include "backup/engine/stowmate_state.h"
#include "backup/restore/restore_backup.h"
#include "backup/tasks/backup_burn.h"
#include "framework/loader_control.h"
#include "framework/tasks/testing/recording_host.h"
#include "sim/simulator.h"
#include "framework/testing/silent_loader_host.h"

namespace {
namespace fs = std::filesystem;
using namespace backup;

constexpr std::int64_t kMiB = 1048576;

using framework::testing::SilentLoaderHost;

class NoPrompts final : public AnalysisHost {
 public:
  void pump() override {}
  bool cancelRequested() const override { return false; }
  void showProgress(AnalysisPhase, const QString&) override {}
  void askIgnoreName(const QString&, NameProblem) override {}
};

class BurnHost final : public framework::tasks::testing::RecordingHost, public virtual BackupHost {
 public:
  void addBoldEvent(const QString& text) override { doAddEvent(text); }
  void appendErrorRow(const ErrorListRow&) override {}
  QString lastErrorPath() override { return {}; }
};

class BenchHost final : public framework::tasks::testing::RecordingHost,
                        public virtual RestoreHost {
 public:
  void appendErrorRow(const ErrorListRow& row) override {
    std::fprintf(stderr, "error: %s %s\n", qPrintable(row.error), qPrintable(row.path));
  }
  QString lastErrorPath() override { return {}; }
  void addBoldEvent(const QString& text) override { doAddEvent(text); }
  void enableStop() override {}
  bool confirmBackupSet(const ReadyToRestoreFacts&) override { return true; }
  ReplaceAnswer askReplace(const ReplaceQuestion&) override { return ReplaceAnswer::Replace; }
};

/// A simulated loader whose tank holds `discs`, in force as the system root.
std::unique_ptr<sim::SimulatedSystem> machineWith(std::vector<sim::Disc> discs) {
  sim::SystemSpec spec;
  spec.loaders.emplace_back();
  spec.loaders[0].tank = std::move(discs);
  auto system = std::make_unique<sim::SimulatedSystem>(spec);
  ::setenv("MIRABANT_SYSROOT", system->root().c_str(), 1);
  fs::current_path(system->root());
  SilentLoaderHost host;
  framework::ScanLoaders(host, false);
  return system;
}

int make(const fs::path& tree, const fs::path& images, std::int64_t discMb) {
  AnalysisRequest request;
  request.sources = {{QString::fromStdString(tree.string()), true}};
  request.includeMask = QStringLiteral("*");
  request.settings.discType = DiscType::Dvd;
  request.settings.fileSizeMb = 1;
  request.settings.discSizeMb = 1;
  request.projectName = QStringLiteral("Bench");
  request.workFolder = QString::fromStdString(images.string()) + u'/';
  request.analysisTime = 1710229501;
  request.capacities = {discMb * kMiB, discMb * kMiB};
  NoPrompts prompts;
  const BackupAnalysis analysis = AnalyzeBackup(request, prompts);
  const int count = static_cast<int>(analysis.summary.discCount);
  std::vector<sim::Disc> blanks;
  for (int n = 1; n <= count; ++n) blanks.push_back({"b" + std::to_string(n), 0x11, platform::DiscState::Blank, {}});
  const auto system = machineWith(std::move(blanks));
  BurnHost host;
  host.loader = {1, QChar(system->loader(0).driveLetter())};
  BackupBurnRequest burn;
  burn.layout = &analysis.rows;
  burn.discCount = count;
  burn.firstDisc = 1;
  burn.lastDisc = count;
  burn.projectName = QStringLiteral("Bench");
  burn.discCapacity = discMb * kMiB;
  burn.workFolder = request.workFolder;
  burn.startTime = QDateTime::currentDateTime();
  if (doBurnBackup(host, burn).endCode != 0) {
    std::fprintf(stderr, "the backup did not succeed:\n%s\n", qPrintable(host.events.join('\n')));
    return 1;
  }
  const fs::path tub = system->root() / "sim" / "loader1" / "tub";
  for (const auto& entry : fs::directory_iterator(tub)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".img")) continue;
    const auto dash = name.rfind("-b");
    fs::copy_file(entry.path(), images / ("backup" + name.substr(dash + 2)));
  }
  std::fprintf(stderr, "%d backup discs\n", count);
  return 0;
}

/// Every file of `folder` flushed to the disk.
bool flushFolder(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fdatasync(fd) == 0;
    if (::close(fd) != 0 || !flushed) return false;
  }
  return !error;
}

int restore(const fs::path& images, const fs::path& target) {
  std::vector<sim::Disc> discs;
  for (int n = 1; fs::exists(images / ("backup" + std::to_string(n) + ".img")); ++n)
    discs.push_back({"r" + std::to_string(n), 0x11, platform::DiscState::Closed,
                     images / ("backup" + std::to_string(n) + ".img")});
  const auto system = machineWith(std::move(discs));
  // Putting the discs into the simulated tank copies their images: that copy stands for the
  // person who fills the tank, so its writing reaches the disk before the clock runs rather
  // than during the restore it would slow down. Only those copies: the rest of the machine's
  // writing is none of this benchmark's business.
  if (!flushFolder(system->root() / "sim" / "loader1" / "tank")) {
    std::fprintf(stderr, "the tank's images could not be flushed\n");
    return 1;
  }
  BenchHost host;
  host.loader = {1, QChar(system->loader(0).driveLetter())};
  QElapsedTimer clock;
  std::int64_t elapsedMs = 0;
  host.onEvent = [&](const QString& line) {
    if (line.startsWith(QStringLiteral("Disc type:"))) clock.start();
  };
  host.onRow = [&](const framework::tasks::TaskResultRow&) {
    if (!clock.isValid()) return;
    elapsedMs += clock.elapsed();
    clock.invalidate();
  };
  RestoreRequest request;
  request.copy.targetFolder = QString::fromStdString(target.string());
  const RestoreOutcome outcome = doRestoreBackup(host, request);
  if (outcome.endCode != 0 || outcome.discsRestored != static_cast<int>(host.rows.size())) {
    std::fprintf(stderr, "the restore did not succeed:\n%s\n", qPrintable(host.events.join('\n')));
    return 1;
  }
  std::printf("%.3f\n", static_cast<double>(elapsedMs) / 1000.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!(mode == "make" && argc == 5) && !(mode == "restore" && argc == 4)) {
    std::fprintf(stderr, "usage: %s make <tree> <images folder> <disc MB>\n"
                         "       %s restore <images folder> <target folder>\n", argv[0], argv[0]);
    return 2;
  }
  StowmateState state;
  state.profile = framework::stowmateProfile();
  state.gAppTitle = state.profile.title;
  framework::bindAppState(state);
  if (mode == "make") return make(fs::absolute(argv[2]), fs::absolute(argv[3]), std::atoll(argv[4]));
  return restore(fs::absolute(argv[2]), fs::absolute(argv[3]));
}
