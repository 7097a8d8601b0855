/*
 * Tracks threads by name: the constructor gives the calling thread a numbered name, threads
 * started meanwhile inherit it, and the wait polls /proc/self/task until the name is gone. The
 * calling thread must get its own name back first, or the wait would find that thread itself and
 * never end.
 */
#include "disclib/spawned_threads.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace disclib::detail {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kThreadNameBytes = 16;  // the kernel's limit, with the terminating zero
constexpr auto kLookInterval = std::chrono::milliseconds(2);

// A thread that ends before its file is opened yields an empty name, which matches no call name.
std::string nameOf(const fs::path& task) {
  std::ifstream comm(task / "comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

bool anyThreadNamed(const std::string& name) {
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/self/task", ec))
    if (nameOf(task.path()) == name) return true;
  return false;
}

}  // namespace

SpawnedThreads::SpawnedThreads() {
  static std::atomic<unsigned> calls{0};
  char own[kThreadNameBytes] = {};
  if (pthread_getname_np(pthread_self(), own, sizeof own) != 0) return;
  ownName_ = own;
  // The remainder keeps the name within the limit: "discwrite" and at most five digits make 14
  // characters plus the zero.
  callName_ = "discwrite" + std::to_string(calls.fetch_add(1) % 100000);
  named_ = pthread_setname_np(pthread_self(), callName_.c_str()) == 0;
}

SpawnedThreads::~SpawnedThreads() { endCall(); }

void SpawnedThreads::endCall() {
  if (named_) pthread_setname_np(pthread_self(), ownName_.c_str());
}

void SpawnedThreads::waitForTheirEnd() {
  endCall();
  if (!named_) return;
  while (anyThreadNamed(callName_)) std::this_thread::sleep_for(kLookInterval);
}

}  // namespace disclib::detail
