#pragma once
// The simulator's end of a serial line: a pseudo-terminal whose slave side the programs open
// as if it were a USB-serial adapter.
#include <filesystem>
#include <string>
#include <string_view>

namespace sim {

class PseudoTerminal {
 public:
  /// Opens a master (non-blocking), puts the slave in raw mode without echo and keeps one
  /// slave descriptor open for its whole life, so the master never sees a hang-up when a
  /// program closes its side. Throws std::runtime_error when any step fails.
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  /// The slave's path (/dev/pts/N).
  const std::filesystem::path& slavePath() const { return slavePath_; }
  /// The master descriptor to poll and read; -1 once closed.
  int masterFd() const { return master_; }

  /// Everything waiting on the master now; empty when nothing is waiting or it is closed.
  std::string readAvailable();
  /// Writes what the line takes without blocking; bytes beyond a full queue are lost, as on
  /// a line that nobody reads.
  void write(std::string_view bytes);
  /// Ends the line for good: the master and the held slave are closed; programs that still
  /// have the slave open see a dead line.
  void close();

 private:
  int master_ = -1;
  int heldSlave_ = -1;
  std::filesystem::path slavePath_;
};

}  // namespace sim
