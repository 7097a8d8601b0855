// The controller program itself, started twice: the second start hands its command to the first.
#include <QProcess>

#include "controller/tests/controller_fixture.h"

namespace controller::testing {
namespace {

using sim::Command;

/// Runs the controller program with `arguments` in this test's environment (the simulated
/// system root, the private program and message folders, the offscreen platform).
class ControllerProgram {
 public:
  explicit ControllerProgram(const QStringList& arguments) {
    process_.setProgram(QStringLiteral(CONTROLLER_PROGRAM));
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    process_.waitForStarted();
  }
  ~ControllerProgram() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
  }
  /// Waits for the program to end by itself; its exit code, or nullopt when it did not end.
  std::optional<int> finish() {
    if (!process_.waitForFinished(120000) || process_.exitStatus() != QProcess::NormalExit)
      return std::nullopt;
    return process_.exitCode();
  }
  bool running() const { return process_.state() == QProcess::Running; }

 private:
  QProcess process_;
};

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
    EXPECT_TRUE(ready && first->running());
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
    EXPECT_EQ(second.finish(), 0) << c.arguments.join(u' ').toStdString();
    const auto after = CommandsOf(loader());
    EXPECT_EQ(std::vector<Command>(after.begin() + static_cast<long>(before), after.end()),
              c.received)
        << c.arguments.join(u' ').toStdString();
  }
  EXPECT_TRUE(first->running());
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
