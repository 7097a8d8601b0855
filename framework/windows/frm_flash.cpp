/*
 * Builds a frameless window around the logo panel and lets a one-shot timer close it, which also
 * deletes it; ShowSplash() hands out a QPointer because the window goes away by itself.
 */
#include "framework/windows/frm_flash.h"

#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/windows/logo_panel.h"
#include "framework/windows/pictures.h"
#include "framework/windows/twips.h"

namespace framework::windows {

frmFlash::frmFlash(const WindowsProfile& profile)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("frmFlash"));
  setAttribute(Qt::WA_DeleteOnClose);
  const QPixmap logo = ResourcePicture(profile.logoFile);
  hasLogo_ = !logo.isNull();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new LogoPanel(logo, profile, this));
  layout->setSizeConstraint(QLayout::SetFixedSize);

  Timer1_->setSingleShot(true);
  Timer1_->setTimerType(Qt::PreciseTimer);
  connect(Timer1_, &QTimer::timeout, this, &QWidget::close);
  // Started here rather than on showing, so a splash without a logo is closed and deleted as well.
  Timer1_->start(kShownMs);

  if (const QScreen* screen = this->screen(); screen && hasLogo_) {
    // The layout gives the window its size only when asked or shown, and the centring below needs
    // it now.
    adjustSize();
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2,
         area.y() + (area.height() - height()) / 2 - Twips(800));
  }
}

QPointer<frmFlash> ShowSplash(const WindowsProfile& profile) {
  auto* splash = new frmFlash(profile);
  if (splash->hasLogo()) splash->show();
  return splash;
}

}  // namespace framework::windows
