/*
 * Counts down on a timer, updating a label at each tick, and clicks the confirming button when the
 * count runs out.
 */
#include "backup/mainwindow/ready_countdown.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "framework/lang_text.h"

namespace backup {

ReadyCountdown::ReadyCountdown(QLabel& secondsLeft, QPushButton& confirm, int tickMs,
                               QObject* parent)
    : QObject(parent), secondsLeft_(secondsLeft), confirm_(confirm), timer_(new QTimer(this)) {
  timer_->setInterval(tickMs);
  connect(timer_, &QTimer::timeout, this, &ReadyCountdown::tick);
}

void ReadyCountdown::start() {
  if (started_) return;
  // Set before events are processed, so that a nested call to start() returns at once.
  started_ = true;
  QCoreApplication::processEvents();
  left_ = kTicks;
  timer_->start();
}

void ReadyCountdown::stop() {
  // Also blocks a later start() if the countdown had not begun.
  started_ = true;
  timer_->stop();
}

bool ReadyCountdown::counting() const { return timer_->isActive(); }

void ReadyCountdown::tick() {
  // Counting from 60, the 59th tick shows 1 and the 60th arrives here. The timer stops before the
  // click, so no further tick follows while the click is handled.
  if (left_ == 1) {
    timer_->stop();
    confirm_.click();
    return;
  }
  --left_;
  const QString section = QStringLiteral("Ready_Prompt");
  const QString unit = left_ == 1 ? framework::GetLangText(section, 11, QStringLiteral("second"))
                                  : framework::GetLangText(section, 10, QStringLiteral("seconds"));
  secondsLeft_.setText(QString::number(left_) + u' ' + unit);
  secondsLeft_.resize(secondsLeft_.sizeHint().width(), secondsLeft_.height());
  QCoreApplication::processEvents();
}

}  // namespace backup
