#pragma once
// A simulated system whose root is MIRABANT_SYSROOT for as long as it lives, so that the
// platform's readers see it.
#include <cstdlib>
#include <memory>

#include "sim/simulator.h"

namespace sim {

class RootInForce {
 public:
  explicit RootInForce(const SystemSpec& spec) : system_(spec) {
    ::setenv("MIRABANT_SYSROOT", system_.root().c_str(), 1);
  }
  ~RootInForce() { ::unsetenv("MIRABANT_SYSROOT"); }
  RootInForce(const RootInForce&) = delete;
  RootInForce& operator=(const RootInForce&) = delete;

  SimulatedSystem& system() { return system_; }
  SimulatedLoader& loader(std::size_t index = 0) { return system_.loader(index); }

 private:
  SimulatedSystem system_;
};

}  // namespace sim
