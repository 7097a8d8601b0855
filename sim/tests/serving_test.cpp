/*
 * Serves simulated loaders inside the test process and drives them over their serial lines as a
 * program would. The ServedLoader fixture builds a root with one loader and a client on its port;
 * a test sends frames, moves the drive's door through the platform, then compares the replies with
 * the loader's state and the files under the root. Faults set on the loader alter its replies, its
 * tank or its port. StalledDoor holds a command up midway, so that the timing of its reply can be
 * measured.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/device_facts.h"
#include "platform/medium_declaration.h"
#include "platform/tray_door.h"
#include "line_client.h"
#include "root_in_force.h"
#include "sim/protocol.h"

namespace sim {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string line(std::string_view reply) { return std::string(reply) + "\r\n"; }

std::string fileText(const fs::path& file) {
  // A missing file reads the same as an empty one here, so tests that need the difference check
  // for existence separately.
  return platform::readWholeFile(file).value_or("");
}

/// How long after `since` it is now.
std::chrono::milliseconds msSince(std::chrono::steady_clock::time_point since) {
  using namespace std::chrono;
  // The cast rounds down: 249.9 ms counts as 249 and does not satisfy a lower bound of 250.
  return duration_cast<milliseconds>(steady_clock::now() - since);
}

class ServedLoader : public testing::Test {
 protected:
  // One loader with two discs in its tank, named disc-1 and disc-2; the counts in the tests start
  // from that 2.
  explicit ServedLoader(const SystemSpec& spec = loadersWithDiscs(1, 2))
      : machine_(spec), loader_(machine_.loader()), client_(loader_.portNode()) {}

  void door(bool open) {
    const std::string letter(1, loader_.driveLetter());
    // The platform reaches the simulated drive because machine_ has set the root variable before
    // any test body runs.
    open ? platform::driveTrayDoor().open(letter) : platform::driveTrayDoor().close(letter);
  }

  // Waits for a line end, so under a fault that silences the reply it would take the full default
  // bound of 60 seconds. Tests of silence use client_.send with collectFor instead.
  std::string send(Command command) { return client_.exchange(frameOf(command)); }

  /// What the loader library's change-disc action sends, without its pauses.
  std::string changeDisc() {
    // The order matters. The old disc must leave the tray before LoadDisc, because an occupied
    // tray holds the next one back, and the door must still be open then, because nothing falls
    // over a closed one. The returned status includes its line end.
    send(Command::ArmDownP1);
    door(true);
    send(Command::ArmUp);
    send(Command::LoadDisc);
    const std::string status = send(Command::LoadStatus);
    door(false);
    return status;
  }

  /// What the loader library's remove-disc action sends, without its pauses.
  void removeDisc() {
    // The door is left open, unlike after changeDisc.
    door(true);
    send(Command::ArmDownP2);
    send(Command::ArmUp);
  }

  // The declaration order is needed: loader_ refers into machine_, and client_ opens that loader's
  // port. Destruction runs backwards, so the client closes its side before the loader goes.
  RootInForce machine_;
  SimulatedLoader& loader_;
  LineClient client_;
};

TEST_F(ServedLoader, EchoesEveryCommandButTheTwoQueries) {
  // Twelve of the fourteen commands; QueryLock follows below, and LoadStatus has a test of its own
  // because its answer depends on the last load.
  const Command echoed[] = {Command::Detect,   Command::LedOff,     Command::RedOn,
                            Command::GreenOn,  Command::RedFlash,   Command::GreenFlash,
                            Command::LockPanel, Command::UnlockPanel, Command::ArmDownP1,
                            Command::ArmUp,    Command::ArmDownP2,  Command::LoadDisc};
  std::vector<std::string> sent;
  for (const Command command : echoed) {
    EXPECT_EQ(send(command), line(frameOf(command)));
    sent.emplace_back(frameOf(command));
  }
  EXPECT_EQ(send(Command::QueryLock), line(kQueryLockReply));
  sent.emplace_back(frameOf(Command::QueryLock));
  EXPECT_EQ(loader_.receivedFrames(), sent);
}

TEST_F(ServedLoader, IgnoresNulLineEndsAndUnknownFramesButRecordsThem) {
  // The length is given because a view made from the literal alone would be empty. The client adds
  // a line end, so the loader sees a NUL and then an empty line.
  client_.send(std::string_view("\0", 1));  // what a program sends right after opening
  client_.send("!ZRTXXYY");
  client_.send("!zrtstc8");
  client_.send("TOOLONGFRAME");
  EXPECT_EQ(client_.collectFor(150ms), "");
  // Eight characters make a frame worth recording even when no command matches. The twelve of
  // TOOLONGFRAME are dropped before that, and the NUL line leaves nothing.
  EXPECT_EQ(loader_.receivedFrames(), (std::vector<std::string>{"!ZRTXXYY", "!zrtstc8"}));
  // Shows that the rejected input has not put the line out of step.
  EXPECT_EQ(send(Command::Detect), line(frameOf(Command::Detect)));
}

TEST_F(ServedLoader, LoadStatusTellsWhetherTheLastLoadReleasedADisc) {
  // Before any load the answer is the same as after a load that released nothing.
  EXPECT_EQ(send(Command::LoadStatus), line(kNoDiscReleasedReply));
  send(Command::LoadDisc);  // door closed: nothing falls
  EXPECT_EQ(send(Command::LoadStatus), line(kNoDiscReleasedReply));
  EXPECT_EQ(loader_.tankCount(), 2u);

  door(true);
  send(Command::LoadDisc);
  EXPECT_EQ(send(Command::LoadStatus), line(kDiscReleasedReply));
  EXPECT_EQ(send(Command::LoadStatus), line(kDiscReleasedReply));  // asking again changes nothing
  EXPECT_EQ(loader_.trayDisc(), "disc-1");

  send(Command::LoadDisc);  // the tray is taken: the next disc is held back
  EXPECT_EQ(send(Command::LoadStatus), line(kNoDiscReleasedReply));
  EXPECT_EQ(loader_.trayDisc(), "disc-1");
  // Only the one successful load took a disc: 2 - 1 = 1.
  EXPECT_EQ(loader_.tankCount(), 1u);
}

// Two discs need three rounds: the first finds the tray empty, the second moves disc-1 to the tub
// and loads disc-2, and the third only takes disc-2 out.
TEST_F(ServedLoader, ChangeDiscCyclesMoveDiscsFromTankToTrayToTub) {
  const fs::path folder = machine_.system().root() / "sim/loader1";
  const fs::path tray = loader_.driveNode();

  EXPECT_EQ(changeDisc(), line(kDiscReleasedReply));
  EXPECT_FALSE(loader_.doorOpen());
  EXPECT_EQ(loader_.trayDisc(), "disc-1");
  EXPECT_EQ(loader_.tankCount(), 1u);
  EXPECT_EQ(platform::readMediumDeclaration(tray),
            platform::typicalMedium(0x11, platform::DiscState::Blank));
  // Loading moves the disc, so neither its image nor its declaration may remain in the tank.
  EXPECT_FALSE(fs::exists(folder / "tank/001-disc-1.img"));
  EXPECT_FALSE(fs::exists(folder / "tank/001-disc-1.img.medium"));

  // The disc library writes the disc and updates its declaration while it is in the tray.
  { std::ofstream(tray, std::ios::binary) << "BURNED"; }
  // The stream above is a temporary that closes at the end of its own statement, so the content is
  // in the file before the next cycle lifts the disc.
  ASSERT_TRUE(platform::writeMediumDeclaration(
      tray, platform::typicalMedium(0x11, platform::DiscState::Closed)));

  EXPECT_EQ(changeDisc(), line(kDiscReleasedReply));
  EXPECT_EQ(loader_.tubDiscs(), std::vector<std::string>{"disc-1"});
  EXPECT_EQ(loader_.trayDisc(), "disc-2");
  // What was written in the tray travels with the disc. The number in the name is the place in the
  // tub, so disc-2 arrives as 002.
  EXPECT_EQ(fileText(folder / "tub/001-disc-1.img"), "BURNED");
  EXPECT_EQ(platform::readMediumDeclaration(folder / "tub/001-disc-1.img")->state,
            platform::DiscState::Closed);
  EXPECT_EQ(fileText(tray), "");
  EXPECT_EQ(platform::readMediumDeclaration(tray)->state, platform::DiscState::Blank);

  EXPECT_EQ(changeDisc(), line(kNoDiscReleasedReply));  // tank empty: the last disc goes out
  EXPECT_EQ(loader_.tubDiscs(), (std::vector<std::string>{"disc-1", "disc-2"}));
  EXPECT_EQ(loader_.trayDisc(), std::nullopt);
  // An empty tray is an empty file without a declaration. A blank disc is an empty file too, as
  // seen above with disc-2, so only the declaration tells the two apart.
  EXPECT_TRUE(fs::is_regular_file(tray));
  EXPECT_EQ(fs::file_size(tray), 0u);
  EXPECT_FALSE(platform::readMediumDeclaration(tray));
  EXPECT_TRUE(fs::exists(folder / "tub/002-disc-2.img.medium"));
  EXPECT_EQ(loader_.armPosition(), ArmPosition::Up);
}

TEST_F(ServedLoader, RemoveCycleMovesTheTrayDiscToTheRejectPosition) {
  changeDisc();
  removeDisc();
  EXPECT_EQ(loader_.rejectDiscs(), std::vector<std::string>{"disc-1"});
  EXPECT_TRUE(loader_.tubDiscs().empty());
  EXPECT_EQ(loader_.trayDisc(), std::nullopt);
  EXPECT_TRUE(loader_.doorOpen());  // closing it is up to the caller
  EXPECT_EQ(loader_.armPosition(), ArmPosition::Up);
  // The reject folder counts by itself, so its first disc is number 001.
  const fs::path reject = machine_.system().root() / "sim/loader1/reject/001-disc-1.img";
  EXPECT_TRUE(fs::exists(reject));
  EXPECT_TRUE(platform::readMediumDeclaration(reject));
  EXPECT_FALSE(platform::readMediumDeclaration(loader_.driveNode()));
}

TEST_F(ServedLoader, ArmMovesOverAClosedDoorLeaveTheDiscInTheTray) {
  changeDisc();
  // The door is closed from here on, as changeDisc left it; the arm still moves and reports its
  // position, but takes nothing.
  send(Command::ArmDownP1);
  EXPECT_EQ(loader_.armPosition(), ArmPosition::GoodDisc);
  send(Command::ArmUp);
  send(Command::ArmDownP2);
  EXPECT_EQ(loader_.armPosition(), ArmPosition::RejectDisc);
  send(Command::ArmUp);
  EXPECT_EQ(loader_.trayDisc(), "disc-1");
  // Lifting from the reject position over an open door does not count as a good disc.
  door(true);
  send(Command::ArmDownP2);
  // The disc is already counted as rejected after the downward move, before any ArmUp.
  EXPECT_EQ(loader_.rejectDiscs(), std::vector<std::string>{"disc-1"});
  EXPECT_TRUE(loader_.tubDiscs().empty());
}

TEST_F(ServedLoader, LampsFollowTheLampCommands) {
  const std::pair<Command, Lamp> steps[] = {
      {Command::RedOn, Lamp::Red},           {Command::GreenOn, Lamp::Green},
      {Command::RedFlash, Lamp::RedFlashing}, {Command::GreenFlash, Lamp::GreenFlashing},
      {Command::LedOff, Lamp::Off}};
  EXPECT_EQ(loader_.lamp(), Lamp::Off);
  for (const auto& [command, lamp] : steps) {
    send(command);
    EXPECT_EQ(loader_.lamp(), lamp) << frameOf(command);
  }
}

TEST_F(ServedLoader, DiscsAddedWhileRunningAreReleasedAfterTheOthers) {
  // Profile 0x09 differs from the 0x11 of the other discs, so the last check proves that the
  // declaration came with this disc.
  ASSERT_TRUE(loader_.addToTank(Disc{"late", 0x09, platform::DiscState::Blank, {}}));
  EXPECT_EQ(loader_.tankCount(), 3u);
  changeDisc();
  changeDisc();
  // With three discs in the tank, the third change is the one that brings the late disc to the
  // tray.
  changeDisc();
  EXPECT_EQ(loader_.trayDisc(), "late");
  EXPECT_EQ(platform::readMediumDeclaration(loader_.driveNode())->profile, 0x09);
}

TEST_F(ServedLoader, TheLineSurvivesTheProgramClosingItsSide) {
  EXPECT_EQ(send(Command::Detect), line(frameOf(Command::Detect)));
  // Closes the program's side completely before opening the node again; the loader must go on
  // serving across that gap.
  client_.reopen(loader_.portNode());
  ASSERT_TRUE(client_.ok());
  EXPECT_EQ(send(Command::Detect), line(frameOf(Command::Detect)));
}

struct ReplyFaultCase {
  const char* what;
  Fault fault;
  Command command;
  std::string reply;  // everything that arrives
};

void PrintTo(const ReplyFaultCase& c, std::ostream* out) { *out << c.what; }

// ServedLoader is already a testing::Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base and make its members ambiguous.
class ReplyFault : public ServedLoader, public testing::WithParamInterface<ReplyFaultCase> {};

TEST_P(ReplyFault, ShapesWhatArrives) {
  const auto& c = GetParam();
  loader_.setFault(c.fault);
  // exchange would not fit here: it waits for a line end, which a silent loader never sends, and
  // it would not wait for bytes that trail after one.
  client_.send(frameOf(c.command));
  // What is due arrives however busy the machine is; nothing more comes after it.
  std::string arrived = client_.collect(c.reply.size());
  // For a silent case the expected size is 0 and collect returns at once, so this window alone
  // checks the silence.
  arrived += client_.collectFor(250ms);
  EXPECT_EQ(arrived, c.reply) << c.what;
  EXPECT_EQ(loader_.receivedFrames().back(), frameOf(c.command));
  // With the fault lifted, a clean echo shows that no leftover bytes remain on the line.
  loader_.setFault({});
  EXPECT_EQ(send(Command::Detect), line(frameOf(Command::Detect)));
}

// The names are used as they stand, so each one must already consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReplyFault,
    testing::Values(
        ReplyFaultCase{"silent", {FaultKind::Silent}, Command::Detect, ""},
        ReplyFaultCase{"wrong", {FaultKind::WrongReply}, Command::ArmUp, line("!ZRTSTC8")},
        ReplyFaultCase{"lower", {FaultKind::LowerCaseReply}, Command::ArmUp, line("!zrtphb9")},
        ReplyFaultCase{"trailing", {FaultKind::TrailingBytes, "", 50, "!ZRT"}, Command::ArmUp,
                       line("!ZRTPHB9") + "!ZRT"},
        ReplyFaultCase{"silent_on_DS", {FaultKind::Silent, "DS"}, Command::LoadStatus, ""},
        ReplyFaultCase{"silent_on_DS_only", {FaultKind::Silent, "DS"}, Command::ArmUp,
                       line("!ZRTPHB9")}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ServedLoader, AFaultAfterGoodRepliesStrikesOnlyLaterCommandsOfItsCode) {
  // The last field lets two commands of code PG be answered first. ArmUp has the code PH and does
  // not count: PG, PH and PG are answered, and only the third PG meets silence. Were every command
  // counted, the second ArmDownP1 would already go unanswered.
  loader_.setFault({FaultKind::Silent, "PG", 100, "", 2});
  EXPECT_EQ(send(Command::ArmDownP1), line(frameOf(Command::ArmDownP1)));
  EXPECT_EQ(send(Command::ArmUp), line(frameOf(Command::ArmUp)));
  EXPECT_EQ(send(Command::ArmDownP1), line(frameOf(Command::ArmDownP1)));
  client_.send(frameOf(Command::ArmDownP1));
  EXPECT_EQ(client_.collectFor(250ms), "");
  EXPECT_EQ(loader_.armPosition(), ArmPosition::GoodDisc);
}

TEST_F(ServedLoader, SplitReplyArrivesInTwoPiecesThatJoin) {
  // Long enough apart that a reader busy elsewhere still finds the first piece alone.
  constexpr auto kApart = 2000ms;
  loader_.setFault({FaultKind::SplitReply, "", static_cast<int>(kApart.count())});
  const auto sent = std::chrono::steady_clock::now();
  client_.send(frameOf(Command::ArmUp));
  // collect takes whatever is waiting, so exactly three characters come back only if the second
  // piece is not there yet.
  EXPECT_EQ(client_.collect(3), "!ZR");
  EXPECT_EQ(client_.readLine(), "TPHB9\r\n");
  // The clock started before the frame was sent, so the measured time cannot be shorter than the
  // pause between the pieces.
  EXPECT_GE(msSince(sent), kApart);
}

TEST_F(ServedLoader, LateReplyArrivesAfterItsDelayAndIsLoggedWithIt) {
  constexpr auto kDelay = 250ms;
  // The expected reply itself is unchanged; only its time is shifted.
  loader_.setFault({FaultKind::LateReply, "", static_cast<int>(kDelay.count())});
  const auto sent = std::chrono::steady_clock::now();
  client_.send(frameOf(Command::ArmUp));
  EXPECT_EQ(client_.readLine(), line("!ZRTPHB9"));
  EXPECT_GE(msSince(sent), kDelay);
  const auto replies = loader_.replyTimes();
  // Exactly one command was sent, so replies[0] below must be its entry.
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].frame, frameOf(Command::ArmUp));
  EXPECT_EQ(replies[0].due, kDelay);
  EXPECT_GE(replies[0].took, replies[0].due) << describeReplyTimes(replies);
}

/// The drive's door state as a pipe: whoever looks at the door waits until the test answers, as
/// a command does whose files wait on a busy disk.
class StalledDoor {
 public:
  explicit StalledDoor(const fs::path& node) : path_(platform::doorStatePath(node)) {
    std::error_code ec;
    // mkfifo fails on a path that exists, so an earlier state file has to go first; the result of
    // the removal is ignored because mkfifo shows whether the way was free.
    fs::remove(path_, ec);
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
  }
  ~StalledDoor() {
    // Whoever still waits to look is let through, and nobody comes to wait after the test.
    const int anyone = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    // On Linux the read-write open above does not block, and it supplies the writer that a waiting
    // reader needs. The path is replaced by a plain file before the descriptors close, so a later
    // look finds a door state instead of the pipe, while a reader already inside gets the end of
    // its input.
    platform::writeFileAtomically(path_, "closed\n", platform::Durability::Unsynced);
    if (anyone >= 0) ::close(anyone);
    if (writer_ >= 0) ::close(writer_);
  }
  StalledDoor(const StalledDoor&) = delete;
  StalledDoor& operator=(const StalledDoor&) = delete;

  bool made() const { return made_; }

  /// Waits until someone looks at the door; false when nobody does within `bound`.
  bool awaitLook(std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
      // A non-blocking open for writing succeeds only when some process has the pipe open for
      // reading, so success proves that someone is looking. The descriptor is kept, and the reader
      // goes on waiting for data until answer.
      writer_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer_ >= 0) return true;
      if (errno != ENXIO) {  // ENXIO: nobody has the pipe open for reading yet
        ADD_FAILURE() << "cannot open the door's pipe: " << std::strerror(errno);
        return false;
      }
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  /// Lets the look end, seeing `state`.
  bool answer(const std::string& state) {
    // Needs an awaitLook that returned true, which is what sets writer_. The close after the write
    // matters as much as the bytes, since a reader of the whole file finishes only at the end of
    // the input.
    const bool written =
        ::write(writer_, state.data(), state.size()) == static_cast<ssize_t>(state.size());
    ::close(writer_);
    writer_ = -1;
    return written;
  }

 private:
  fs::path path_;
  bool made_ = false;
  // Open between a successful awaitLook and answer, otherwise -1.
  int writer_ = -1;
};

TEST_F(ServedLoader, ATimeTheCommandTakesIsSpentInsideTheReplyDelayNotAddedToIt) {
  // If the frame arrives at 0 s, the reply is due at 4 s. The door is held until at least then, so
  // the reply should follow the answer at once. A delay counted from the end of the command would
  // put it a further 4 s later, and the comparison below would fail.
  constexpr std::chrono::milliseconds kDelay = 4s;
  loader_.setFault({FaultKind::LateReply, "", static_cast<int>(kDelay.count())});
  // Local to the test, so it is destroyed before the fixture and lets a waiting loader go before
  // the machine is taken down. Its name hides the fixture's door method here.
  StalledDoor door(loader_.driveNode());
  ASSERT_TRUE(door.made());
  client_.send(frameOf(Command::LoadDisc));
  ASSERT_TRUE(door.awaitLook(60s)) << "the loader never looked at the door";
  // The frame has arrived: once its delay has passed, the command has taken all of it.
  std::this_thread::sleep_for(kDelay);
  ASSERT_TRUE(door.answer("open\n"));
  const auto doorAnswered = std::chrono::steady_clock::now();
  EXPECT_EQ(client_.readLine(), line(frameOf(Command::LoadDisc)));
  const auto replyAfter = msSince(doorAnswered);
  EXPECT_LT(replyAfter, kDelay) << "the reply came " << replyAfter.count()
                                << " ms after the command was done: its delay began only then";
  // The loader acted on the "open" it read from the pipe, so the disc fell although the command
  // was held up.
  EXPECT_EQ(loader_.trayDisc(), "disc-1");
}

TEST_F(ServedLoader, EmptyTankFaultReleasesNothingUntilLifted) {
  loader_.setFault({FaultKind::EmptyTank});
  EXPECT_EQ(changeDisc(), line(kNoDiscReleasedReply));
  // The discs are still there; the fault only keeps them from being released, so the same cycle
  // works once it is lifted.
  EXPECT_EQ(loader_.tankCount(), 2u);
  EXPECT_EQ(loader_.trayDisc(), std::nullopt);
  loader_.setFault({});
  EXPECT_EQ(changeDisc(), line(kDiscReleasedReply));
}

TEST(HeldPort, CannotBeOpenedByAProgramUntilReleased) {
  RootInForce machine(loadersWithDiscs(1, 0));
  auto& loader = machine.loader();
  loader.setFault({FaultKind::PortHeld});
  EXPECT_EQ(platform::terminalPortOpener().open(loader.portNode()), nullptr);
  loader.setFault({FaultKind::PortHeld});  // still the same holder
  EXPECT_EQ(platform::terminalPortOpener().open(loader.portNode()), nullptr);
  loader.setFault({});
  // Stays open to the end of the test, because the last check needs a program holding the port.
  LineClient client(loader.portNode());
  ASSERT_TRUE(client.ok());
  EXPECT_EQ(client.exchange(frameOf(Command::Detect)), line(frameOf(Command::Detect)));
  // A port a program holds cannot be taken by a second one either.
  EXPECT_THROW(loader.setFault({FaultKind::PortHeld}), std::runtime_error);
}

TEST_F(ServedLoader, VanishedPortIsGoneForGood) {
  const fs::path root = machine_.system().root();
  loader_.setFault({FaultKind::Vanish});
  // symlink_status looks at the node itself. A plain exists would follow a link and also call a
  // dangling one missing, whereas here the link must be gone too.
  EXPECT_FALSE(fs::exists(fs::symlink_status(loader_.portNode())));
  EXPECT_TRUE(platform::listPl2303PortNumbers().empty());
  client_.send(frameOf(Command::Detect));  // the program's side is dead, not hung
  EXPECT_EQ(client_.collectFor(100ms), "");
  EXPECT_EQ(platform::terminalPortOpener().open(loader_.portNode()), nullptr);
  // Clearing the fault ends other faults but does not bring this port back.
  loader_.setFault({});
  EXPECT_FALSE(fs::exists(fs::symlink_status(loader_.portNode())));
  // The Detect above was sent after the port vanished, so it never reached the loader.
  EXPECT_EQ(loader_.receivedFrames().size(), 0u);
}

TEST(ExtraPorts, AnswerLikeALoaderOrStaySilent) {
  SystemSpec spec;
  ExtraPortSpec answering;
  answering.answersLikeLoader = true;
  // The order in this list gives the index for extraPort: 0 answers, 1 stays silent.
  spec.extraPorts = {answering, ExtraPortSpec{}};
  RootInForce machine(spec);
  LineClient talker(machine.system().extraPort(0).portNode());
  LineClient mute(machine.system().extraPort(1).portNode());
  EXPECT_EQ(talker.exchange(frameOf(Command::Detect)), line(frameOf(Command::Detect)));
  // The short bound replaces the default of 60 seconds, which would otherwise pass in full because
  // no line end comes.
  EXPECT_EQ(mute.exchange(frameOf(Command::Detect), 150ms), "");
  // Silent does not mean deaf: the frame is still received and recorded.
  EXPECT_EQ(machine.system().extraPort(1).receivedFrames(),
            std::vector<std::string>{std::string(frameOf(Command::Detect))});
  // The load command is echoed as by a loader, but no disc is released, so the status that follows
  // says so.
  talker.exchange(frameOf(Command::LoadDisc));
  EXPECT_EQ(talker.exchange(frameOf(Command::LoadStatus)), line(kNoDiscReleasedReply));
}

}  // namespace
}  // namespace sim
