#pragma once
// A simulated machine that is the system root and the current folder (where the loader library
// looks for its device-id file) while the object lives.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "sim/simulator.h"

namespace framework::testing {

class MachineInForce {
 public:
  explicit MachineInForce(const sim::SystemSpec& spec)
      : system_(std::make_unique<sim::SimulatedSystem>(spec)),
        previousFolder_(std::filesystem::current_path()) {
    ::setenv("MIRABANT_SYSROOT", system_->root().c_str(), 1);
    std::filesystem::current_path(system_->root());
  }
  ~MachineInForce() {
    std::filesystem::current_path(previousFolder_);
    ::unsetenv("MIRABANT_SYSROOT");
  }
  MachineInForce(const MachineInForce&) = delete;
  MachineInForce& operator=(const MachineInForce&) = delete;

  sim::SimulatedLoader& loader(std::size_t index) { return system_->loader(index); }

 private:
  std::unique_ptr<sim::SimulatedSystem> system_;
  std::filesystem::path previousFolder_;
};

}  // namespace framework::testing
