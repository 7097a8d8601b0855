#pragma once
// The countdown of the ready dialogs, which must not stall an unattended run: from the dialog's
// showing it ticks once a second, shows the seconds left ("59 seconds" down to "1 second",
// [Ready_Prompt] 10 and 11) and on its 60th tick presses the dialog's confirming button. Once
// stopped (Pause, or an answer) it cannot be resumed, nor started.
// Thread: UI. The label and the button must outlive the countdown (children of one dialog).
#include <QObject>

class QLabel;
class QPushButton;
class QTimer;

namespace backup {

class ReadyCountdown final : public QObject {
 public:
  static constexpr int kTicks = 60;
  static constexpr int kTickMs = 1000;

  ReadyCountdown(QLabel& secondsLeft, QPushButton& confirm, int tickMs, QObject* parent);

  /// Starts counting on the first call; later calls change nothing.
  void start();
  void stop();
  bool counting() const;
  /// One tick: the last one presses the confirming button.
  void tick();

 private:
  QLabel& secondsLeft_;
  QPushButton& confirm_;
  QTimer* timer_;
  int left_ = kTicks;
  bool started_ = false;
};

}  // namespace backup
