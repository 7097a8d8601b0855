#include "platform/process_start.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace platform {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

/// When process `pid` started, in nanoseconds since the system started (the clock that
/// CLOCK_BOOTTIME reads); nullopt when /proc does not tell.
std::optional<std::int64_t> startSinceBoot(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The program's name, in parentheses, may hold blanks and parentheses itself.
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(nameEnd + 1));
  // The start time is field 22; the fields after the name begin with field 3.
  std::string field;
  for (int number = 3; number < 22; ++number)
    if (!(fields >> field)) return std::nullopt;
  unsigned long long ticks = 0;
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  if (!(fields >> ticks) || ticksPerSecond <= 0) return std::nullopt;
  return static_cast<std::int64_t>(ticks / static_cast<unsigned long long>(ticksPerSecond)) *
             kNanosecondsPerSecond +
         static_cast<std::int64_t>(ticks % static_cast<unsigned long long>(ticksPerSecond)) *
             kNanosecondsPerSecond / ticksPerSecond;
}

}  // namespace

bool writerMayStillRun(pid_t pid, const timespec& written) {
  if (pid <= 0) return false;
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  const std::optional<std::int64_t> start = startSinceBoot(pid);
  timespec sinceBoot{};
  timespec now{};
  if (!start || ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0 ||
      ::clock_gettime(CLOCK_REALTIME, &now) != 0)
    return true;
  const std::int64_t running = nanoseconds(sinceBoot) - *start;
  const std::int64_t sinceWritten = nanoseconds(now) - nanoseconds(written);
  return running >= sinceWritten;
}

}  // namespace platform
