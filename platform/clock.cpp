/*
 * A fixed pause passes through machinePauseMs, which reads the percentage from a small file below
 * the system root and shortens the pause by it; a poll goes straight to the sleep.
 * declarePauseScale writes that same file, so a new scale takes effect at the next pause, without
 * any state in the process.
 */
#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/sysroot.h"

namespace platform {
namespace {

constexpr int kFullScale = 100;

std::filesystem::path pauseScalePath(const std::filesystem::path& root) {
  return root / "sim" / "pause-percent";
}

/// The declared percentage, or the full scale when none (or nothing sound) is declared.
int declaredPercent() {
  std::ifstream in(pauseScalePath(systemRoot()));
  int percent = kFullScale;
  // Text that is not a number, 0, or 150 counts as undeclared and gives the full 100.
  if (!(in >> percent) || percent < 1 || percent > kFullScale) return kFullScale;
  return percent;
}

void sleepFor(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

class RealClock final : public Clock {
 public:
  void sleepMs(int milliseconds) override { sleepFor(machinePauseMs(milliseconds)); }
  void pollMs(int milliseconds) override { sleepFor(milliseconds); }
};

}  // namespace

Clock& realClock() {
  static RealClock clock;
  return clock;
}

int machinePauseMs(int milliseconds) {
  if (milliseconds <= 0) return milliseconds;
  const int percent = declaredPercent();
  if (percent == kFullScale) return milliseconds;
  // The product is formed in long long because milliseconds times percent can exceed an int. The
  // division rounds down: 250 ms at 10 percent gives 25, while 50 ms at 1 percent would give 0 and
  // is raised to 1.
  return std::max(1, static_cast<int>(static_cast<long long>(milliseconds) * percent / kFullScale));
}

bool declarePauseScale(const std::filesystem::path& root, int percent) {
  std::error_code ec;
  // The error code is not looked at: if the folder is still missing, the write below cannot open
  // it and returns false.
  std::filesystem::create_directories(pauseScalePath(root).parent_path(), ec);
  return writeFileAtomically(pauseScalePath(root), std::to_string(percent) + "\n");
}

}  // namespace platform
