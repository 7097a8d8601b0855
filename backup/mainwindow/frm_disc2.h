#pragma once
// frmDisc2, "Ready to Restore Backup": asked once the backup log of a set's first disc has been
// read. It shows the set's figures and asks the user to confirm that this is the backup to
// restore. An unattended restore must not stall here: from its showing the dialog
// counts 60 ticks and then confirms by itself, unless the user pauses it (for good).
//
// The answer travels in the state: gAddFilesMode 1 on OK or when the countdown ran out (the
// opener sets 0 before showing it; Cancel and the close box leave that 0).
// Thread: UI only; AskReadyToRestore blocks in a modal loop until the dialog closes.
#include <QList>

#include "backup/mainwindow/ready_dialog.h"
#include "backup/restore/restore_host.h"
#include "framework/shell/language_table.h"

namespace backup {

class frmDisc2 final : public ReadyDialog {
  Q_OBJECT

 public:
  static constexpr int kOk = kConfirm;

  /// Loads the dialog (texts, placing) and fills it from `facts`; the countdown starts once it
  /// has been shown and ticks every `tickMs`.
  explicit frmDisc2(const ReadyToRestoreFacts& facts, int tickMs = 1000, QWidget* parent = nullptr);

  /// The texts of the dialog, in the order they are applied ([Ready_Prompt]).
  static const QList<mainwindow::TextEntry>& TextTable();

 private:
  void confirm() override;
  void buildControls();
  void Form_Load();
  void fill(const ReadyToRestoreFacts& facts);
};

/// Opens the dialog modally without owner (gAddFilesMode := 0 first) and reads its answer once
/// it has closed: true when confirmed (gAddFilesMode back to 0).
bool AskReadyToRestore(const ReadyToRestoreFacts& facts, int tickMs = 1000);

}  // namespace backup
