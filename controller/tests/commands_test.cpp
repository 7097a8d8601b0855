/*
 * Checks how a command is read from a command-line letter or a message number, and when the queue
 * runs it. The first two tests are tables over the conversion functions. The others share a
 * fixture whose MessageQueue is built on two callbacks: one records the command and returns its
 * answer, the other reports the test's busy flag. A command enters through submit with a
 * PendingAnswer and runs there or in a later runPending; the lists ran and answers then show what
 * happened and in which order.
 */
#include "controller/commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "controller/message_queue.h"
#include "framework/controller_messages.h"

namespace controller {
namespace {

// The space in " L" counts as the first character, so that line gives None although an L follows.
TEST(ControllerCommands, CommandLineLetters) {
  const struct {
    const char* line;
    Command expected;
  } cases[] = {
      {"E", Command::Eject},        {"C", Command::CloseTray}, {"L", Command::ChangeDisc},
      {"B", Command::RemoveDisc},   {"G", Command::GoodDisc},  {"R", Command::Rescan},
      {"Eject", Command::Eject},                           // only the first character counts
      {"Rubbish", Command::Rescan}, {"e", Command::None},  // upper case only
      {"l", Command::None},         {"X", Command::None},      {"", Command::None},
      {" L", Command::None},        {"1", Command::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandOfCommandLine(QString::fromLatin1(c.line)), c.expected) << c.line;
}

// The valid numbers are not one run: 2045 to 2049 are followed by 2054, so the table probes both
// edges and the gap between.
TEST(ControllerCommands, MessagesAndTheirCommands) {
  const struct {
    std::int32_t message;
    std::optional<Command> command;
  } cases[] = {
      {2045, Command::Eject},      {2046, Command::CloseTray}, {2047, Command::ChangeDisc},
      {2048, Command::RemoveDisc}, {2049, Command::GoodDisc},  {2054, Command::Rescan},
      {2044, std::nullopt},        {0, std::nullopt},          {-2045, std::nullopt},
      {2050, std::nullopt},        {2053, std::nullopt},       {2055, std::nullopt},
      {2044 + 99, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommandOfMessage(c.message), c.command) << c.message;
    // Only rows with a command can be checked backwards; None, which has no message, is checked
    // after the loop.
    if (c.command) {
      EXPECT_EQ(MessageOfCommand(*c.command), c.message);
    }
  }
  EXPECT_EQ(MessageOfCommand(Command::None), std::nullopt);
  EXPECT_EQ(framework::MSG_LOADER_CHANGE_DISC, 2047);
  EXPECT_EQ(framework::MSG_LOADER_REMOVE_DISC, 2048);
  EXPECT_EQ(framework::MSG_LOADER_GOOD_DISC, 2049);
  // Senders find the controller by this title, so its two trailing spaces are part of the address.
  EXPECT_EQ(std::string(framework::ControllerWindowTitle), "Mirabant Controller  ");
}

/// A queue whose commands only record themselves; the test decides when the controller is busy.
class MessageQueueTest : public ::testing::Test {
 protected:
  /// The answer of a sender that still waits when its command's turn comes, unless `gaveUp`.
  platform::bus::PendingAnswer answerInto(std::vector<std::pair<Command, int>>& answers,
                                          Command command, bool gaveUp = false) {
    // The first callback receives the answer; the second tells whether the sender still waits.
    return platform::bus::PendingAnswer(
        [&answers, command](platform::bus::Answer answer) {
          answers.push_back({command, answer});
        },
        [gaveUp] { return !gaveUp; });
  }

  bool busy = false;
  std::vector<Command> ran;
  std::vector<std::pair<Command, int>> answers;
  std::function<void(Command)> duringRun;
  // Declared last, so it is destroyed first, while the members its callbacks use still exist. The
  // answer is the command's own number: Eject gives 1, ChangeDisc 3, GoodDisc 5.
  MessageQueue queue{[this](Command command) {
                       ran.push_back(command);
                       if (duringRun) duringRun(command);
                       return static_cast<platform::bus::Answer>(command);
                     },
                     [this] { return busy; }};
};

TEST_F(MessageQueueTest, RunsAtOnceWhenFreeAndAnswersAfterTheCommand) {
  queue.submit(Command::ChangeDisc, answerInto(answers, Command::ChangeDisc));
  EXPECT_EQ(ran, std::vector<Command>{Command::ChangeDisc});
  EXPECT_EQ(answers, (std::vector<std::pair<Command, int>>{{Command::ChangeDisc, 3}}));
  EXPECT_FALSE(queue.hasPending());
}

TEST_F(MessageQueueTest, WaitsWhileBusyAndThenRunsInArrivalOrder) {
  busy = true;
  queue.submit(Command::Eject, answerInto(answers, Command::Eject));
  queue.submit(Command::GoodDisc, answerInto(answers, Command::GoodDisc));
  // Asking while busy must leave both commands queued, neither run nor answered.
  queue.runPending();
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(answers.empty());  // the senders are still waiting
  EXPECT_TRUE(queue.hasPending());

  busy = false;
  queue.runPending();
  EXPECT_EQ(ran, (std::vector<Command>{Command::Eject, Command::GoodDisc}));
  EXPECT_EQ(answers,
            (std::vector<std::pair<Command, int>>{{Command::Eject, 1}, {Command::GoodDisc, 5}}));
}

// The abandoned command is dropped when its turn comes: it gets no answer and does not hold up the
// Eject behind it.
TEST_F(MessageQueueTest, ACommandWhoseSenderGaveUpWaitingIsNeverRun) {
  busy = true;
  queue.submit(Command::ChangeDisc, answerInto(answers, Command::ChangeDisc, true));
  queue.submit(Command::Eject, answerInto(answers, Command::Eject));
  busy = false;
  queue.runPending();
  EXPECT_EQ(ran, std::vector<Command>{Command::Eject});
  EXPECT_EQ(answers, (std::vector<std::pair<Command, int>>{{Command::Eject, 1}}));
  EXPECT_FALSE(queue.hasPending());
}

TEST_F(MessageQueueTest, AMessageArrivingDuringACommandRunsAfterIt) {
  // The first command lets events through (as a scan does) and a second message comes in.
  duringRun = [this](Command command) {
    // Without this guard the Eject's own run would submit another Eject, and so on without end.
    if (command != Command::ChangeDisc) return;
    queue.submit(Command::Eject, answerInto(answers, Command::Eject));
    EXPECT_EQ(ran, std::vector<Command>{Command::ChangeDisc}) << "ran inside the first";
  };
  // The busy flag stays false here, so the queue itself must hold back the nested Eject and run it
  // before this outer submit returns.
  queue.submit(Command::ChangeDisc, answerInto(answers, Command::ChangeDisc));
  EXPECT_EQ(ran, (std::vector<Command>{Command::ChangeDisc, Command::Eject}));
  EXPECT_EQ(answers,
            (std::vector<std::pair<Command, int>>{{Command::ChangeDisc, 3}, {Command::Eject, 1}}));
}

}  // namespace
}  // namespace controller
