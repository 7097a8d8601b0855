#pragma once
// The status lamp of a main window: a coloured ball in the status panel, steady or blinking.
// A blinking code shows its colour for 1,000 ms and yellow for 200 ms, over and over, starting
// with the colour, until the next code. Codes are framework::LampCode; any other code of 4 or
// more stops the blinking and keeps the ball as it is. Thread: UI; the timer ticks there, and
// both doSetLight and the tick let pending events run once so the ball is painted at once.
#include <QObject>
#include <QPixmap>
#include <QTimer>
#include <array>

class QLabel;

namespace mainwindow {

class StatusLamp final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kColourPhaseMs = 1000;
  static constexpr int kYellowPhaseMs = 200;
  static constexpr int kBalls = 4;  // gray, green, yellow, red

  /// `ball` shows the lamp and must outlive this object.
  explicit StatusLamp(QLabel& ball, QObject* parent = nullptr);

  /// The picture of ball `element` (0 gray, 1 green, 2 yellow, 3 red); a null pixmap leaves
  /// that ball empty.
  void setBallPicture(int element, const QPixmap& picture);

  void doSetLight(int code);
  /// The end of a blink phase: the timer calls it; a test may call it instead of waiting.
  void tick();

  /// The ball shown now (0..3), or -1 before any.
  int shownBall() const { return shown_; }
  bool blinking() const { return LightTimer_.isActive(); }
  int phaseMs() const { return LightTimer_.interval(); }

 private:
  void show(int element);

  QLabel& ball_;
  QTimer LightTimer_;
  std::array<QPixmap, kBalls> BALL_;
  int BlinkColor_ = 0;  // 1 green blinks, 2 red blinks
  int shown_ = -1;
};

}  // namespace mainwindow
