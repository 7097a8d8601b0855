#pragma once
// What the drive reports about the medium in its tray. A simulated drive reports what its
// declaration says (libburn sees every disc image file as a blank "stdio file" of unknown kind);
// the blocks its file already holds count as used.
#include <cstdint>
#include <optional>
#include <vector>

#include "disclib/disclib.h"
#include "disclib/drive_access.h"
#include "platform/medium_declaration.h"

namespace disclib::detail {

struct MediumFacts {
  MediumCode code = kMediumNone;
  platform::DiscState state = platform::DiscState::Blank;
  std::int64_t totalBlocks = 0;   // a writable medium's capacity; a pressed disc's data size
  std::int64_t usedBlocks = 0;
  std::int64_t freeBlocks = 0;    // what a new session can still take
  int sessions = 0;               // complete sessions
  bool erasable = false;
  std::vector<int> readSpeedsKBs;
  std::vector<int> writeSpeedsKBs;
};

/// Empty when the drive is not ready (no medium, tray open) or cannot be read. Blocks while a
/// real drive is grabbed for the query.
std::optional<MediumFacts> readMediumFacts(const DriveAddress& address);

/// Blocks of 2,048 bytes that `bytes` take, rounded up.
std::int64_t blocksOf(std::int64_t bytes);

}  // namespace disclib::detail
