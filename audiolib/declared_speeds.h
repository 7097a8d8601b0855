#pragma once
// The write speeds a simulated drive declares for its medium (platform/medium_declaration.h),
// in the writer's speed factors (times the 1x audio speed of 176.4 kB/s). Pure functions.
#include <filesystem>

namespace audiolib::detail {

/// The 1x audio speed in kB/s (1,000 bytes): 75 sectors of 2,352 bytes a second.
inline constexpr double kAudioSpeedKBs = 176.4;

int speedFactorOf(int kbs);
int kbsOfSpeedFactor(int factor);

/// The fastest declared speed of the medium in the simulated drive at `node` that is not above
/// `factor`, else the slowest; `factor` itself when the medium declares none.
int declaredSpeedFor(const std::filesystem::path& node, int factor);

}  // namespace audiolib::detail
