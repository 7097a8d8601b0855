#pragma once
// How a reply goes onto the line under a fault: which bytes, in how many pieces, with which
// pauses. Kept apart from the line so the shapes can be checked without waiting for them.
#include <string>
#include <vector>

#include "sim/protocol.h"
#include "sim/simulator.h"

namespace sim {

struct ReplyPiece {
  int pauseBeforeMs = 0;  // the first piece's counts from the frame's arrival, each other's from
                          // the time the piece before it was due
  std::string bytes;
  bool operator==(const ReplyPiece&) const = default;
};

/// Whether a reply fault is about `command` (it has no code, or the command's).
bool appliesTo(const Fault& fault, Command command);

/// The pieces that answer `command` whose fault-free reply is `reply` (without line end).
/// Empty when nothing is answered. Faults that are not about replies, or that are limited to
/// another command code, give the plain reply and line end in one piece.
std::vector<ReplyPiece> planReply(Command command, const std::string& reply, const Fault& fault);

}  // namespace sim
