#include "system_in_force.h"

#include <cstdlib>

namespace loader::testing {

namespace {

/// These tests check the protocol's pauses against the simulator's timed faults: in full.
sim::SystemSpec withFullPauses(sim::SystemSpec spec) {
  spec.pausePercent = 100;
  return spec;
}

}  // namespace

SystemInForce::SystemInForce(const sim::SystemSpec& spec)
    : system_(std::make_unique<sim::SimulatedSystem>(withFullPauses(spec))),
      previousFolder_(std::filesystem::current_path()) {
  ::setenv("MIRABANT_SYSROOT", system_->root().c_str(), 1);
  std::filesystem::current_path(system_->root());
}

SystemInForce::~SystemInForce() {
  std::filesystem::current_path(previousFolder_);
  ::unsetenv("MIRABANT_SYSROOT");
}

}  // namespace loader::testing
