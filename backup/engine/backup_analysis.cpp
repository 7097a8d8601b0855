/*
 * Turns a backup request into rows with their discs and a log saved in the work folder. Scan,
 * allocation and saving run in that order, each building on the one before, and the first to fail
 * or be cancelled sets the end and returns what has been gathered. Row 0 stands for the log
 * itself: it goes through the allocation with the others but is left out of the log's own listing.
 */
#include "backup/engine/backup_analysis.h"

#include <QFile>
#include <QFileInfo>
#include <span>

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

// Skips row 0, so the layout must not be empty. The span is a view, valid only while the layout
// keeps its storage.
std::span<const LayoutRow> itemRows(const Layout& rows) {
  return std::span<const LayoutRow>(rows.constData(), static_cast<std::size_t>(rows.size()))
      .subspan(1);
}

AnalysisEnd endOf(ScanEnd end) {
  return end == ScanEnd::Cancelled ? AnalysisEnd::Cancelled : AnalysisEnd::NoSourceData;
}

}  // namespace

BackupAnalysis AnalyzeBackup(const AnalysisRequest& request, AnalysisHost& host) {
  BackupAnalysis analysis;
  const QString folder = request.workFolder.endsWith(u'/') ? request.workFolder
                                                           : request.workFolder + u'/';
  analysis.logPath = folder + kBackupLogWorkName;
  ScanResult scan =
      ScanSources({request.sources, request.includeMask, request.excludeMask,
                   request.settings.discType},
                  host, Layout{backupLogRow(analysis.logPath)});
  // Moved out before the end is tested, so a scan that stops early still hands back its rows and
  // left-out entries.
  analysis.rows = std::move(scan.rows);
  analysis.leftOut = std::move(scan.leftOut);
  if (scan.end != ScanEnd::Complete) {
    analysis.end = endOf(scan.end);
    return analysis;
  }

  QFile::remove(analysis.logPath);
  Layout& rows = analysis.rows;
  host.showProgress(AnalysisPhase::Sorting, QString());
  // The saved file's size is known only after the allocation, so a computed size serves until the
  // last step replaces it.
  rows.front().size = BackupLogSize(itemRows(rows), nullptr);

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
  if (!SaveBackupLog(analysis.logPath, itemRows(rows), analysis.summary)) {
    analysis.end = AnalysisEnd::LogNotWritten;
    return analysis;
  }
  rows.front().size = QFileInfo(analysis.logPath).size();
  return analysis;
}

}  // namespace backup
