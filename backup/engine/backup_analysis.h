#pragma once
// The analysis of a backup project: its sources scanned into the disc layout (source_scan.h),
// the backup log's own row put first, every row given a disc (disc_allocation.h), and the
// backup log written into the work folder, from where the burn puts it on disc 1 as
// "Mirabant_Backup.log". The layout's discs, counts and log are then what the ready-to-burn
// dialog offers and the burn loop burns. Thread: the caller's (the user-interface thread);
// blocking; events are pumped through the host.
#include <QString>
#include <cstdint>
#include <vector>

#include "backup/engine/analysis_host.h"
#include "backup/engine/backup_log.h"
#include "backup/engine/backup_options.h"
#include "backup/engine/disc_allocation.h"
#include "backup/engine/layout_row.h"
#include "backup/engine/source_scan.h"
#include "framework/app_profile.h"

namespace backup {

struct AnalysisRequest {
  std::vector<ScanSource> sources;  // the project items, in project order
  QString includeMask;
  QString excludeMask;
  ProjectSettings settings;         // disc type and split thresholds
  QString projectName;              // the log's summary takes it with blanks trimmed
  QString workFolder;               // where the log's work copy is written
  std::int64_t analysisTime = 0;    // seconds since 1970-01-01 UTC: the set's backup time
  DiscCapacities capacities;
};

enum class AnalysisEnd {
  Complete,
  Cancelled,      // the user stopped it; the layout is partial
  NoSourceData,   // no project item exists
  RowNeverFits,   // `failedName` cannot be placed on any disc of the project's type
  LogNotWritten,  // the log's work copy could not be written to `logPath`
};

struct BackupAnalysis {
  AnalysisEnd end = AnalysisEnd::Complete;
  Layout rows;  // rows[0] is the backup log's row
  BackupSummary summary;        // discCount is the N of "Backup n/N"
  QString logPath;              // the work copy
  QString failedName;           // RowNeverFits: the name on disc of the row
  std::vector<LeftOutItem> leftOut;  // the source items the set lacks
};

/// Runs the whole analysis. The log's row is placed with the size of a first log version that
/// lacks the summary line and the disc numbers; the final log replaces the work copy
/// atomically and gives the row its final size.
BackupAnalysis AnalyzeBackup(const AnalysisRequest& request, AnalysisHost& host);

/// The texts of the analysis, for the window that shows its progress and its end.
namespace texts {
inline const framework::LangRef kAnalyzeCaption{QStringLiteral("Add_Files"), 6,
                                                QStringLiteral("Analyze backup source data")};
inline const framework::LangRef kSorting{QStringLiteral("Add_Files"), 8,
                                         QStringLiteral("Sorting and calculating...")};
inline const framework::LangRef kIgnoreNameQuestion{
    QStringLiteral("Add_Files"), 4, QStringLiteral("Unsupported Unicode file name, Ignore?")};
inline const framework::LangRef kIgnoreNameTitle{QStringLiteral("Add_Files"), 5,
                                                 QStringLiteral("Ignore File")};
// No language file has these yet; numbers far above the section's texts keep a later
// translation from clashing with them.
inline const framework::LangRef kRowNeverFits{
    QStringLiteral("Event_Message"), 90, QStringLiteral("Error: % does not fit on a backup disc.")};
inline const framework::LangRef kForbiddenCharacterQuestion{
    QStringLiteral("Add_Files"), 90,
    QStringLiteral("File name with a TAB, line break, control character or backslash, which a "
                   "backup disc cannot keep. Ignore?")};
inline const framework::LangRef kLogNotWritten{
    QStringLiteral("Event_Message"), 91, QStringLiteral("Error: the backup log % could not be written.")};
}  // namespace texts

}  // namespace backup
