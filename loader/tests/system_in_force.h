#pragma once
#include <filesystem>
#include <memory>

#include "sim/simulator.h"

namespace loader::testing {

/// A simulated machine whose root is MIRABANT_SYSROOT and the current folder (where the
/// device-id file is looked for) for the object's lifetime.
class SystemInForce {
 public:
  explicit SystemInForce(const sim::SystemSpec& spec);
  ~SystemInForce();
  SystemInForce(const SystemInForce&) = delete;
  SystemInForce& operator=(const SystemInForce&) = delete;
  sim::SimulatedSystem& system() { return *system_; }

 private:
  std::unique_ptr<sim::SimulatedSystem> system_;
  std::filesystem::path previousFolder_;
};

}  // namespace loader::testing
