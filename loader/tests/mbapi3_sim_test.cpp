// The exported library in real time against simulated loaders on pseudo-terminals.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>

#include "loader/MBAPI3.h"
#include "system_in_force.h"

namespace loader::testing {
namespace {

// The returned text is owned by the caller and released with free(). A null result is shown as
// "<null>" to keep it apart from the empty string given for an unknown index.
std::string driveLetter(int index) {
  std::unique_ptr<char, decltype(&std::free)> text(mbDeviceDriveLetter(index), &std::free);
  return text ? text.get() : "<null>";
}

// Exactly one frame per loader shows that finding the second loader does not probe the first one
// again.
TEST(MbApi3SimTest, CountsTwoLoadersAndDetectsEachOnce) {
  SystemInForce machine(sim::loadersWithDiscs(2, 0));
  ASSERT_EQ(mbDeviceCount(), 2);
  EXPECT_EQ(driveLetter(1), "D:");
  EXPECT_EQ(driveLetter(2), "E:");
  EXPECT_EQ(driveLetter(3), "");
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_EQ(machine.system().loader(i).receivedFrames(), std::vector<std::string>{"!ZRTSTC8"});
}

// The single disc goes from tank to tray on the first change and from tray to tub on the second.
// That second call returns 0 although it moved a disc, because the result tells only whether a new
// one arrived.
TEST(MbApi3SimTest, ChangeDiscMovesDiscsUntilTheTankIsEmpty) {
  SystemInForce machine(sim::loadersWithDiscs(1, 1));
  auto& loader = machine.system().loader(0);
  ASSERT_EQ(mbDeviceCount(), 1);

  EXPECT_EQ(mbChangeDisc(1), 1);
  EXPECT_EQ(loader.tankCount(), 0u);
  EXPECT_EQ(loader.trayDisc(), "disc-1");
  EXPECT_FALSE(loader.doorOpen());

  EXPECT_EQ(mbChangeDisc(1), 0);  // the finished disc goes to the tub, nothing comes
  EXPECT_EQ(loader.tubDiscs(), std::vector<std::string>{"disc-1"});
  EXPECT_FALSE(loader.trayDisc());
  EXPECT_FALSE(loader.doorOpen());
  // An open that returns 1, not the 2 of a port already open, proves the action released it.
  EXPECT_EQ(mbDevicePortOpen(1), 1);  // the action closed its port
  EXPECT_EQ(mbDevicePortClose(1), 1);
}

TEST(MbApi3SimTest, RemoveDiscPutsTheDiscAsideAndLeavesTheTrayOpen) {
  SystemInForce machine(sim::loadersWithDiscs(1, 1));
  auto& loader = machine.system().loader(0);
  ASSERT_EQ(mbDeviceCount(), 1);
  // This loads the tray first, so that there is a disc to put aside.
  ASSERT_EQ(mbChangeDisc(1), 1);
  EXPECT_EQ(mbRemoveDisc(1), 1);
  EXPECT_EQ(loader.rejectDiscs(), std::vector<std::string>{"disc-1"});
  EXPECT_TRUE(loader.doorOpen());
  EXPECT_EQ(mbCloseTray(1), 1);
  EXPECT_FALSE(loader.doorOpen());
}

TEST(MbApi3SimTest, APortHeldByAnotherProgramFailsEveryAction) {
  SystemInForce machine(sim::loadersWithDiscs(1, 1));
  ASSERT_EQ(mbDeviceCount(), 1);
  // The fault is set after counting, so device 1 is known and only its port cannot be opened. The
  // unchanged tank shows that no load got through, and the last call shows that the failures leave
  // nothing behind once the port is free.
  machine.system().loader(0).setFault({sim::FaultKind::PortHeld});
  EXPECT_EQ(mbDevicePortOpen(1), 0);
  EXPECT_EQ(mbResetArm(1), 0);
  EXPECT_EQ(mbEject(1), 0);
  EXPECT_EQ(mbChangeDisc(1), 0);
  EXPECT_EQ(machine.system().loader(0).tankCount(), 1u);
  machine.system().loader(0).setFault({});
  EXPECT_EQ(mbCloseTray(1), 1);
}

// Bad loaders and bad roots must give a plain failure in bounded time, never a hang or a crash.
template <typename Call>
int32_t withinSeconds(int seconds, Call call) {
  // The async policy forces a separate thread; a deferred call would not start until get(), and
  // the timed wait could not bound it.
  auto result = std::async(std::launch::async, call);
  if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "no answer within " << seconds << " s";
    // Returning instead would block in the future's destructor, which waits for the call to
    // finish.
    std::abort();  // a hung call cannot be cancelled
  }
  return result.get();
}

TEST(MbApi3SimTest, GarbageAndVanishingLoadersFail) {
  SystemInForce machine(sim::loadersWithDiscs(1, 2));
  auto& loader = machine.system().loader(0);
  ASSERT_EQ(mbDeviceCount(), 1);
  loader.setFault({sim::FaultKind::WrongReply});
  EXPECT_EQ(withinSeconds(5, [] { return mbCloseTray(1); }), 0);
  loader.setFault({sim::FaultKind::Silent});
  EXPECT_EQ(withinSeconds(5, [] { return mbResetArm(1); }), 0);
  loader.setFault({});
  // The port is opened before the loader vanishes, so loadDisc meets a dead line on an open port.
  // Closing it still returns 1, while eject has to open the port again and fails.
  ASSERT_EQ(mbDevicePortOpen(1), 1);
  loader.setFault({sim::FaultKind::Vanish});
  EXPECT_EQ(withinSeconds(5, [] { return mbLoadDisc(1); }), 0);
  EXPECT_EQ(withinSeconds(5, [] { return mbDevicePortClose(1); }), 1);
  EXPECT_EQ(withinSeconds(5, [] { return mbEject(1); }), 0);
  EXPECT_EQ(withinSeconds(20, [] { return mbDeviceCount(); }), -1);  // the drive stays, its port is gone
}

// Each entry breaks discovery in its own way: a file where a folder belongs, a dangling link, an
// unusable device type and a link leading out of the root. All of them must count as no loader,
// giving 0.
TEST(MbApi3SimTest, MalformedRootsGiveNoLoader) {
  SystemInForce machine(sim::loadersWithDiscs(0, 0));
  const auto root = machine.system().root();
  namespace fs = std::filesystem;
  fs::create_directories(root / "sys/class/block");
  std::ofstream(root / "sys/class/block/sr0") << "not a folder";
  fs::create_symlink("../../nowhere/sr1", root / "sys/class/block/sr1");
  fs::create_directories(root / "sys/class/block/sr2/device");
  std::ofstream(root / "sys/class/block/sr2/device/type") << "garbage\n";
  fs::create_directory_symlink("/", root / "sys/class/block/sr3");  // escapes the root
  // The relative name lands in the simulated root, which is the current folder here. The length 19
  // is given because the text holds a NUL: 2 leading bytes, 14 for the section, then NUL, newline
  // and "1". Without it the string would end after 16.
  std::ofstream("Mirabant.ini", std::ios::binary) << std::string("\xff\xfe[MIRABANT1000]\0\n1", 19);
  EXPECT_EQ(withinSeconds(5, [] { return mbDeviceCount(); }), 0);
  EXPECT_EQ(driveLetter(1), "");
  EXPECT_EQ(mbEject(1), 0);
}

}  // namespace
}  // namespace loader::testing
