#include "backup/mainwindow/ready_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "backup/mainwindow/ready_countdown.h"
#include "framework/shell/page_builder.h"

namespace backup {

ReadyDialog::ReadyDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {}

void ReadyDialog::startCountdownControls(int tickMs) {
  for (int index : {kConfirm, kCancel, kPause})
    connect(CMD(index), &QPushButton::clicked, this, [this, index] { CMD_Click(index); });
  CMD(kConfirm)->setDefault(true);
  Countdown_ = new ReadyCountdown(*SEC_, *CMD(kConfirm), tickMs, this);
}

QLabel* ReadyDialog::DESC(int index) const {
  return findChild<QLabel*>(mainwindow::Indexed(QStringLiteral("DESC"), index));
}

QLabel* ReadyDialog::LB(int index) const {
  return findChild<QLabel*>(mainwindow::Indexed(QStringLiteral("LB"), index));
}

// Counted from the showing, not from the focus: a window manager that does not focus a new
// dialog would otherwise leave an unattended run waiting for good. The start waits for the
// event loop, so that the dialog is up (and modal) when it lets pending events run.
bool ReadyDialog::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  if (event->type() == QEvent::Show)
    QMetaObject::invokeMethod(this, &ReadyDialog::Form_Activate, Qt::QueuedConnection);
  return handled;
}

void ReadyDialog::Form_Activate() { Countdown_->start(); }

bool ReadyDialog::counting() const { return Countdown_->counting(); }

void ReadyDialog::Timer_Timer() { Countdown_->tick(); }

void ReadyDialog::CMD_Click(int index) {
  switch (index) {
    case kConfirm:
      confirm();
      Countdown_->stop();
      accept();
      break;
    case kCancel:
      Countdown_->stop();
      reject();
      break;
    case kPause:
      CMD(kPause)->setEnabled(false);
      Countdown_->stop();
      DESC(0)->hide();
      SEC_->hide();
      break;
    default: break;
  }
}

}  // namespace backup
