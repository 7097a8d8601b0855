/*
 * Gathers unreadable source files in a list that several threads may fill; each method takes the
 * mutex for its whole length.
 */
#include "disclib/source_problems.h"

#include <cerrno>

#include <algorithm>

#include "disclib/disclib.h"

namespace disclib::detail {

std::int32_t fileErrorNumberOf(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: case ENOTDIR: return kFileNotFound;
    case EACCES: case EPERM: return kFileAccessDenied;
    default: return kFileReadFault;
  }
}

// The path alone decides what is a duplicate: a second report with another error number is dropped
// and the first number stays.
void SourceProblems::add(std::int32_t fileErrorNumber, const std::string& path) {
  const std::lock_guard lock(mutex_);
  const bool known = std::any_of(problems_.begin(), problems_.end(),
                                 [&](const SourceProblem& p) { return p.path == path; });
  if (!known) problems_.push_back({fileErrorNumber, path});
}

// Returns a copy, so the caller can walk it without the lock while others add.
std::vector<SourceProblem> SourceProblems::list() const {
  const std::lock_guard lock(mutex_);
  return problems_;
}

void SourceProblems::reset(std::vector<SourceProblem> problems) {
  const std::lock_guard lock(mutex_);
  problems_ = std::move(problems);
}

bool SourceProblems::empty() const {
  const std::lock_guard lock(mutex_);
  return problems_.empty();
}

}  // namespace disclib::detail
