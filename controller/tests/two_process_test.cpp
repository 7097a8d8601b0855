// The controller program itself, started twice: the second start hands its command to the first.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTimer>
#include <filesystem>

#include "controller/controller_main.h"
#include "platform/single_instance.h"

#include "controller/tests/controller_fixture.h"
#include "controller/tests/controller_program.h"

namespace controller::testing {
namespace {

using sim::Command;
namespace fs = std::filesystem;

class TwoProcessTest : public ControllerTest {
 protected:
  /// Starts the first copy and waits until its start-up scan has reset the arm.
  std::unique_ptr<ControllerProgram> startFirstCopy(const QStringList& arguments = {}) {
    auto first = std::make_unique<ControllerProgram>(arguments);
    const bool ready = PumpUntil([&] {
      return !first->running() ||
             (platform::bus::isListening(framework::ControllerWindowTitle) &&
              CountOf(CommandsOf(loader()), Command::GreenOn) == 1);
    });
    EXPECT_TRUE(ready && first->running())
        << "listening: " << platform::bus::isListening(framework::ControllerWindowTitle)
        << ", arm resets: " << CountOf(CommandsOf(loader()), Command::GreenOn);
    return first;
  }
};

TEST_F(TwoProcessTest, SecondStartChangesTheDiscOnceAndReturnsOnlyAfterwards) {
  attachLoaders(1, 3);
  auto first = startFirstCopy();
  const auto before = CommandsOf(loader());

  ControllerProgram second({QStringLiteral("L")});
  EXPECT_EQ(second.finish(), 0);
  // The change had ended when the second copy ended: disc in the tray, the door shut.
  EXPECT_EQ(loader().trayDisc(), "disc-1");
  EXPECT_FALSE(loader().doorOpen());
  EXPECT_EQ(loader().tankCount(), 2u);
  const auto after = CommandsOf(loader());
  EXPECT_EQ(std::vector<Command>(after.begin() + static_cast<long>(before.size()), after.end()),
            (std::vector<Command>{Command::ArmDownP1, Command::ArmUp, Command::LoadDisc,
                                  Command::LoadStatus}));
  EXPECT_TRUE(first->running());
}

TEST_F(TwoProcessTest, SecondStartsWithOtherLettersEndAndOnlyCommandsMoveTheLoader) {
  attachLoaders(1, 3);
  auto first = startFirstCopy();
  const struct {
    QStringList arguments;
    std::vector<Command> received;
  } cases[] = {
      {{}, {}},
      {{QStringLiteral("l")}, {}},
      {{QStringLiteral("X")}, {}},
      {{QStringLiteral("G")}, {}},
      {{QStringLiteral("Eject"), QStringLiteral("now")}, {Command::ArmDownP1, Command::ArmUp}},
      {{QStringLiteral("R")}, {Command::Detect}},
  };
  for (const auto& c : cases) {
    const auto before = CommandsOf(loader()).size();
    ControllerProgram second(c.arguments);
    EXPECT_EQ(second.finish(), kExitDone) << c.arguments.join(u' ').toStdString();
    const auto after = CommandsOf(loader());
    EXPECT_EQ(std::vector<Command>(after.begin() + static_cast<long>(before), after.end()),
              c.received)
        << c.arguments.join(u' ').toStdString();
  }
  EXPECT_TRUE(first->running());
}

TEST_F(TwoProcessTest, SecondStartEndsWithWhetherItsCommandWasDone) {
  attachLoaders(1, 0);  // a loader with an empty tank: a change of disc cannot be done
  auto first = startFirstCopy();
  const struct {
    const char* letter;
    int status;
  } cases[] = {
      {"L", kExitNotDone},
      {"G", kExitDone},
      {"C", kExitDone},
      {"X", kExitDone},  // nothing asked for, nothing sent
  };
  for (const auto& c : cases) {
    ControllerProgram second({QString::fromLatin1(c.letter)});
    EXPECT_EQ(second.finish(), c.status) << c.letter;
    EXPECT_EQ(second.errors().contains(QStringLiteral("MBController: ")), c.status != kExitDone)
        << c.letter;
  }
}

/// Stands in for a running copy: holds the controller's lock and, when asked to, listens under
/// its title and answers each message after `answerAfter` with `answer`, or goes away without
/// answering: before it takes the command up, or after.
class StandInCopy {
 public:
  enum class Listening { No, AnswersLate, LeavesUnanswered, TakesItUpAndLeaves };

  StandInCopy(Listening listening, platform::bus::Answer answer,
              std::chrono::milliseconds answerAfter)
      : lock_(framework::ControllerWindowTitle) {
    if (listening == Listening::No) return;
    listener_ = platform::bus::MessageListener::listenDeferred(
        framework::ControllerWindowTitle,
        [=, this](platform::bus::Message, platform::bus::PendingAnswer pending) {
          ++received_;
          switch (listening) {
            case Listening::LeavesUnanswered:
              QTimer::singleShot(0, [this] { listener_.reset(); });
              return;
            case Listening::TakesItUpAndLeaves:
              QTimer::singleShot(0, [this, pending] {
                takenUp_ = pending.claim();
                listener_.reset();
              });
              return;
            case Listening::AnswersLate:
              QTimer::singleShot(answerAfter, [pending, answer] { pending.give(answer); });
              return;
            case Listening::No: return;
          }
        });
  }
  bool ready() const {
    return lock_.outcome() == platform::SingleInstanceLock::Outcome::Acquired;
  }
  int received() const { return received_; }
  bool takenUp() const { return takenUp_; }

 private:
  platform::SingleInstanceLock lock_;
  std::unique_ptr<platform::bus::MessageListener> listener_;
  int received_ = 0;
  bool takenUp_ = false;
};

TEST_F(TwoProcessTest, SecondStartWaitsForTheRunningCopyAndTellsWhatBecameOfItsCommand) {
  using Listening = StandInCopy::Listening;
  const struct {
    const char* name;
    Listening listening;
    platform::bus::Answer answer;
    int status;
    const char* says;  // on stderr; nullptr: nothing
  } cases[] = {
      {"done after 3 s", Listening::AnswersLate, framework::kControllerCommandDone, kExitDone,
       nullptr},
      {"refused after 3 s", Listening::AnswersLate, framework::kControllerCommandNotDone,
       kExitNotDone, "did not carry the command out"},
      {"holds the lock, does not listen", Listening::No, 0, kExitNotDelivered,
       "takes no commands now (it is starting or ending); the command is not carried out"},
      {"takes it and goes unanswered", Listening::LeavesUnanswered, 0, kExitNotDelivered,
       "ended before it took the command up; it is not carried out"},
      {"takes it up and goes", Listening::TakesItUpAndLeaves, 0, kExitMayBePartlyDone,
       "ended before it answered; the command may have been carried out in part"},
  };
  for (const auto& c : cases) {
    StandInCopy copy(c.listening, c.answer, 3s);
    ASSERT_TRUE(copy.ready()) << c.name;
    ControllerProgram second({QStringLiteral("L")});
    ASSERT_TRUE(PumpUntil([&] { return !second.running(); })) << c.name;
    EXPECT_EQ(second.finish(), c.status) << c.name;
    EXPECT_EQ(copy.received(), c.listening == Listening::No ? 0 : 1) << c.name;
    EXPECT_EQ(copy.takenUp(), c.listening == Listening::TakesItUpAndLeaves) << c.name;
    const QString errors = second.errors();
    if (c.says) {
      EXPECT_TRUE(errors.contains(QLatin1String(c.says))) << c.name << ": " << errors.toStdString();
    } else {
      EXPECT_TRUE(errors.isEmpty()) << c.name << ": " << errors.toStdString();
    }
    // No bound ran out here.
    EXPECT_FALSE(errors.contains(QLatin1String("within")))
        << c.name << ": " << errors.toStdString();
  }
}

/// The running controller, killed as by a crash while it carries the command out.
TEST_F(TwoProcessTest, SecondStartWhoseRunningCopyDiesInTheCommandSaysItMayBeDoneInPart) {
  attachLoaders(1, 3);
  auto first = startFirstCopy();
  loader().setFault(sim::Fault(sim::FaultKind::LateReply, {}, 1000));  // a slow change of disc
  const auto before = CommandsOf(loader()).size();

  ControllerProgram second({QStringLiteral("L")});
  ASSERT_TRUE(PumpUntil([&] { return CommandsOf(loader()).size() > before || !second.running(); }))
      << "the running copy never started the change";
  ASSERT_TRUE(second.running());
  first->crash();

  ASSERT_TRUE(PumpUntil([&] { return !second.running(); }));
  EXPECT_EQ(second.finish(), kExitMayBePartlyDone);
  const QString errors = second.errors();
  EXPECT_TRUE(errors.contains(QLatin1String(
      "MBController: the running copy took the command up and ended before it answered; the "
      "command may have been carried out in part")))
      << errors.toStdString();
  EXPECT_FALSE(errors.contains(QLatin1String("within"))) << errors.toStdString();
  const auto commands = CommandsOf(loader());
  ASSERT_GT(commands.size(), before);
  EXPECT_EQ(commands[before], Command::ArmDownP1) << "the change had begun";
}

/// Waits out the controller's real 60 s bound for a forwarded command (about 75 s in all).
TEST_F(TwoProcessTest, Slow60s_SecondStartsQueuedPastTheirBoundAreNeverCarriedOut) {
  constexpr int kStarts = 12;
  sim::SystemSpec spec = sim::loadersWithDiscs(1, kStarts);
  spec.pausePercent = 100;  // a change of disc takes some 6 s: the later starts wait past 60 s
  attach(spec);
  auto first = startFirstCopy();
  loader().setFault(sim::Fault(sim::FaultKind::LateReply, {}, 700));

  std::vector<std::unique_ptr<ControllerProgram>> seconds;
  for (int n = 0; n < kStarts; ++n)
    seconds.push_back(std::make_unique<ControllerProgram>(QStringList{QStringLiteral("L")}));
  int done = 0;
  int notDelivered = 0;
  for (auto& second : seconds) {
    ASSERT_TRUE(PumpUntil([&] { return !second->running(); }, 180s));
    const auto status = second->finish();
    ASSERT_TRUE(status == kExitDone || status == kExitNotDelivered) << status.value_or(-1);
    (status == kExitDone ? done : notDelivered) += 1;
    if (status == kExitNotDelivered) {
      const QString errors = second->errors();
      EXPECT_TRUE(errors.contains(QLatin1String(
          "MBController: the running copy did not take the command up within 60 s; it is not "
          "carried out")))
          << errors.toStdString();
    }
  }
  ASSERT_GT(notDelivered, 0) << "the controller was never busy past the bound";

  // Whatever was still queued has had its turn once a later message is answered.
  loader().setFault({});
  EXPECT_EQ(SendAsAnotherProgram(framework::MSG_LOADER_GOOD_DISC),
            framework::kControllerCommandDone);
  const auto discsMoved = static_cast<int>(kStarts - loader().tankCount());
  EXPECT_EQ(discsMoved, done) << notDelivered << " starts were told nobody took it";
  EXPECT_EQ(CountOf(CommandsOf(loader()), Command::LoadDisc), done);
  EXPECT_TRUE(first->running());
}

/// Where the programs meet on the simulated machine in force: the usual folder, and the user's
/// home below the system root, in which the other one is made.
class MessageFolderTest : public TwoProcessTest {
 protected:
  static fs::path root() { return std::getenv("MIRABANT_SYSROOT"); }
  static fs::path usual() { return root() / "tmp" / ("mirabant-" + std::to_string(::geteuid())); }
  /// Gives the user a home folder on the machine in force.
  static void makeHome() {
    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_TRUE(entry && entry->pw_dir);
    fs::create_directories(root() / fs::path(entry->pw_dir).relative_path());
  }
  /// Makes the usual folder with `mode`.
  static void makeUsual(mode_t mode) {
    fs::create_directories(usual());
    ASSERT_EQ(::chmod(usual().c_str(), mode), 0);
  }
};

TEST_F(MessageFolderTest, AFolderOthersMadeOrMayEnterIsPassedOverForOneInTheHomeFolder) {
  const struct {
    const char* name;
    mode_t mode;
    bool othersOwnIt;
  } cases[] = {
      {"open to all", 0777, false},
      {"made first by another user", 0700, true},
  };
  for (const auto& c : cases) {
    if (c.othersOwnIt && ::geteuid() != 0) continue;  // only root can give a folder away
    attachLoaders(1, 3);
    makeHome();
    makeUsual(c.mode);
    if (c.othersOwnIt) {
      ASSERT_EQ(::chown(usual().c_str(), 65534, 65534), 0) << c.name;
    }
    auto first = startFirstCopy();
    ControllerProgram second({QStringLiteral("G")});
    EXPECT_EQ(second.finish(), kExitDone) << c.name;
    EXPECT_TRUE(second.errors().contains(QString::fromStdString(usual().string()))) << c.name;
    EXPECT_TRUE(first->running()) << c.name;
    EXPECT_TRUE(fs::is_empty(usual())) << c.name << ": nothing of ours goes there";
  }
}

TEST_F(MessageFolderTest, AFolderSpoiledWhileACopyRunsLetsNoSecondCopyStart) {
  attachLoaders(1, 3);
  makeHome();
  auto first = startFirstCopy();
  ASSERT_EQ(::chmod(usual().c_str(), 0777), 0);  // later starts meet in the home folder
  ControllerProgram second({QStringLiteral("G")});
  EXPECT_EQ(second.finish(), kExitNotDelivered) << "a second copy runs";
  EXPECT_TRUE(first->running());
  EXPECT_EQ(CountOf(CommandsOf(loader()), Command::Detect), 1) << "a second copy scanned";
}

TEST_F(MessageFolderTest, WithoutAnyPrivateFolderAStartEndsAndSaysWhy) {
  attachLoaders(1, 3);  // the user has no home folder on this machine
  makeUsual(0777);
  ControllerProgram start({QStringLiteral("G")});
  EXPECT_EQ(start.finish(), kExitNotDelivered);
  const QString errors = start.errors();
  EXPECT_TRUE(errors.contains(QString::fromStdString(usual().string()))) << errors.toStdString();
  EXPECT_TRUE(errors.contains(QStringLiteral("/.mirabant-bus-"))) << errors.toStdString();
  EXPECT_TRUE(CommandsOf(loader()).empty()) << "no copy runs without its lock";
}

TEST_F(TwoProcessTest, FirstStartWithALetterRunsItBeforeTheResetScan) {
  attachLoaders(1, 3);
  auto first = startFirstCopy({QStringLiteral("L")});
  const std::vector<Command> expected = {
      Command::Detect,                                                     // scan, no reset
      Command::ArmDownP1, Command::ArmUp, Command::LoadDisc, Command::LoadStatus,  // change
      Command::Detect,                                                     // scan with reset
      Command::LedOff,    Command::RedOn, Command::ArmDownP1, Command::ArmUp,
      Command::LedOff,    Command::GreenOn};
  EXPECT_EQ(CommandsOf(loader()), expected);
  EXPECT_EQ(loader().trayDisc(), "disc-1");
}

}  // namespace
}  // namespace controller::testing
