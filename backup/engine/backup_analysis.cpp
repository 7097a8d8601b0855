#include "backup/engine/backup_analysis.h"

#include <QFile>
#include <filesystem>
#include <span>

#include "platform/atomic_file.h"

namespace backup {
namespace {

LayoutRow backupLogRow(const QString& workCopy) {
  LayoutRow row;
  row.flag = RowFlag::ProjectItem;
  row.nameOnDisc = kBackupLogName;
  row.type = RowType::File;
  row.sourcePath = workCopy;
  return row;
}

std::span<const LayoutRow> itemRows(const std::vector<LayoutRow>& rows) {
  return std::span<const LayoutRow>(rows).subspan(1);
}

AnalysisEnd endOf(ScanEnd end) {
  return end == ScanEnd::Cancelled ? AnalysisEnd::Cancelled : AnalysisEnd::NoSourceData;
}

}  // namespace

BackupAnalysis AnalyzeBackup(const AnalysisRequest& request, AnalysisHost& host) {
  BackupAnalysis analysis;
  ScanResult scan = ScanSources(
      {request.sources, request.includeMask, request.excludeMask, request.settings.discType}, host);
  analysis.rows = std::move(scan.rows);
  if (scan.end != ScanEnd::Complete) {
    analysis.end = endOf(scan.end);
    return analysis;
  }

  const QString folder = request.workFolder.endsWith(u'/') ? request.workFolder
                                                           : request.workFolder + u'/';
  analysis.logPath = folder + kBackupLogWorkName;
  QFile::remove(analysis.logPath);
  std::vector<LayoutRow>& rows = analysis.rows;
  rows.insert(rows.begin(), backupLogRow(analysis.logPath));
  rows.front().size = EncodeBackupLog(itemRows(rows), nullptr).size();

  const AllocationResult allocation =
      AllocateDiscs(rows, LimitsOf(request.settings, request.capacities), host);
  if (allocation.end == AllocationEnd::Cancelled) {
    analysis.end = AnalysisEnd::Cancelled;
    return analysis;
  }
  if (allocation.end == AllocationEnd::RowNeverFits) {
    analysis.end = AnalysisEnd::RowNeverFits;
    analysis.failedName = rows[allocation.failedRow].nameOnDisc;
    return analysis;
  }

  analysis.summary = SummarizeLayout(rows, request.projectName.trimmed(), scan.totalBytes,
                                     TimeStamp(request.analysisTime), allocation.discCount);
  const QByteArray log = EncodeBackupLog(itemRows(rows), &analysis.summary);
  if (!platform::writeFileAtomically(std::filesystem::path(analysis.logPath.toStdString()),
                                     std::string_view(log.constData(), log.size()))) {
    analysis.end = AnalysisEnd::LogNotWritten;
    return analysis;
  }
  rows.front().size = log.size();
  return analysis;
}

}  // namespace backup
