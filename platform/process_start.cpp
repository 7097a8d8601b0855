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

/// Only a span since the system started fits nanoseconds in 64 bits for certain: a file's time
/// may lie centuries away.
std::int64_t nanoseconds(const timespec& sinceBoot) {
  return static_cast<std::int64_t>(sinceBoot.tv_sec) * kNanosecondsPerSecond + sinceBoot.tv_nsec;
}

/// `now` less `span` nanoseconds (a span since the system started), as a calendar time.
timespec before(const timespec& now, std::int64_t span) {
  const std::int64_t nanos = now.tv_nsec - span % kNanosecondsPerSecond;
  const std::int64_t carry = nanos < 0 ? -1 : nanos >= kNanosecondsPerSecond ? 1 : 0;
  return {now.tv_sec - static_cast<std::time_t>(span / kNanosecondsPerSecond) + carry,
          static_cast<long>(nanos - carry * kNanosecondsPerSecond)};
}

bool notLaterThan(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec <= b.tv_nsec;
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
  return notLaterThan(before(now, running), written);
}

}  // namespace platform
