#pragma once
// Finding a drive by its letter and holding it through libburn for the span of one piece of
// work. libburn locks the tray while it holds a drive, so a drive is never kept between calls.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct burn_drive;
struct burn_drive_info;

namespace disclib::detail {

struct DriveAddress {
  char letter = 0;                 // 'D', 'E', ...
  std::filesystem::path node;      // <root>/dev/srN
  bool simulated = false;          // the node is not a block device: a disc image file

  /// What libburn calls the drive: the node of a real drive, "stdio:<node>" for a simulated one.
  std::string libburnAddress() const;
};

/// The drive with that letter ("E", "e:", "E:\..."), when the system root has one.
std::optional<DriveAddress> resolveDrive(std::string_view drivePath);
/// The letter at the start of a text such as "E:\dir" (upper case), or 0.
char driveLetterOf(std::string_view drivePath);

/// Whether the drive has a medium and a closed tray. Opens a real drive's node without
/// grabbing it (no tray lock); a simulated drive is ready when its medium is declared and its
/// door is closed.
bool unitReady(const DriveAddress& address);

enum GrabFlag : int {
  kGrabPlain = 0,
  kGrabTreatAsBlank = 2,        // overwritable medium counts as blank (a blank simulated disc)
  kGrabTruncateAtWrite = 4,     // a simulated disc file is cut at the start of the write
};

/// Sets the speed at which the drive reads its disc (kB/s; 0: as fast as it can) until the
/// next change. A real drive is grabbed for it; a simulated one records the speed beside its
/// node (platform::recordReadSpeed). False when the drive refused or could not be held.
bool setReadSpeed(const DriveAddress& address, int kBs);

/// A drive held through libisoburn; released (tray unlocked, not ejected) when destroyed.
class GrabbedDrive {
 public:
  /// Empty when the drive cannot be grabbed (no medium, busy elsewhere, no such drive).
  static std::optional<GrabbedDrive> acquire(const DriveAddress& address, int grabFlags);
  GrabbedDrive(GrabbedDrive&&) noexcept = default;
  GrabbedDrive& operator=(GrabbedDrive&&) noexcept = default;
  ~GrabbedDrive() = default;

  burn_drive* drive() const;

 private:
  struct Release { void operator()(burn_drive_info* infos) const; };
  explicit GrabbedDrive(burn_drive_info* infos) : infos_(infos) {}
  std::unique_ptr<burn_drive_info, Release> infos_;
};

}  // namespace disclib::detail
