/*
 * Puts tray icons on the desktop through QSystemTrayIcon and hands mouse clicks on them back to
 * their owners. SystemTray gives out ids, remembers owners and builds a TrayRecord for each
 * request; the notification area turns that record into a real icon, kept under the id. Clicks
 * travel the other way, from Qt's activation reason to a mouse event code for onTrayMouse.
 */
#include "controller/system_tray.h"

#include <QSystemTrayIcon>

namespace controller {
namespace {

QString cutTip(const QString& tip) { return tip.left(kTrayTipCapacity - 1); }

// Returns 0 for a reason without a mouse event, which the handler connected in add() drops.
int mouseEventOf(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return kMouseLeftUp;
    case QSystemTrayIcon::DoubleClick:
      return kMouseLeftDoubleClick;
    case QSystemTrayIcon::Context:
      return kMouseRightUp;
    case QSystemTrayIcon::MiddleClick:
      return kMouseMiddleUp;
    case QSystemTrayIcon::Unknown:
      break;
  }
  return 0;
}

}  // namespace

DesktopNotificationArea::DesktopNotificationArea() = default;

DesktopNotificationArea::~DesktopNotificationArea() { qDeleteAll(icons_); }

bool DesktopNotificationArea::available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

// Without a system tray nothing is stored, so a later modify() or remove() for that id does
// nothing. An id already present keeps its icon unchanged.
void DesktopNotificationArea::add(const TrayRecord& record) {
  if (!available() || icons_.contains(record.id)) return;
  auto* icon = new QSystemTrayIcon;
  icons_.insert(record.id, icon);
  // Finds the icon by id, so it must already be in icons_.
  modify(record);
  if ((record.flags & kTrayMessage) && record.owner) {
    // Copied out because the handler outlives `record`; the owner must stay alive as long as the
    // icon.
    TrayIconOwner* owner = record.owner;
    const int message = record.callbackMessage;
    QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                     [owner, message](QSystemTrayIcon::ActivationReason reason) {
                       if (const int event = mouseEventOf(reason))
                         owner->onTrayMouse(message, event);
                     });
  }
  icon->show();
}

void DesktopNotificationArea::modify(const TrayRecord& record) {
  QSystemTrayIcon* icon = icons_.value(record.id);
  if (!icon) return;
  if (record.flags & kTrayIcon) icon->setIcon(record.icon);
  if (record.flags & kTrayTip) icon->setToolTip(record.tip);
}

// An unknown id yields a null pointer, and deleting that has no effect.
void DesktopNotificationArea::remove(const TrayRecord& record) { delete icons_.take(record.id); }

int SystemTray::AddToSystemTray(TrayIconOwner& owner, int callbackMessage, const QIcon& icon,
                                const QString& tip) {
  const int id = ++trayIdCount_;
  if (!trayOwners_) trayOwners_ = std::make_unique<QHash<QString, TrayIconOwner*>>();
  trayOwners_->insert(QString::number(id), &owner);
  area_.add({&owner, id, kTrayMessage | kTrayIcon | kTrayTip, callbackMessage, icon, cutTip(tip)});
  return id;
}

void SystemTray::ModifySystemTrayTip(int id, const QString& tip) {
  TrayRecord record = recordFor(id, kTrayTip);
  record.tip = cutTip(tip);
  area_.modify(record);
}

void SystemTray::DeleteFromSystemTray(int id) {
  // Must come before the reset, since recordFor() looks the owner up in trayOwners_.
  area_.remove(recordFor(id, kTrayMessage | kTrayIcon | kTrayTip));
  trayOwners_.reset();
}

TrayRecord SystemTray::recordFor(int id, int flags) const {
  TrayRecord record;
  record.owner = trayOwners_ ? trayOwners_->value(QString::number(id)) : nullptr;
  record.id = id;
  record.flags = flags;
  return record;
}

}  // namespace controller
