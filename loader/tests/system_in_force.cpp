#include "system_in_force.h"

#include <cstdlib>

namespace loader::testing {

SystemInForce::SystemInForce(const sim::SystemSpec& spec)
    : system_(std::make_unique<sim::SimulatedSystem>(spec)),
      previousFolder_(std::filesystem::current_path()) {
  ::setenv("MIRABANT_SYSROOT", system_->root().c_str(), 1);
  std::filesystem::current_path(system_->root());
}

SystemInForce::~SystemInForce() {
  std::filesystem::current_path(previousFolder_);
  ::unsetenv("MIRABANT_SYSROOT");
}

}  // namespace loader::testing
