// Builds an ISO image of one folder tree through the disc library and prints the seconds it
// took. Used by scripts/bench-iso.sh, which runs it beside xorriso on the same tree.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "disclib/disclib.h"

namespace {

std::atomic<int> gResult{-1};

void onDone(std::int32_t result, std::int32_t) { gResult.store(result); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source folder> <image file>\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  do_ClearAll();
  do_SetJolietFS(-1);
  if (do_InsertDir("\\", argv[1], "*.*", -1, 0) == 0 || do_Prepare() <= 0) {
    std::fprintf(stderr, "layout failed: error %d\n", do_GetErrorNumber());
    return 1;
  }
  do_SetVolumeID("BENCH");
  if (do_BuildISOImage(argv[2], &onDone, nullptr, 0, "") == 0) {
    std::fprintf(stderr, "build did not start: error %d\n", do_GetErrorNumber());
    return 1;
  }
  while (do_GetState() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (gResult.load() != 0) {
    std::fprintf(stderr, "build failed: error %d\n", do_GetErrorNumber());
    return 1;
  }
  std::printf("%.3f\n", elapsed.count());
  return 0;
}
