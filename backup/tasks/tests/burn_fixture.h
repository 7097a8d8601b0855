#pragma once
// What the backup task tests share: the backup application's state bound for the test, a
// simulated loader in force as the system root, analyses of generated source trees, and a few
// file helpers.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backup/engine/backup_analysis.h"
#include "backup/engine/stowmate_state.h"
#include "backup/tasks/backup_host.h"
#include "backup/tasks/backup_task.h"
#include "framework/loader_control.h"
#include "framework/tasks/testing/recording_host.h"
#include "framework/testing/qt_printers.h"
#include "sim/simulator.h"
#include "framework/testing/silent_loader_host.h"

namespace backup {
namespace fs = std::filesystem;
using platform::DiscState;

constexpr int kDvdR = 0x11;
constexpr int kDvdRom = 0x10;
constexpr std::int64_t kDiscBytes = 3 * 1048576;  // the discs of these tests hold 3 MiB

inline sim::Disc blank(const std::string& name) { return {name, kDvdR, DiscState::Blank, {}}; }
inline sim::Disc pressed(const std::string& name) { return {name, kDvdRom, DiscState::Closed, {}}; }

class TestHost : public framework::tasks::testing::RecordingHost, public virtual BackupHost {
 public:
  void addBoldEvent(const QString& text) override {
    doAddEvent(text);
    boldEvents << text;
  }
  void appendErrorRow(const ErrorListRow& row) override { errorRows.push_back(row); }
  QString lastErrorPath() override { return errorRows.empty() ? QString() : errorRows.back().path; }
  std::vector<ErrorListRow> errorRows;
  QStringList boldEvents;
};

using framework::testing::SilentLoaderHost;

/// One simulated loader whose tank holds `discs`, in force as the system root and the current
/// folder while it lives, its burner found by the disc library.
class Machine {
 public:
  explicit Machine(std::vector<sim::Disc> discs) : Machine(withLoader(std::move(discs))) {}
  /// A system root of `spec` (one without loaders: sim::SystemSpec{}).
  explicit Machine(const sim::SystemSpec& spec) {
    system_ = std::make_unique<sim::SimulatedSystem>(spec);
    ::setenv("MIRABANT_SYSROOT", system_->root().c_str(), 1);
    fs::current_path(system_->root());
    SilentLoaderHost host;
    framework::ScanLoaders(host, false);
  }
  ~Machine() {
    fs::current_path(previousFolder_);
    ::unsetenv("MIRABANT_SYSROOT");
  }
  sim::SimulatedLoader& loader() { return system_->loader(0); }
  char driveLetter() { return loader().driveLetter(); }
  /// The image of the disc named `name` in `bin` ("tub", "reject").
  fs::path disc(const std::string& bin, const std::string& name) const {
    for (const auto& entry : fs::directory_iterator(system_->root() / "sim" / "loader1" / bin))
      if (entry.path().filename().string().ends_with("-" + name + ".img")) return entry.path();
    return {};
  }

 private:
  static sim::SystemSpec withLoader(std::vector<sim::Disc> discs) {
    sim::SystemSpec spec;
    spec.loaders.emplace_back();
    spec.loaders[0].tank = std::move(discs);
    return spec;
  }

  const fs::path previousFolder_ = fs::current_path();
  std::unique_ptr<sim::SimulatedSystem> system_;
};

class NoAnalysisPrompts final : public AnalysisHost {
 public:
  void pump() override {}
  bool cancelRequested() const override { return false; }
  void showProgress(AnalysisPhase, const QString&) override {}
  void askIgnoreName(const QString&, NameProblem) override {}
};

inline std::string bytesOf(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>(seed + (k * 131 + k / 7) % 251);
  return bytes;
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

/// The backup application's state, bound while the test lives (before the host is made).
struct BoundState {
  BoundState() {
    state.profile = framework::stowmateProfile();
    state.gAppTitle = state.profile.title;
    framework::bindAppState(state);
  }
  ~BoundState() { framework::unbindAppState(); }
  StowmateState state;
};


/// The analysis of a project whose items are `sources`, over discs of kDiscBytes, splitting
/// files above 1 MiB; its backup log goes into `workFolder` (ending in '/').
inline BackupAnalysis AnalyseSources(const std::vector<fs::path>& sources,
                                     const QString& workFolder, const QString& excludeMask = {}) {
  AnalysisRequest request;
  for (const fs::path& source : sources)
    request.sources.push_back({QString::fromStdString(source.string()), true});
  request.includeMask = QStringLiteral("*");
  request.excludeMask = excludeMask;
  request.settings.discType = DiscType::Dvd;
  request.settings.fileSizeMb = 1;
  request.settings.discSizeMb = 1;
  request.projectName = QStringLiteral("Project");
  request.workFolder = workFolder;
  request.analysisTime = 1710229501;
  request.capacities = {kDiscBytes, kDiscBytes};
  NoAnalysisPrompts prompts;
  return AnalyzeBackup(request, prompts);
}

/// The same for a project whose one item is the folder `source`.
inline BackupAnalysis AnalyseFolder(const fs::path& source, const QString& workFolder,
                                    const QString& excludeMask = {}) {
  return AnalyseSources({source}, workFolder, excludeMask);
}

/// A project with contents named `name`, burned onto DVDs of kDiscBytes, its analysis written
/// into `workFolder`, ending after `stopLimit` failed discs.
inline BackupTaskProject DvdProject(const QString& name, const QString& workFolder,
                                    int stopLimit = 1) {
  BackupTaskProject project;
  project.hasContents = true;
  project.name = name;
  project.discTypeText = QStringLiteral("DVD 4.7 GB");
  project.discCapacity = kDiscBytes;
  project.stopLimit = stopLimit;
  project.workFolder = workFolder;
  return project;
}

/// The project window's part of the backup task: the analysis of `source` (and `moreSources`)
/// into `workFolder`, a scripted ready-to-burn answer, and what the window gets afterwards.
class BackupTaskTestHost final : public TestHost, public BackupTaskHost {
 public:
  std::optional<BackupAnalysis> analyse() override {
    ++analyses;
    std::vector<fs::path> items{source};
    items.insert(items.end(), moreSources.begin(), moreSources.end());
    return AnalyseSources(items, workFolder);
  }
  std::optional<DiscRange> askRange(const ReadyToBurnFacts& facts) override {
    asked.push_back(facts);
    if (wholeSet) return DiscRange{1, facts.discs};
    return range;
  }
  void rescanLoaders() override {
    ++rescans;
    SilentLoaderHost scan;
    framework::ScanLoaders(scan, false);
  }
  void moveResultsToRecord() override { recordMoves += static_cast<int>(rows.size()); }
  void playChime() override { ++chimes; }
  void saveProjectSummary(const ProjectRowSummary& summary) override { summaries.push_back(summary); }

  fs::path source;
  std::vector<fs::path> moreSources;  // project items after `source`
  QString workFolder;
  std::optional<DiscRange> range = DiscRange{1, 1};
  bool wholeSet = false;  // the ready question chooses every disc of the set
  int analyses = 0;
  int rescans = 0;
  int recordMoves = 0;
  int chimes = 0;
  std::vector<ReadyToBurnFacts> asked;
  std::vector<ProjectRowSummary> summaries;
};

}  // namespace backup
