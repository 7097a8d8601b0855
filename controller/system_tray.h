#pragma once
// The notification area (system tray) as the controller uses it: icons added, changed and
// removed by id through one record per call, and the mouse events over an icon reported to its
// owner. Where the desktop has no notification area, every call is taken and nothing shows:
// available() tells the owner so, and nothing else changes. Thread: UI.
#include <QHash>
#include <QIcon>
#include <QString>
#include <memory>

class QSystemTrayIcon;

namespace controller {

/// The owner's callback message for its icon, and the mouse events it is told of.
inline constexpr int kTrayCallbackMessage = 512;
inline constexpr int kMouseLeftUp = 514;
inline constexpr int kMouseLeftDoubleClick = 515;
inline constexpr int kMouseRightUp = 517;
inline constexpr int kMouseMiddleUp = 520;

/// Receives the callback message of its icons with the mouse event that happened there.
class TrayIconOwner {
 public:
  virtual ~TrayIconOwner() = default;
  virtual void onTrayMouse(int callbackMessage, int mouseEvent) = 0;
};

/// Which fields of a record count.
enum TrayFlag : int { kTrayMessage = 1, kTrayIcon = 2, kTrayTip = 4 };
/// A tip holds at most this many characters, its terminating NUL included.
inline constexpr int kTrayTipCapacity = 64;

struct TrayRecord {
  TrayIconOwner* owner = nullptr;
  int id = 0;
  int flags = 0;
  int callbackMessage = 0;
  QIcon icon;
  QString tip;  // cut to kTrayTipCapacity - 1 characters
};

/// The desktop's side: one call per record.
class NotificationArea {
 public:
  virtual ~NotificationArea() = default;
  virtual bool available() const = 0;
  virtual void add(const TrayRecord& record) = 0;
  virtual void modify(const TrayRecord& record) = 0;
  virtual void remove(const TrayRecord& record) = 0;
};

/// The desktop's notification area through Qt. Icons are made only while the desktop has one.
class DesktopNotificationArea final : public NotificationArea {
 public:
  DesktopNotificationArea();
  ~DesktopNotificationArea() override;
  bool available() const override;
  void add(const TrayRecord& record) override;
  void modify(const TrayRecord& record) override;
  void remove(const TrayRecord& record) override;

 private:
  QHash<int, QSystemTrayIcon*> icons_;
};

/// The tray methods of the controller window: icons by id, each id's owner remembered for the
/// calls that change or remove it. Results of the area are not looked at.
class SystemTray {
 public:
  explicit SystemTray(NotificationArea& area) : area_(area) {}

  /// Adds an icon with message, icon and tip (flags 7) under a new id, which it returns: one
  /// above the ids handed out so far, the first being 1.
  int AddToSystemTray(TrayIconOwner& owner, int callbackMessage, const QIcon& icon,
                      const QString& tip);
  /// Changes only the tip of icon `id` (flags 4).
  void ModifySystemTrayTip(int id, const QString& tip);
  /// Removes icon `id` (flags 7) and forgets the owners of every id.
  void DeleteFromSystemTray(int id);

  NotificationArea& area() const { return area_; }

 private:
  TrayRecord recordFor(int id, int flags) const;

  NotificationArea& area_;
  int trayIdCount_ = 0;
  std::unique_ptr<QHash<QString, TrayIconOwner*>> trayOwners_;  // made on first use
};

}  // namespace controller
