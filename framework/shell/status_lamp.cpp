/*
 * Shows one of four ball pictures in a label and alternates it with yellow while a blinking code
 * is set. doSetLight picks the ball and starts or stops the timer; tick then swaps the phase,
 * reading the timer's own interval to know which phase has just ended.
 */
#include "framework/shell/status_lamp.h"

#include <QCoreApplication>
#include <QLabel>

#include "framework/loader_control.h"

namespace mainwindow {
namespace {

constexpr int kBallGreen = 1;
constexpr int kBallYellow = 2;
constexpr int kBallRed = 3;
constexpr int kBlinkGreen = 1;
constexpr int kBlinkRed = 2;
constexpr int kFirstNonSteadyCode = 4;

}  // namespace

StatusLamp::StatusLamp(QLabel& ball, QObject* parent) : QObject(parent), ball_(ball) {
  LightTimer_.setInterval(kColourPhaseMs);
  connect(&LightTimer_, &QTimer::timeout, this, &StatusLamp::tick);
}

void StatusLamp::setBallPicture(int element, const QPixmap& picture) {
  if (element < 0 || element >= kBalls) return;
  BALL_[element] = picture;
  if (shown_ == element) ball_.setPixmap(picture);
}

void StatusLamp::show(int element) {
  shown_ = element;
  ball_.setPixmap(BALL_[element]);
}

void StatusLamp::doSetLight(int code) {
  LightTimer_.stop();
  if (code >= kFirstNonSteadyCode) {
    // A blink stopped during yellow leaves the interval at 200, which tick would read as the end
    // of a yellow phase, so it is set back to 1000 first.
    LightTimer_.setInterval(kColourPhaseMs);
    if (code == framework::kLampBlinkingGreen) {
      BlinkColor_ = kBlinkGreen;
      show(kBallGreen);
      LightTimer_.start();
    } else if (code == framework::kLampBlinkingRed) {
      BlinkColor_ = kBlinkRed;
      show(kBallRed);
      LightTimer_.start();
    }
  } else if (code >= 0) {
    // Codes 0 to 3 are the ball numbers themselves; a negative code only stops the blinking.
    show(code);
  }
  QCoreApplication::processEvents();
}

void StatusLamp::tick() {
  // After 1000 ms of colour comes yellow for 200; after those 200 the colour kept in BlinkColor_
  // returns for 1000.
  if (LightTimer_.interval() == kColourPhaseMs) {
    show(kBallYellow);
    LightTimer_.setInterval(kYellowPhaseMs);
  } else if (BlinkColor_ == kBlinkGreen) {
    show(kBallGreen);
    LightTimer_.setInterval(kColourPhaseMs);
  } else if (BlinkColor_ == kBlinkRed) {
    show(kBallRed);
    LightTimer_.setInterval(kColourPhaseMs);
  }
  QCoreApplication::processEvents();
}

}  // namespace mainwindow
