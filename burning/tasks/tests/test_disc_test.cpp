// Test Disc end to end, in real time: each disc the simulated loader feeds is identified and
// measured; nothing is written to it.
#include "burning/tasks/test_disc.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "framework/disc_texts.h"
#include "headless_host.h"
#include "platform/medium_declaration.h"
#include "test_support.h"

namespace burning {
namespace {
namespace fs = std::filesystem;
using testing::tankOf;
using testing::kDvdRom;
using testing::kDvdR;
using testing::kDvdPlusRw;
using platform::DiscState;


/// The size text of a disc figure the way the notes show it.
QString sizeText(std::int64_t blocks) { return framework::FormatSize(3, true, blocks * 2048); }

// The parameter chooses between the built-in texts and the English language file; both must give
// the same rows and events.
class TestDiscTest : public testing::TaskStateTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TestDiscTest, EachDiscGetsItsTypeCapacityAndSpeeds) {
  if (GetParam()) state.gLangFile = testing::englishFile();
  QTemporaryDir dir;
  const fs::path root = dir.path().toStdString();
  testing::writeFile(root / "data" / "file.bin", std::string(300000, 'q'));
  ASSERT_TRUE(testing::makeIsoImage(root / "data", "WRITTEN", root / "data.iso"));

  testing::HeadlessHost host;
  // Three copies with four discs in the tank: the run has to stop by its count and not because the
  // tank is empty, so "left" must still be there at the end.
  host.options.copies = 3;
  host.options.testCapacity = true;
  host.options.testReadSpeed = true;
  host.options.testWriteSpeed = true;
  testing::Machine machine(tankOf({{"blank", kDvdR, DiscState::Blank, {}},
                                   {"written", kDvdPlusRw, DiscState::Appendable, root / "data.iso"},
                                   {"rom", kDvdRom, DiscState::Closed, root / "data.iso"},
                                   {"left", kDvdR, DiscState::Blank, {}}}));
  host.loader = {1, QChar(machine.loader().driveLetter())};
  doTestDisc(host);

  const auto dvdR = platform::typicalMedium(kDvdR, DiscState::Blank);
  // Asked for as a blank disc although the one in the tank is appendable: only the full capacity
  // is wanted here, and the written blocks are taken off below.
  const auto dvdPlusRw = platform::typicalMedium(kDvdPlusRw, DiscState::Blank);
  // Rounds up to whole blocks of 2048 bytes: 2048 bytes count as 1 block and 2049 as 2.
  const std::int64_t writtenBlocks = (static_cast<std::int64_t>(fs::file_size(root / "data.iso")) + 2047) / 2048;
  const QString reads = "Read: 16x12x8x4x2x";
  const QString writes = "Write: 16x8x4x2x";
  // What is reported depends on the disc: the blank one shows only free space and has no volume
  // ID, the appendable one shows total and free, and the pressed one shows neither size nor write
  // speeds.
  EXPECT_EQ(host.rowSummaries(),
            (QStringList{
                "1|Success|DVD-R 4.7GB||Disc empty, Free: " +
                    sizeText(dvdR.capacityBlocks) + ", " + reads + ", " + writes,
                "2|Success|DVD+RW 4.7GB|WRITTEN|Total: " +
                    sizeText(dvdPlusRw.capacityBlocks) + ", Free: " +
                    sizeText(dvdPlusRw.capacityBlocks - writtenBlocks) + ", " + reads + ", " + writes,
                "3|Success|DVD-ROM|WRITTEN|" + reads}));
  EXPECT_TRUE(host.hasEvent("Disc empty, Free: " + sizeText(dvdR.capacityBlocks)));
  // All three discs have read speeds, but the DVD-ROM cannot be written, so the write line appears
  // only twice.
  EXPECT_EQ(host.events.count(reads), 3);
  EXPECT_EQ(host.events.count(writes), 2);
  // discFile gives an empty path when the bin does not hold the disc, so this shows that each
  // tested disc reached the tub.
  for (const char* disc : {"blank", "written", "rom"})
    EXPECT_FALSE(machine.discFile("tub", disc).empty()) << disc;
  // Read back from the disc in the tub: it must still be declared blank after its write speeds
  // were tested.
  const auto blank = platform::readMediumDeclaration(machine.discFile("tub", "blank"));
  ASSERT_TRUE(blank.has_value());
  EXPECT_EQ(blank->state, DiscState::Blank);
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Eject disc.", "Task complete.", "3 disc(s) tested."}));
}

INSTANTIATE_TEST_SUITE_P(Languages, TestDiscTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "English" : "Builtin"; });

}  // namespace
}  // namespace burning
