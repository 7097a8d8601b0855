#pragma once
// A fake system root with optical drives whose discs are files, as the loader simulator makes
// them: sys/class/block/srN (type 5), dev/srN a regular file, "<node>.medium" its declaration.
// MIRABANT_SYSROOT points at it while it lives.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/medium_declaration.h"

namespace disclib::test {

class PseudoSystem {
 public:
  explicit PseudoSystem(int driveCount = 1);
  ~PseudoSystem();
  PseudoSystem(const PseudoSystem&) = delete;
  PseudoSystem& operator=(const PseudoSystem&) = delete;

  const std::filesystem::path& root() const { return root_; }
  /// A scratch folder for source trees and image files, inside the root.
  std::filesystem::path scratch() const { return root_ / "scratch"; }
  std::filesystem::path node(int srIndex = 0) const;

  /// Puts a disc of that kind into drive srN (an empty file and its declaration).
  void insertDisc(int profile, platform::DiscState state, std::int64_t capacityBlocks = 0,
                  int srIndex = 0);
  void removeDisc(int srIndex = 0);
  platform::MediumDeclaration declaration(int srIndex = 0) const;

 private:
  std::filesystem::path root_;
};

/// Completion and file-error routines that count their calls, for any test to read.
struct Completions {
  static void done(std::int32_t result, std::int32_t userValue);
  static void fileError(std::int32_t fileErrorNumber, std::int32_t userValue);
  static void reset();
  /// Waits (up to a bound) until the library is idle again; false on timeout.
  static bool waitIdle();

  static std::atomic<int> doneCalls;
  static std::atomic<int> lastResult;
  static std::atomic<int> lastUserValue;
  static std::mutex fileErrorsMutex;
  static std::vector<std::int32_t> fileErrors;
};

/// A fake root with one drive, D:, selected in the library with an empty layout, no error
/// number pending and the completion counters reset.
class SelectedDriveTest : public ::testing::Test {
 protected:
  void SetUp() override;
  PseudoSystem system_;
};

/// Writes `bytes` to a new file (folders made as needed).
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string readFile(const std::filesystem::path& path);
/// A text of `size` bytes that differs with `seed`, so that a swapped file shows.
std::string patternBytes(std::size_t size, unsigned seed);

}  // namespace disclib::test
