#pragma once
// frmDisc2, "Ready to Restore Backup": asked once the backup log of a set's first disc has been
// read. It shows the set's figures and asks the user to confirm that this is the backup to
// restore. An unattended restore must not stall here: from its first activation the dialog
// counts 60 ticks and then confirms by itself, unless the user pauses it (for good).
//
// The answer travels in the state: gAddFilesMode 1 on OK or when the countdown ran out (the
// opener sets 0 before showing it; Cancel and the close box leave that 0).
// Thread: UI only; AskReadyToRestore blocks in a modal loop until the dialog closes.
#include <QDialog>
#include <QList>
#include <array>

#include "backup/restore/restore_host.h"
#include "framework/shell/language_table.h"

class QLabel;
class QPushButton;

namespace backup {

class ReadyCountdown;

class frmDisc2 final : public QDialog {
  Q_OBJECT

 public:
  enum Command { kOk = 0, kCancel = 1, kPause = 2 };

  /// Loads the dialog (texts, placing) and fills it from `facts`; the countdown starts at the
  /// first activation and ticks every `tickMs`.
  explicit frmDisc2(const ReadyToRestoreFacts& facts, int tickMs = 1000, QWidget* parent = nullptr);

  /// The texts of the dialog, in the order they are applied ([Ready_Prompt]).
  static const QList<mainwindow::TextEntry>& TextTable();

  void CMD_Click(int index);
  /// The first activation: the countdown starts; later ones change nothing.
  void Form_Activate();
  /// One tick of the countdown: the last one presses OK.
  void Timer_Timer();

  QLabel* SEC() const { return SEC_; }
  QLabel* DESC(int index) const;
  QLabel* LB(int index) const;
  QPushButton* CMD(int index) const { return CMD_.at(static_cast<std::size_t>(index)); }
  bool counting() const;

 protected:
  bool event(QEvent* event) override;

 private:
  void buildControls();
  void Form_Load();
  void fill(const ReadyToRestoreFacts& facts);

  QLabel* SEC_ = nullptr;
  std::array<QPushButton*, 3> CMD_{};
  ReadyCountdown* Countdown_ = nullptr;
};

/// Opens the dialog modally without owner (gAddFilesMode := 0 first) and reads its answer once
/// it has closed: true when confirmed (gAddFilesMode back to 0).
bool AskReadyToRestore(const ReadyToRestoreFacts& facts, int tickMs = 1000);

}  // namespace backup
