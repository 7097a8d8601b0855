#pragma once
// The splash window: the logo with the product name and notice, centred a little above the
// middle of the screen, closing itself 3 seconds after it was created. Showing it never holds
// up the caller. Without a readable logo file it stays unseen for its 3 seconds.
// Thread: UI. The window deletes itself when its time is up.
#include <QPointer>
#include <QWidget>

#include "framework/windows/windows_profile.h"

class QTimer;

namespace framework::windows {

class frmFlash final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kShownMs = 3000;

  /// Creates the splash and starts its timer. Prefer ShowSplash().
  explicit frmFlash(const WindowsProfile& profile);
  bool hasLogo() const { return hasLogo_; }

 private:
  QTimer* Timer1_;
  bool hasLogo_ = false;
};

/// Creates the splash and shows it when it has a logo; returns at once. The pointer turns
/// null when the splash has closed itself.
QPointer<frmFlash> ShowSplash(const WindowsProfile& profile);

}  // namespace framework::windows
