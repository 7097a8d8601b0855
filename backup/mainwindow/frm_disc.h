#pragma once
// frmDisc, "Ready to Burn Backup": the last question of a backup before the first disc is
// loaded. It shows the project's figures, asks for the discs in the input tank and lets the
// user burn all N backup discs or a range of them. An unattended backup must not stall here:
// from its showing the dialog counts 60 ticks and then starts by itself, unless the
// user pauses it (for good: the countdown cannot be resumed).
//
// The answer travels in the state: gAddFilesMode 1 on Start (the opener sets 0 before showing
// it, and every other way of closing leaves that 0), gFromDisc and gToDisc, written by Start
// only. Thread: UI only; AskReadyToBurn blocks in a modal loop until the dialog closes.
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "backup/mainwindow/ready_dialog.h"
#include "backup/tasks/ready_to_burn.h"
#include "framework/shell/language_table.h"

class QComboBox;
class QLabel;

namespace backup {

class frmDisc final : public ReadyDialog {
  Q_OBJECT

 public:
  static constexpr int kStart = kConfirm;
  static constexpr int kCountdownTicks = 60;
  static constexpr int kTickMs = 1000;

  /// Loads the dialog (texts, placing) and fills it from `facts`; the countdown starts once it
  /// has been shown and ticks every `tickMs`.
  explicit frmDisc(const ReadyToBurnFacts& facts, int tickMs = kTickMs, QWidget* parent = nullptr);

  /// The texts of the dialog, in the order they are applied ([Ready_Prompt]).
  static const QList<mainwindow::TextEntry>& TextTable();

  QComboBox* FromDisc() const { return FromDisc_; }
  QComboBox* ToDisc() const { return ToDisc_; }
  QLabel* DISC() const { return DISC_; }
  QLabel* DiscType() const { return DiscType_; }

 private:
  void confirm() override;
  void buildControls();
  void Form_Load();
  void fill(const ReadyToBurnFacts& facts);
  void placeValues();
  void doCheckDiscRange();

  QLabel* DiscType_ = nullptr;
  QLabel* DISC_ = nullptr;
  QComboBox* FromDisc_ = nullptr;
  QComboBox* ToDisc_ = nullptr;
};

/// Opens the dialog modally without owner (gAddFilesMode := 0 first) and reads its answer
/// once it has closed: the range on Start (gAddFilesMode back to 0), nothing when the user
/// cancelled or closed it.
std::optional<DiscRange> AskReadyToBurn(const ReadyToBurnFacts& facts,
                                        int tickMs = frmDisc::kTickMs);

}  // namespace backup
