#pragma once
// Keeping the desktop's hands off the discs that the loader feeds. A desktop automounts an
// inserted disc, and its mount holds the drive's node open so that the tray's eject fails while
// the arm goes on. While an AutomountInhibitor lives, the session's manager is asked to mount
// nothing (org.gnome.SessionManager, where the session offers it); before an eject,
// releaseDesktopMount unmounts what the desktop mounted anyway (udisks2 on the system bus).
// Without a bus or such a service there is nothing to do, and nothing fails.
// Thread: UI. Each D-Bus call blocks for at most kDesktopCallTimeoutMs.
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

inline constexpr int kDesktopCallTimeoutMs = 2000;

class AutomountInhibitor {
 public:
  /// Asks the session bus's session manager to stop automounting; `appId` and `reason` are
  /// what the session shows of it.
  AutomountInhibitor(const QString& appId, const QString& reason);
  /// Gives the inhibition back.
  ~AutomountInhibitor();
  AutomountInhibitor(const AutomountInhibitor&) = delete;
  AutomountInhibitor& operator=(const AutomountInhibitor&) = delete;

  /// Whether the session manager granted it.
  bool held() const { return cookie_.has_value(); }

 private:
  std::optional<std::uint32_t> cookie_;
};

/// Unmounts every file system that udisks2 knows to be mounted from `node`. True when nothing of
/// it is mounted afterwards (nothing was, or there is no udisks2 to ask); false when a mount
/// refused to go.
bool releaseDesktopMount(const std::filesystem::path& node);

}  // namespace platform
