// Commands that other programs send to the running controller by message.
#include <sys/socket.h>
#include <sys/un.h>

#include <QPushButton>
#include <QTimer>
#include <cstring>

#include "controller/tests/controller_fixture.h"
#include "platform/unique_fd.h"

namespace controller::testing {
namespace {

using framework::kControllerCommandDone;
using framework::kControllerCommandNotDone;
using sim::Command;

/// A peer that has connected and written its message before the controller looks, and that
/// waits for the answer on a thread of its own, saying yes when asked whether it still waits.
class WaitingPeer {
 public:
  explicit WaitingPeer(platform::bus::Message message) {
    const auto path = platform::bus::socketPathFor(framework::ControllerWindowTitle);
    fd_ = platform::UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path->c_str(), sizeof address.sun_path - 1);
    connected_ = ::connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::send(fd_.get(), &message, sizeof message, MSG_NOSIGNAL) == sizeof message;
    if (connected_) reader_ = std::thread([this] { read(); });
  }
  ~WaitingPeer() {
    ::shutdown(fd_.get(), SHUT_RDWR);
    if (reader_.joinable()) reader_.join();
  }
  bool connected() const { return connected_; }
  bool answered() const { return answered_; }
  std::optional<platform::bus::Answer> answer() const { return answered_ ? answer_ : std::nullopt; }

 private:
  void read() {
    platform::bus::Answer answer = 0;
    for (;;) {
      if (::recv(fd_.get(), &answer, sizeof answer, MSG_WAITALL) != sizeof answer) break;
      if (answer != platform::bus::kClaimQuestion) {
        answer_ = answer;
        break;
      }
      ::send(fd_.get(), &answer, sizeof answer, MSG_NOSIGNAL);
    }
    answered_ = true;
  }

  platform::UniqueFd fd_;
  bool connected_ = false;
  std::optional<platform::bus::Answer> answer_;  // written before answered_ is set
  std::atomic<bool> answered_{false};
  std::thread reader_;
};

const std::vector<Command> kChangeDisc = {Command::ArmDownP1, Command::ArmUp, Command::LoadDisc,
                                          Command::LoadStatus};
const std::vector<Command> kEject = {Command::ArmDownP1, Command::ArmUp};

/// Whether `part` appears in `whole` in order from `from` on; the position after it, or npos.
std::size_t findSequence(const std::vector<Command>& whole, const std::vector<Command>& part,
                         std::size_t from = 0) {
  const auto found =
      std::search(whole.begin() + static_cast<long>(from), whole.end(), part.begin(), part.end());
  return found == whole.end() ? std::string::npos
                              : static_cast<std::size_t>(found - whole.begin()) + part.size();
}

TEST_F(ControllerTest, EachMessageRunsItsCommandOnLoaderOneAndAnswersWhenDone) {
  attachLoaders(2, 3);
  open();
  window->doGetMirabant(false);
  const struct {
    platform::bus::Message message;
    platform::bus::Answer answer;
    std::vector<Command> loaderOne;   // what loader 1 receives
    std::optional<std::string> tray;  // the disc in loader 1's tray afterwards
    bool doorOpen;
  } cases[] = {
      {2047, kControllerCommandDone, kChangeDisc, "disc-1", false},
      {2049, kControllerCommandDone, {}, "disc-1", false},  // good disc: nothing moves
      {2048, kControllerCommandDone, {Command::ArmDownP2, Command::ArmUp}, std::nullopt, true},
      {2046, kControllerCommandDone, {Command::ArmUp}, std::nullopt, false},
      {2045, kControllerCommandDone, kEject, std::nullopt, true},
      {2054, kControllerCommandDone, {Command::Detect}, std::nullopt, true},
      {2044, kControllerCommandNotDone, {}, std::nullopt, true},
      {2050, kControllerCommandNotDone, {}, std::nullopt, true},
      {2053, kControllerCommandNotDone, {}, std::nullopt, true},
      {2055, kControllerCommandNotDone, {}, std::nullopt, true},
  };
  for (const auto& c : cases) {
    const auto before = CommandsOf(loader(0)).size();
    const auto loaderTwo = CommandsOf(loader(1)).size();
    EXPECT_EQ(SendAsAnotherProgram(c.message), c.answer) << c.message;
    const auto after = CommandsOf(loader(0));
    EXPECT_EQ(std::vector<Command>(after.begin() + static_cast<long>(before), after.end()),
              c.loaderOne)
        << c.message;
    EXPECT_EQ(loader(0).trayDisc(), c.tray) << c.message;
    EXPECT_EQ(loader(0).doorOpen(), c.doorOpen) << c.message;
    if (c.message != 2054) {
      EXPECT_EQ(CommandsOf(loader(1)).size(), loaderTwo) << c.message;
    }
  }
  EXPECT_EQ(loader(0).rejectDiscs(), std::vector<std::string>{"disc-1"});
}

TEST_F(ControllerTest, MessageBeforeAnyLoaderWasFoundScansFirst) {
  const struct {
    const char* name;
    sim::SystemSpec spec;
    platform::bus::Message message;
    platform::bus::Answer answer;
    long scans;    // Detect probes of loader 1
    long changes;  // discs released
  } cases[] = {
      {"change disc", sim::loadersWithDiscs(1, 2), 2047, kControllerCommandDone, 1, 1},
      {"rescan scans twice", sim::loadersWithDiscs(1, 2), 2054, kControllerCommandDone, 2, 0},
      {"empty tank", sim::loadersWithDiscs(1, 0), 2047, kControllerCommandNotDone, 1, 1},
  };
  for (const auto& c : cases) {
    attach(c.spec);
    state.gLoaderFound = false;
    state.gLoaderCount = 0;
    open();
    EXPECT_EQ(SendAsAnotherProgram(c.message), c.answer) << c.name;
    const auto commands = CommandsOf(loader());
    EXPECT_EQ(CountOf(commands, Command::Detect), c.scans) << c.name;
    EXPECT_EQ(CountOf(commands, Command::LoadDisc), c.changes) << c.name;
    EXPECT_EQ(CountOf(commands, Command::GreenOn), 0) << c.name << ": no arm reset";
    EXPECT_TRUE(state.gLoaderFound) << c.name;
  }
}

TEST_F(ControllerTest, MessageWithoutLoadersIsDroppedAndAnUnpairedLoaderStillServes) {
  open();
  EXPECT_EQ(SendAsAnotherProgram(2047), kControllerCommandNotDone);
  EXPECT_EQ(SendAsAnotherProgram(2049), kControllerCommandNotDone);
  EXPECT_EQ(state.gLoaderCount, 0);

  // Drives and ports do not pair up (-1): the command still goes to loader 1. Programs meet on
  // the machine they run on, so the controller is opened anew on this one (its load scans
  // nothing: the message's own rescan finds the loader).
  sim::SystemSpec spec = sim::loadersWithDiscs(1, 1);
  spec.extraDrives.push_back({1, "MIRABANT", "DVDRW K47B3R", "KU44", true, 5});
  attach(spec);
  open();
  EXPECT_EQ(SendAsAnotherProgram(2047), kControllerCommandDone);
  EXPECT_EQ(state.gLoaderCount, -1);
  EXPECT_EQ(loader().trayDisc(), "disc-1");
}

TEST_F(ControllerTest, NoMessageIsServedBeforeTheLoadHasEnded) {
  open(false);
  EXPECT_FALSE(window->serving());
  EXPECT_EQ(platform::bus::sendMessage(framework::ControllerWindowTitle, 2047, 2s), std::nullopt);
  window->load();
  EXPECT_TRUE(window->serving());
}

TEST_F(ControllerTest, StartCommandRunsInTheLoadWithoutArmReset) {
  attachLoaders(1, 2);
  state.gStartCommand = static_cast<std::int32_t>(controller::Command::ChangeDisc);
  open();
  const auto commands = CommandsOf(loader());
  EXPECT_NE(findSequence(commands, kChangeDisc, findSequence(commands, {Command::Detect})),
            std::string::npos);
  EXPECT_EQ(CountOf(commands, Command::GreenOn), 0);
  EXPECT_EQ(loader().trayDisc(), "disc-1");
  EXPECT_TRUE(window->serving());
}

TEST_F(ControllerTest, MessageArrivingDuringAScanWaitsForItsEnd) {
  attachLoaders(1, 3);
  open();
  ASSERT_FALSE(state.gLoaderFound);
  // Both peers are in before the controller looks: the first message's command scans first,
  // and the scan lets events through, when the second message is read.
  WaitingPeer change(2047);
  WaitingPeer eject(2045);
  ASSERT_TRUE(change.connected() && eject.connected());
  ASSERT_TRUE(PumpUntil([&] { return change.answered() && eject.answered(); }));
  EXPECT_EQ(change.answer(), kControllerCommandDone);
  EXPECT_EQ(eject.answer(), kControllerCommandDone) << "refused inside the scan";

  // The disc was changed first, and ejected afterwards: the second waited for the first.
  const auto commands = CommandsOf(loader());
  const std::size_t scanned = findSequence(commands, {Command::Detect});
  const std::size_t changed = findSequence(commands, kChangeDisc, scanned);
  EXPECT_NE(changed, std::string::npos);
  EXPECT_NE(findSequence(commands, kEject, changed), std::string::npos);
  EXPECT_EQ(loader().tubDiscs(), std::vector<std::string>{"disc-1"});
  EXPECT_FALSE(state.gCommandBusy);
}

TEST_F(ControllerTest, MessageArrivingDuringAButtonCommandRunsWhenItEnds) {
  attachLoaders(1, 3);
  open();
  window->doGetMirabant(false);
  ASSERT_TRUE(controls().PBEject->isEnabled());
  const auto before = CommandsOf(loader()).size();
  // The peer is in before the click; the controller reads it only once the eject lets events
  // through while the loader works.
  WaitingPeer change(2047);
  ASSERT_TRUE(change.connected());
  controls().PBEject->click();
  ASSERT_TRUE(PumpUntil([&] { return change.answered(); })) << "stranded behind the button";
  EXPECT_EQ(change.answer(), kControllerCommandDone);

  const auto all = CommandsOf(loader());
  const std::vector<Command> since(all.begin() + static_cast<long>(before), all.end());
  EXPECT_NE(findSequence(since, kChangeDisc, findSequence(since, kEject)), std::string::npos);
  EXPECT_EQ(loader().trayDisc(), "disc-1");
  EXPECT_FALSE(state.gCommandBusy);
}

TEST_F(ControllerTest, ButtonsAreOffWhileAnotherProgramsCommandRuns) {
  attachLoaders(1, 3);
  open();
  window->doGetMirabant(false);
  const std::vector<QPushButton*> buttons = {controls().PBEject, controls().PBClose,
                                             controls().PBLoad, controls().PBReset,
                                             controls().PBRemove};
  for (QPushButton* button : buttons) ASSERT_TRUE(button->isEnabled());
  // Looks at the buttons from inside the command's wait, where a person's click would land.
  std::vector<QString> enabledDuring;
  bool looked = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (looked || !state.gCommandBusy) return;
    looked = true;
    for (QPushButton* button : buttons)
      if (button->isEnabled()) enabledDuring.push_back(button->objectName());
  });
  look.start(10);
  EXPECT_EQ(SendAsAnotherProgram(2047), kControllerCommandDone);
  look.stop();
  ASSERT_TRUE(looked);
  EXPECT_TRUE(enabledDuring.empty()) << "looked ready: " << enabledDuring.front().toStdString();
  for (QPushButton* button : buttons)
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " after";
  EXPECT_EQ(loader().trayDisc(), "disc-1");
}

}  // namespace
}  // namespace controller::testing
