#pragma once
// The backup application's settings in "Options.mbf" (gOptionsFile): the four option flags, the
// failed-disc and split-threshold list indexes, the restore mode and the language; and the work
// folder, which is worked out at every start rather than stored. Thread: UI. Reading never fails
// (a missing or empty value gives its default); writing ignores failures.
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace backup {

struct StowmateState;

/// The flags ([Task] PlaySound, BadDisc; [Burn] Finalize, AutoErase), [Burn] StopTask (its first
/// digit), SplitSize and SplitSize2 (their first two characters) and [Restore] Default (its first
/// digit; above 3 it reads as 1). The language is read apart, later in the start-up.
void LoadStowmateSettings(StowmateState& state);

/// Writes every key that LoadStowmateSettings reads, and [Language] Default, from the state.
void SaveStowmateSettings(const StowmateState& state);

/// The language number as stored (its first digit; 0 when missing).
int LoadStowmateLanguage(const StowmateState& state);

/// The folder for the work files (the backup log's work copy, the burn error logs): a private
/// folder (mode 0700, a name of its own) made in the system's temporary folder for the life of
/// the object and removed with it; when none can be made there, the folder "TEMP" in the program
/// folder, or the program folder itself (MakeTempFolder). Its path always ends in '/'.
class WorkFolder {
 public:
  explicit WorkFolder(const QString& programFolder);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const QString& path() const { return path_; }

 private:
  std::unique_ptr<QTemporaryDir> own_;
  QString path_;
};

}  // namespace backup
