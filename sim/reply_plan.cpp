/*
 * Turns a fault-free reply into the timed pieces that go onto the line. A fault limited to another
 * command code is set aside first; after that the fault's kind alone picks the shape, and kinds
 * that do not concern replies fall through to the plain line.
 */
#include "sim/reply_plan.h"

#include <algorithm>
#include <cctype>

namespace sim {
namespace {

constexpr std::size_t kFirstSplitPiece = 3;

/// A well-formed frame of the command table that is not the expected reply.
std::string otherFrame(const std::string& reply) {
  const std::string_view detect = frameOf(Command::Detect);
  // Detect's own reply is the Detect frame, so there the LedOff frame serves as the wrong one.
  return std::string(reply == detect ? frameOf(Command::LedOff) : detect);
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool appliesTo(const Fault& fault, Command command) {
  return fault.onlyCode.empty() || fault.onlyCode == codeOf(command);
}

std::vector<ReplyPiece> planReply(Command command, const std::string& reply, const Fault& fault) {
  const std::string line = reply + std::string(kLineEnd);
  if (!appliesTo(fault, command)) return {{0, line}};
  switch (fault.kind) {
    case FaultKind::Silent: return {};
    case FaultKind::WrongReply: return {{0, otherFrame(reply) + std::string(kLineEnd)}};
    case FaultKind::LowerCaseReply: return {{0, lowerCase(reply) + std::string(kLineEnd)}};
    case FaultKind::SplitReply:
      // With reply "!ZRTPHB9" the pieces are "!ZR" at once and "TPHB9" with the line end after
      // delayMs.
      return {{0, line.substr(0, kFirstSplitPiece)}, {fault.delayMs, line.substr(kFirstSplitPiece)}};
    case FaultKind::LateReply: return {{fault.delayMs, line}};
    case FaultKind::TrailingBytes:
      // Without a delay the extra bytes share a piece with the reply, so they go out in the same
      // write.
      if (fault.delayMs <= 0) return {{0, line + fault.extraBytes}};
      return {{0, line}, {fault.delayMs, fault.extraBytes}};
    case FaultKind::None:
    case FaultKind::EmptyTank:
    case FaultKind::PortHeld:
    case FaultKind::Vanish: break;
  }
  return {{0, line}};
}

}  // namespace sim
