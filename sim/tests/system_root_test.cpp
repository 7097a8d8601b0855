/*
 * Checks that a simulated system, built from a spec of loaders, drives and serial ports, lays out
 * a directory tree of sys, dev and sim entries that the platform functions read as real hardware.
 * Tests fill a spec, build the machine, then compare what the platform calls report with what the
 * machine says about itself. Those platform calls take no root argument, so a RootInForce must be
 * constructed first and stay alive while they run. Tests that only need construction to fail, or
 * the tree to vanish, use SimulatedSystem directly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/atomic_file.h"
#include "platform/device_facts.h"
#include "platform/medium_declaration.h"
#include "root_in_force.h"

namespace sim {
namespace {
namespace fs = std::filesystem;

// A file that can't be read gives "" just as an empty one does, so comparing with "" says nothing
// about whether the file exists.
std::string fileText(const fs::path& file) {
  return platform::readWholeFile(file).value_or("");
}

// Both indexes count from 0 but show up differently: the drive letter is 'D' plus sr, the port
// number is tty plus 1. So loaderAt(1, 6) appears as drive E and port 7.
LoaderSpec loaderAt(int sr, int tty) {
  LoaderSpec spec;
  spec.srIndex = sr;
  spec.ttyUsbIndex = tty;
  return spec;
}

TEST(SystemRoot, LoadersAreFoundAsUsbDrivesAndProlificPorts) {
  SystemSpec spec;
  spec.loaders = {loaderAt(1, 6), loaderAt(3, 3)};
  spec.loaders[1].vendor = "MIRABANT";
  // The leading blank is deliberate: it must survive as an underscore, giving PROD__DVDRW, whereas
  // trailing padding is dropped from the id.
  spec.loaders[1].model = " DVDRW";
  spec.loaders[1].revision = "9021";
  RootInForce machine(spec);

  const auto drives = platform::listOpticalDrives();
  // ASSERT rather than EXPECT, because the lines below index into the list and must not run if it
  // is shorter.
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].letter, 'E');
  EXPECT_EQ(drives[0].deviceId(), "CDROM&VEN_MIRABANT&PROD_DVDRW_K47B3R&REV_KU44");
  EXPECT_EQ(drives[1].letter, 'G');
  EXPECT_EQ(drives[1].deviceId(), "CDROM&VEN_MIRABANT&PROD__DVDRW&REV_9021");
  for (const auto& drive : drives) {
    EXPECT_TRUE(drive.usbStorage);
    EXPECT_EQ(drive.scsiType, platform::kScsiTypeCdrom);
  }
  // Ports come in ascending number, not in loader order: ttyUSB6 of the first loader gives 7,
  // ttyUSB3 of the second gives 4.
  EXPECT_EQ(platform::listPl2303PortNumbers(), (std::vector<int>{4, 7}));

  EXPECT_EQ(machine.loader(0).driveLetter(), 'E');
  EXPECT_EQ(machine.loader(0).portNumber(), 7);
  EXPECT_EQ(machine.loader(0).driveNode(), drives[0].node);
  EXPECT_EQ(machine.loader(0).portNode(), platform::serialPortNode(7));
  EXPECT_EQ(platform::driveNodeForLetter("G:"), machine.loader(1).driveNode());
}

TEST(SystemRoot, SysfsShowsIdentityFieldsPaddedAsTheKernelDoes) {
  RootInForce machine(loadersWithDiscs(1, 0));
  const fs::path device = machine.system().root() / "sys/class/block/sr0/device";
  EXPECT_EQ(fileText(device / "vendor"), "MIRABANT\n");
  // The 12-character model is filled with blanks to 16 before the newline; vendor and revision
  // already fill their widths of 8 and 4.
  EXPECT_EQ(fileText(device / "model"), "DVDRW K47B3R    \n");
  EXPECT_EQ(fileText(device / "rev"), "KU44\n");
  EXPECT_EQ(fileText(device / "type"), "5\n");
}

TEST(SystemRoot, DefaultIndexesTakeTheLowestFreeOnes) {
  SystemSpec spec;
  spec.loaders = {loaderAt(0, 1), LoaderSpec{}, LoaderSpec{}};
  spec.extraDrives.push_back(ExtraDriveSpec{});
  // Loader 0 holds sr0 and ttyUSB1, so loader 1 takes sr1 and the gap at ttyUSB0, loader 2 takes
  // sr2 and ttyUSB2, and the extra drive gets sr3, hence G.
  RootInForce machine(spec);
  EXPECT_EQ(machine.loader(1).driveLetter(), 'E');
  EXPECT_EQ(machine.loader(1).portNumber(), 1);
  EXPECT_EQ(machine.loader(2).driveLetter(), 'F');
  EXPECT_EQ(machine.loader(2).portNumber(), 3);
  EXPECT_EQ(platform::listOpticalDrives().back().letter, 'G');
}

TEST(SystemRoot, LettersRunFromDToZAndDrivesBeyondGetNone) {
  SystemSpec spec;
  for (const int sr : {0, 21, 22, 23}) {
    ExtraDriveSpec drive;
    drive.srIndex = sr;
    spec.extraDrives.push_back(drive);
  }
  RootInForce machine(spec);
  std::string letters;
  // sr21 is Y and sr22 is Z, the last letter. sr23 must be left out of the list altogether: an
  // entry with letter 0 would add a NUL character and make the string differ from "DYZ".
  for (const auto& drive : platform::listOpticalDrives()) letters += drive.letter;
  EXPECT_EQ(letters, "DYZ");
  EXPECT_EQ(platform::driveNodeForLetter("Z:"), machine.system().root() / "dev" / "sr22");
}

TEST(SystemRoot, ClashingIndexesAreRefused) {
  SystemSpec spec;
  spec.loaders = {loaderAt(0, 0)};
  ExtraDriveSpec drive;
  drive.srIndex = 0;
  spec.extraDrives.push_back(drive);
  // The braces matter: SimulatedSystem(spec) as a statement would declare a new variable called
  // spec instead of building a system from this one.
  EXPECT_THROW(SimulatedSystem{spec}, std::runtime_error);
  // The drive clash has to go first, or the next throw could still come from it and not from the
  // port.
  spec.extraDrives.clear();
  ExtraPortSpec port;
  port.ttyUsbIndex = 0;
  spec.extraPorts.push_back(port);
  EXPECT_THROW(SimulatedSystem{spec}, std::runtime_error);
}

TEST(SystemRoot, OtherDrivesAndAdaptersShowWhatTheyAre) {
  SystemSpec spec;
  spec.loaders = {loaderAt(0, 0)};
  ExtraDriveSpec ata;
  ata.usb = false;
  ExtraDriveSpec usbDisk;
  usbDisk.scsiType = 0;
  usbDisk.vendor = "Generic";
  usbDisk.model = "Flash Disk";
  usbDisk.revision = "8.07";
  spec.extraDrives = {ata, usbDisk};
  ExtraPortSpec ftdi;
  ftdi.idVendor = "0403";
  ftdi.idProduct = "6001";
  spec.extraPorts = {ftdi, ExtraPortSpec{}};
  RootInForce machine(spec);

  const auto drives = platform::listOpticalDrives();
  ASSERT_EQ(drives.size(), 3u);
  // The list holds every sr drive, including the non-USB one and the one whose SCSI type is 0, so
  // callers must tell them apart by usbStorage and scsiType. The id can't serve for that, as it
  // starts with CDROM even for the disk.
  EXPECT_FALSE(drives[1].usbStorage);
  EXPECT_EQ(drives[1].scsiType, platform::kScsiTypeCdrom);
  EXPECT_EQ(drives[1].deviceId(), "CDROM&VEN_OTHERVEN&PROD_DVD-ROM_DRIVE&REV_1.00");
  EXPECT_TRUE(drives[2].usbStorage);
  EXPECT_EQ(drives[2].scsiType, 0);
  EXPECT_EQ(drives[2].deviceId(), "CDROM&VEN_GENERIC&PROD_FLASH_DISK&REV_8.07");
  EXPECT_TRUE(fs::is_regular_file(drives[1].node));

  // ttyUSB1 is the FTDI adapter: a serial port, but not a loader's.
  EXPECT_EQ(platform::listPl2303PortNumbers(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(fs::exists(machine.system().root() / "sys/bus/usb-serial/devices/ttyUSB1"));
  // An extra port has no drive, which is shown by letter 0.
  EXPECT_EQ(machine.system().extraPort(0).driveLetter(), 0);
  EXPECT_EQ(machine.system().extraPort(0).portNumber(), 2);
}

TEST(SystemRoot, EveryLinkStaysInsideTheRoot) {
  SystemSpec spec = loadersWithDiscs(2, 1);
  spec.extraDrives.push_back(ExtraDriveSpec{});
  spec.extraDrives.back().usb = false;
  RootInForce machine(spec);
  const fs::path root = machine.system().root();
  int links = 0;
  // The iterator doesn't follow directory symlinks by default, so links that lead back up the tree
  // can't make the walk loop.
  for (const auto& entry : fs::recursive_directory_iterator(root / "sys")) {
    if (!entry.is_symlink()) continue;
    ++links;
    const fs::path target = fs::read_symlink(entry.path());
    EXPECT_TRUE(target.is_relative()) << entry.path();
    // canonical throws on a dangling link, so this also proves that each target exists. A target
    // outside the root would give a relative path starting with ".." instead of "sys".
    const fs::path resolved = fs::canonical(entry.path());
    EXPECT_EQ(resolved.lexically_relative(root).begin()->string(), "sys") << entry.path();
  }
  // Without this the test would pass on a tree with no links at all.
  EXPECT_GT(links, 0);
  // The serial node leads to the simulator's pseudo-terminal.
  EXPECT_EQ(fs::read_symlink(machine.loader().portNode()).parent_path(), "/dev/pts");
}

TEST(SystemRoot, IsRemovedWithTheSystem) {
  fs::path root;
  {
    SimulatedSystem system(loadersWithDiscs(1, 2));
    root = system.root();
    // The directory is checked while the system lives, so that its absence after the scope ends
    // proves removal and not that it was never made.
    EXPECT_TRUE(fs::is_directory(root / "sim/loader1/tank"));
  }
  EXPECT_FALSE(fs::exists(root));
}

TEST(SystemRoot, TankDiscsAreFilesWithTheirDeclarationsAndTheTrayIsEmpty) {
  const fs::path image = fs::temp_directory_path() / "sim-test-image.iso";
  {
    // The inner scope closes the stream, so the content is flushed to disk before the system reads
    // the image.
    std::ofstream out(image, std::ios::binary);
    out << "ISO CONTENT";
  }
  SystemSpec spec;
  spec.loaders.resize(1);
  spec.loaders[0].tank = {Disc{"first", 0x09, platform::DiscState::Blank, {}},
                          Disc{"with/slash", 0x1A, platform::DiscState::Closed, image}};
  RootInForce machine(spec);
  // Removing the source before the checks shows that the tank file keeps its content without the
  // original path.
  fs::remove(image);

  const fs::path tank = machine.system().root() / "sim/loader1/tank";
  EXPECT_EQ(fileText(tank / "001-first.img"), "");
  EXPECT_EQ(platform::readMediumDeclaration(tank / "001-first.img"),
            platform::typicalMedium(0x09, platform::DiscState::Blank));
  // Files are numbered from 001 in tank order, and the slash in the label becomes an underscore,
  // since it would otherwise act as a directory separator.
  EXPECT_EQ(fileText(tank / "002-with_slash.img"), "ISO CONTENT");
  EXPECT_EQ(platform::readMediumDeclaration(tank / "002-with_slash.img")->profile, 0x1A);

  const auto& loader = machine.loader();
  EXPECT_EQ(loader.tankCount(), 2u);
  // An empty tray still has its drive node: a zero-length file with no medium declaration. A blank
  // disc is also zero-length, so the declaration is what tells the two apart.
  EXPECT_TRUE(fs::is_regular_file(loader.driveNode()));
  EXPECT_EQ(fs::file_size(loader.driveNode()), 0u);
  EXPECT_FALSE(platform::readMediumDeclaration(loader.driveNode()));
  EXPECT_EQ(loader.trayDisc(), std::nullopt);
}

TEST(SystemRoot, AMissingImageIsRefused) {
  SystemSpec spec;
  spec.loaders.resize(1);
  spec.loaders[0].tank = {Disc{"lost", 0x11, platform::DiscState::Blank, "/nonexistent/image.iso"}};
  EXPECT_THROW(SimulatedSystem{spec}, std::runtime_error);
  RootInForce machine(loadersWithDiscs(1, 0));
  // The same disc is refused in two ways: by an exception while the system is built, but by a
  // false return on a running loader, whose tank then stays as it was.
  EXPECT_FALSE(machine.loader().addToTank(spec.loaders[0].tank[0]));
  EXPECT_EQ(machine.loader().tankCount(), 0u);
}

}  // namespace
}  // namespace sim
