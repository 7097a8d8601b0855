#pragma once
// frmRestore, "Restore Backup": the engine window in which the user restores a backup set from
// its discs. A two-step wizard: step 1 takes the target folder (kept in [Restore] Folder) and
// the restore options (replace mode, skipping of system and opened files, the chime, the
// separation of bad discs), step 2 shows the summary, runs the restore and keeps its event
// list, disc results and error list. While a restore runs, Next and Back are hidden, Stop
// shows, step changes, loader commands and closing are refused.
//
// The restore's two questions go to `questions` (the dialogs when none is given).
// Thread: UI only. Restore blocks in the engine, which pumps events.
#include <QString>
#include <array>
#include <memory>

#include "backup/mainwindow/engine_window.h"
#include "backup/restore/restore_backup.h"
#include "backup/restore/restore_host.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace backup {

/// The restore's questions answered by the ready-to-restore and file-exists dialogs.
class RestoreDialogs final : public RestoreQuestions {
 public:
  bool confirmBackupSet(const ReadyToRestoreFacts& facts) override;
  ReplaceAnswer askReplace(const ReplaceQuestion& question) override;
};

/// The step 1 controls by their design names.
struct RestoreOptionControls {
  QLineEdit* vsPH = nullptr;  // the target folder, typed or chosen with Browse
  QPushButton* PBBrowse = nullptr;
  QGroupBox* FRM3 = nullptr;
  std::array<QRadioButton*, 4> RestoreOpt{};
  QCheckBox* SkipSystem = nullptr;
  QCheckBox* SkipOpen = nullptr;
  std::array<QCheckBox*, 2> OPT{};  // 0 chime, 1 separate bad discs
};

class frmRestore final : public EngineWindow, public virtual RestoreHost {
  Q_OBJECT

 public:
  explicit frmRestore(const EngineWindowLinks& links, RestoreQuestions* questions = nullptr,
                      QWidget* parent = nullptr);
  ~frmRestore() override;

  const RestoreOptionControls& options() const { return o_; }

  /// Step 1's check of the target folder: a message, step 1 and the folder picker when it is
  /// empty or names no existing folder; otherwise it is kept in [Restore] Folder.
  bool doCheckTargetFolder();
  /// The Restore button: the target check, a loader (one rescan when none is known; without one
  /// an event line and a message), then the restore as the window's task, from a fresh summary.
  void doRestoreTask();
  /// "Ready to Restore Backup Data." and the choices, as the first lines of the event list.
  void doShowTaskSummary(int page) override;
  void RestoreOpt_Click(int index);
  void PBBrowse_Click();

  // RestoreHost.
  void enableStop() override;
  bool confirmBackupSet(const ReadyToRestoreFacts& facts) override;
  ReplaceAnswer askReplace(const ReplaceQuestion& question) override;

 protected:
  void Form_Activate() override;
  void Form_Unload() override;

 private:
  void buildOptions();
  void arrangeOptions();
  void doInitControls();
  void goToStep(int step);
  bool loaderFound();
  RestoreRequest requestOfControls() const;

  RestoreOptionControls o_;
  RestoreDialogs dialogs_;
  RestoreQuestions& questions_;
};

}  // namespace backup
