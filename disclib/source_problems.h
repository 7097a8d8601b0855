#pragma once
// Source files that could not be read while a disc or an image was composed or written. The
// image writer's threads add to it; the operation reports it once the write has ended.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace disclib::detail {

struct SourceProblem {
  std::int32_t fileErrorNumber = 0;   // kFileNotFound, kFileAccessDenied, kFileReadFault
  std::string path;
};

/// The file error number for an errno value.
std::int32_t fileErrorNumberOf(int errnoValue);

class SourceProblems {
 public:
  /// Thread-safe. A path already reported is not added again.
  void add(std::int32_t fileErrorNumber, const std::string& path);
  std::vector<SourceProblem> list() const;
  /// Replaces the list (a kept image's list, at the start of each write).
  void reset(std::vector<SourceProblem> problems);
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<SourceProblem> problems_;
};

}  // namespace disclib::detail
