/*
 * Checks the protocol's pure parts without a port or a running loader: the table of command
 * frames, the splitter that cuts a byte stream into frames, and the plan that turns a command and
 * a fault into timed reply pieces. The table is tested against a checksum computed independently.
 * The splitter keeps state between feeds, so the order of the feeds in a test matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "sim/protocol.h"
#include "sim/reply_plan.h"

namespace sim {

// Found by argument-dependent lookup, so it lives beside ReplyPiece.
void PrintTo(const ReplyPiece& piece, std::ostream* out);
void PrintTo(const ReplyPiece& piece, std::ostream* out) {
  *out << "{" << piece.pauseBeforeMs << ", \"" << piece.bytes << "\"}";
}

namespace {

// Kept by hand: a new command is covered only once it is listed here, and the set sizes below are
// compared with this list.
constexpr Command kAllCommands[] = {
    Command::Detect,  Command::ArmUp,      Command::ArmDownP1, Command::LoadDisc,
    Command::ArmDownP2, Command::QueryLock, Command::LedOff,   Command::LoadStatus,
    Command::RedOn,   Command::GreenOn,    Command::RedFlash,  Command::GreenFlash,
    Command::LockPanel, Command::UnlockPanel,
};

// The checksum is recomputed here from the bytes, not taken from the table.
bool checksumHolds(std::string_view frame) {
  // The last two characters are the sum of the first six, modulo 256, in upper-case hex. For
  // "!ZRTSTC8" the sum is 33+90+82+84+83+84 = 456, and 456 - 256 = 200, which is C8.
  unsigned sum = 0;
  for (char c : frame.substr(0, 6)) sum += static_cast<unsigned char>(c);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum % 256);
  // The size is tested first, since substr(6) throws on a view shorter than six characters.
  return frame.size() == 8 && frame.substr(0, 4) == "!ZRT" && frame.substr(6) == hex;
}

TEST(Protocol, EveryFrameAndReplyIsWellFormedAndFindsItsCommand) {
  // Sets drop duplicates, so two commands sharing a frame or a name would leave a set smaller than
  // the list.
  std::set<std::string_view> frames, names;
  for (const Command command : kAllCommands) {
    const std::string_view frame = frameOf(command);
    frames.insert(frame);
    names.insert(nameOf(command));
    EXPECT_TRUE(checksumHolds(frame)) << frame;
    EXPECT_EQ(commandOfFrame(frame), command) << frame;
    EXPECT_EQ(codeOf(command), frame.substr(4, 2));
  }
  EXPECT_EQ(frames.size(), std::size(kAllCommands));
  EXPECT_EQ(names.size(), std::size(kAllCommands));
  for (const auto reply : {kQueryLockReply, kDiscReleasedReply, kNoDiscReleasedReply})
    EXPECT_TRUE(checksumHolds(reply)) << reply;
  EXPECT_EQ(frameOf(Command::Detect), "!ZRTSTC8");
  EXPECT_EQ(commandOfFrame("!zrtstc8"), std::nullopt);
  // One off from the right checksum C8, so the frame must not be recognised.
  EXPECT_EQ(commandOfFrame("!ZRTSTC9"), std::nullopt);
}

TEST(FrameSplitter, CutsFramesAtLineEndsAndIgnoresNulAndEmptyLines) {
  FrameSplitter splitter;
  // The explicit length is needed because a string built from the literal alone would end at the
  // NUL.
  EXPECT_TRUE(splitter.feed(std::string("\0\r\n", 3)).empty());
  EXPECT_TRUE(splitter.feed("!ZRT").empty());
  EXPECT_TRUE(splitter.feed("STC8").empty());  // no line end yet
  // This feed ends the line begun by the two before it and brings a second one whole.
  EXPECT_EQ(splitter.feed("\r\n!ZRTPHB9\r\n"), (std::vector<std::string>{"!ZRTSTC8", "!ZRTPHB9"}));
  // Without the NUL eight characters remain, so the line counts as a frame; the splitter does not
  // ask whether a command matches it.
  EXPECT_EQ(splitter.feed(std::string("!ZRT\0XXYY\n", 10)), std::vector<std::string>{"!ZRTXXYY"});
}

TEST(FrameSplitter, DropsLinesThatAreNotEightCharacters) {
  FrameSplitter splitter;
  // These lines are 6, 9 and 16 characters long; two frames without a line end between them are
  // not cut apart.
  EXPECT_TRUE(splitter.feed("!ZRTST\r\n!ZRTSTC8X\r\n!ZRTSTC8!ZRTSTC8\r\n").empty());
  // A carriage return alone already ends a line.
  EXPECT_EQ(splitter.feed("!ZRTLFB3\r"), std::vector<std::string>{"!ZRTLFB3"});
}

struct PlanCase {
  const char* what;
  Fault fault;
  Command command;
  std::vector<ReplyPiece> expected;
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.what; }

class ReplyPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(ReplyPlan, ShapesTheReply) {
  const auto& c = GetParam();
  EXPECT_EQ(planReply(c.command, std::string(frameOf(c.command)), c.fault), c.expected) << c.what;
}

// Each Fault lists its kind, command code, milliseconds and extra bytes in that order. A wrong
// reply is normally Detect's frame, so Detect itself needs another one to be wrong. Trailing bytes
// with no pause join the reply's own piece instead of forming a second.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReplyPlan,
    testing::Values(
        PlanCase{"none", {}, Command::ArmUp, {{0, "!ZRTPHB9\r\n"}}},
        PlanCase{"silent", {FaultKind::Silent}, Command::ArmUp, {}},
        PlanCase{"wrong", {FaultKind::WrongReply}, Command::ArmUp, {{0, "!ZRTSTC8\r\n"}}},
        PlanCase{"wrong to Detect", {FaultKind::WrongReply}, Command::Detect, {{0, "!ZRTLFB3\r\n"}}},
        PlanCase{"lower case", {FaultKind::LowerCaseReply}, Command::ArmUp, {{0, "!zrtphb9\r\n"}}},
        PlanCase{"split", {FaultKind::SplitReply, "", 70}, Command::ArmUp,
                 {{0, "!ZR"}, {70, "TPHB9\r\n"}}},
        PlanCase{"late", {FaultKind::LateReply, "", 300}, Command::ArmUp, {{300, "!ZRTPHB9\r\n"}}},
        PlanCase{"trailing later", {FaultKind::TrailingBytes, "", 50, "XY"}, Command::ArmUp,
                 {{0, "!ZRTPHB9\r\n"}, {50, "XY"}}},
        PlanCase{"trailing at once", {FaultKind::TrailingBytes, "", 0, "XY"}, Command::ArmUp,
                 {{0, "!ZRTPHB9\r\nXY"}}},
        PlanCase{"limited to its code", {FaultKind::Silent, "PH"}, Command::ArmUp, {}},
        PlanCase{"limited to another code", {FaultKind::Silent, "DS"}, Command::ArmUp,
                 {{0, "!ZRTPHB9\r\n"}}},
        PlanCase{"not a reply fault", {FaultKind::EmptyTank}, Command::ArmUp, {{0, "!ZRTPHB9\r\n"}}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "wrong to Detect" becomes
      // "wrong_to_Detect"; two cases must not end up with the same name.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace sim
