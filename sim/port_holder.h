#pragma once
// Another program holding a serial port: a child process that opens the port and takes the
// same exclusive lock the programs take, until this object goes.
#include <sys/types.h>

#include <filesystem>

namespace sim {

class PortHolder {
 public:
  /// Blocks until the child holds the lock. Throws std::runtime_error when the child cannot
  /// be started or cannot open and lock `node`.
  explicit PortHolder(const std::filesystem::path& node);
  /// Ends the child and waits for it: the port is free again when this returns.
  ~PortHolder();
  PortHolder(const PortHolder&) = delete;
  PortHolder& operator=(const PortHolder&) = delete;

 private:
  pid_t child_ = -1;
};

}  // namespace sim
