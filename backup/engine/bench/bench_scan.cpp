// Analyses one folder as a DVD backup project (scan, allocation, backup log) with a host that
// never pumps or cancels, and tells what came out on stderr.
// Usage: backup_bench_scan <folder> <work folder>
#include <QString>
#include <cstdio>
#include <ctime>

#include "backup/engine/backup_analysis.h"

namespace {

class SilentHost final : public backup::AnalysisHost {
 public:
  void pump() override {}
  bool cancelRequested() const override { return false; }
  void showProgress(backup::AnalysisPhase, const QString&) override {}
  void askIgnoreName(const QString&, NameProblem) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> <work folder>\n", argv[0]);
    return 2;
  }
  backup::AnalysisRequest request;
  request.sources = {{QString::fromLocal8Bit(argv[1]), true}};
  request.settings.discType = backup::DiscType::Dvd;
  request.projectName = QStringLiteral("bench");
  request.workFolder = QString::fromLocal8Bit(argv[2]);
  request.analysisTime = std::time(nullptr);
  SilentHost host;
  const backup::BackupAnalysis analysis = backup::AnalyzeBackup(request, host);
  if (analysis.end != backup::AnalysisEnd::Complete) {
    std::fprintf(stderr, "analysis did not complete (%d)\n", static_cast<int>(analysis.end));
    return 1;
  }
  std::fprintf(stderr, "rows %lld, files %lld, split files %lld, discs %lld\n", static_cast<long long>(analysis.rows.size()),
               static_cast<long long>(analysis.summary.fileCount),
               static_cast<long long>(analysis.summary.splitCount),
               static_cast<long long>(analysis.summary.discCount));
  return 0;
}
