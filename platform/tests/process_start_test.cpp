// Whether the writer of a file may still run, for file times of every size a file system
// stores: a time far beyond this century or long before it is compared as any other.
#include "platform/process_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <limits>

namespace {

TEST(WriterMayStillRun, ThisProcessWroteOnlyWhatWasWrittenAfterItStarted) {
  timespec now{};
  ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &now), 0);
  constexpr std::time_t kHour = 3600;
  constexpr std::time_t kYear3000 = 32503680000;     // past what nanoseconds in 64 bits hold
  constexpr std::time_t kYear1000 = -30610224000;
  const struct {
    const char* name;
    timespec written;
    bool mayStillRun;
  } cases[] = {
      {"an hour from now", {now.tv_sec + kHour, 0}, true},
      {"in the year 3000", {kYear3000, 0}, true},
      {"at the latest time", {std::numeric_limits<std::time_t>::max(), 999999999}, true},
      {"in 1970", {0, 0}, false},
      {"in the year 1000", {kYear1000, 0}, false},
      {"at the earliest time", {std::numeric_limits<std::time_t>::min(), 0}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::writerMayStillRun(::getpid(), c.written), c.mayStillRun) << c.name;
}

}  // namespace
