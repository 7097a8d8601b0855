/*
 * Gives tests a throwaway system root with simulated drives, and completion routines whose results
 * can be read afterwards. The root exists from construction to destruction of its object, and
 * discs come and go in between by writing or deleting declarations next to the drive nodes. The
 * completion results are static and shared by the whole process, so they must be reset before the
 * work whose outcome a test wants to see.
 */
#include "pseudo_drive.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "disclib/disclib.h"
#include "platform/atomic_file.h"

namespace fs = std::filesystem;

namespace disclib::test {

PseudoSystem::PseudoSystem(int driveCount) {
  std::string pattern = (fs::temp_directory_path() / "disclib-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the folder's real name is known only after
  // this call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directories(root_ / "dev");
  fs::create_directories(scratch());
  for (int i = 0; i < driveCount; ++i) {
    const fs::path device = root_ / "sys/class/block" / ("sr" + std::to_string(i)) / "device";
    fs::create_directories(device);
    writeFile(device / "type", "5\n");
    writeFile(device / "vendor", "MIRABANT\n");
    writeFile(device / "model", "DVDRW SIM       \n");
    writeFile(device / "rev", "1.00\n");
    writeFile(node(i), "");
  }
  ::setenv("MIRABANT_SYSROOT", root_.c_str(), 1);
}

PseudoSystem::~PseudoSystem() {
  ::unsetenv("MIRABANT_SYSROOT");
  // With an error code remove_all reports a failure instead of throwing, which would end the
  // process from inside a destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path PseudoSystem::node(int srIndex) const {
  return root_ / "dev" / ("sr" + std::to_string(srIndex));
}

void PseudoSystem::insertDisc(int profile, platform::DiscState state,
                              std::int64_t capacityBlocks, int srIndex) {
  // Emptying the node drops whatever an earlier disc left there. A capacity of zero or less keeps
  // the typical one for the profile and state.
  writeFile(node(srIndex), "");
  auto medium = platform::typicalMedium(profile, state);
  if (capacityBlocks > 0) medium.capacityBlocks = capacityBlocks;
  platform::writeMediumDeclaration(node(srIndex), medium);
}

void PseudoSystem::removeDisc(int srIndex) {
  fs::remove(platform::mediumDeclarationPath(node(srIndex)));
}

platform::MediumDeclaration PseudoSystem::declaration(int srIndex) const {
  return platform::readMediumDeclaration(node(srIndex)).value_or(platform::MediumDeclaration{});
}

std::atomic<int> Completions::doneCalls{0};
std::atomic<int> Completions::lastResult{-1};
std::atomic<int> Completions::lastUserValue{-1};
std::mutex Completions::fileErrorsMutex;
std::vector<std::int32_t> Completions::fileErrors;

void Completions::done(std::int32_t result, std::int32_t userValue) {
  lastResult.store(result);
  lastUserValue.store(userValue);
  // The count rises last, so a test that sees the new count also sees the result and user value of
  // that call.
  doneCalls.fetch_add(1);
}

void Completions::fileError(std::int32_t fileErrorNumber, std::int32_t) {
  // Unlike the atomic counters, the vector needs a lock when calls come from several threads.
  const std::lock_guard lock(fileErrorsMutex);
  fileErrors.push_back(fileErrorNumber);
}

void Completions::reset() {
  doneCalls.store(0);
  lastResult.store(-1);
  lastUserValue.store(-1);
  const std::lock_guard lock(fileErrorsMutex);
  fileErrors.clear();
}

bool Completions::waitIdle() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (do_GetState() != 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const fs::path& path) {
  return platform::readWholeFile(path).value_or("");
}

std::string patternBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // Unsigned arithmetic wraps, so a seed gives the same bytes on every run. The low 16 bits are
  // dropped because they repeat after short periods in such a generator. Seed 0 starts with x = 1,
  // which becomes 0x41C67EA6 and yields the first byte 0xC6.
  unsigned x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<char>(x >> 16);
  }
  return bytes;
}

void SelectedDriveTest::SetUp() {
  ASSERT_EQ(do_InitializeASPI(0, "1", 0, "1"), 1);
  ASSERT_EQ(do_SelectDeviceByLetter('D'), 1);
  ASSERT_EQ(do_ClearAll(), 1);
  // The number is read and dropped so that none from the calls above or an earlier test stays
  // pending.
  do_GetErrorNumber();
  Completions::reset();
}

}  // namespace disclib::test
