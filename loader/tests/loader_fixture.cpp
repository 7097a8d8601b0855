/*
 * Puts the simulated system root in force before the library is built on the recording machine, so
 * that discovery finds that root's devices.
 */
#include "loader_fixture.h"

namespace loader::testing {

void RecordedLoaderTest::start(const sim::SystemSpec& spec, bool discover) {
  system_ = std::make_unique<SystemInForce>(spec);
  library_ = std::make_unique<LoaderLibrary>(machine_.environment());
  if (discover) {
    library_->deviceCount();
    trace().clear();
  }
}

}  // namespace loader::testing
