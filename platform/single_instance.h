#pragma once
// One running copy per program: an exclusive lock on "<title>.lock" in the message folder,
// taken before the program creates any window and held for the life of the process. The
// kernel drops the lock when the process ends, however it ends. The lock is taken in every
// folder the message folder may be, not only in the one chosen now: a folder that becomes
// unusable while a copy runs sends a later start to another one, where it must find the
// running copy's lock all the same.
#include "platform/unique_fd.h"

#include <string_view>
#include <vector>

namespace platform {

class SingleInstanceLock {
 public:
  enum class Outcome {
    Acquired,     // this process is the only copy
    HeldElsewhere,  // another copy runs: end at once
    Unavailable,  // no usable message folder or lock file: the test cannot be made
  };

  /// Tries to take the lock for `title` without waiting. Thread: any. Blocks: no.
  explicit SingleInstanceLock(std::string_view title);

  Outcome outcome() const { return outcome_; }

 private:
  std::vector<UniqueFd> files_;
  Outcome outcome_ = Outcome::Unavailable;
};

}  // namespace platform
