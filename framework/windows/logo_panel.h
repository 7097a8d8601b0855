#pragma once
// The panel of the splash and the about box: the logo picture with the product name and the
// ownership notice in its lower band. Without a picture the panel keeps the logo's size and
// shows the two lines on a plain ground. Names are shown as plain text. Thread: UI.
#include <QLabel>

#include "framework/windows/windows_profile.h"

namespace framework::windows {

class LogoPanel final : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 270;

  LogoPanel(const QPixmap& logo, const WindowsProfile& profile, QWidget* parent = nullptr);
};

}  // namespace framework::windows
