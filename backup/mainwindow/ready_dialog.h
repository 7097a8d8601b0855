#pragma once
// What the two ready dialogs (ready to burn, ready to restore) share: three buttons, confirm,
// Cancel and Pause, and a countdown that starts once the dialog has been shown (focused by the
// desktop or not) and presses the confirming button on its last tick, so that an unattended run
// never stalls on the question. Pause stops the countdown for good and hides its line; Cancel
// rejects; confirm stores the answer (the dialog's own `confirm`) and accepts.
// Thread: UI only.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace backup {

class ReadyCountdown;

class ReadyDialog : public QDialog {
  Q_OBJECT

 public:
  enum Command { kConfirm = 0, kCancel = 1, kPause = 2 };

  void CMD_Click(int index);
  /// Once the dialog has been shown: the countdown starts; later calls change nothing.
  void Form_Activate();
  /// One tick of the countdown: the last one presses the confirming button.
  void Timer_Timer();
  bool counting() const;

  QLabel* SEC() const { return SEC_; }
  QLabel* DESC(int index) const;
  QLabel* LB(int index) const;
  QPushButton* CMD(int index) const { return CMD_.at(static_cast<std::size_t>(index)); }

 protected:
  explicit ReadyDialog(QWidget* parent);
  /// Once the derived dialog has built SEC_ and CMD_: wires the buttons and the countdown,
  /// which ticks every `tickMs`.
  void startCountdownControls(int tickMs);
  /// Stores the answer of the confirming button (or of the countdown's end).
  virtual void confirm() = 0;

  bool event(QEvent* event) override;

  QLabel* SEC_ = nullptr;
  std::array<QPushButton*, 3> CMD_{};

 private:
  ReadyCountdown* Countdown_ = nullptr;
};

}  // namespace backup
