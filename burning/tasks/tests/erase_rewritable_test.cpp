// Erase Rewritable Disc end to end, in real time: the simulated loader feeds declared
// rewritable and write-once pseudo-discs; the discs' declarations and contents show the erase.
#include "burning/tasks/erase_rewritable.h"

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
using testing::kDvdRwRestricted;
using testing::kDvdPlusRw;
using platform::DiscState;

// MMC profile numbers, used as the profile of a simulated disc: CD-R can be written once, CD-RW
// can be erased.
constexpr int kCdR = 0x09;
constexpr int kCdRw = 0x0A;

// A disc without a readable declaration yields the state of a default MediumDeclaration, not a
// failure at this point.
DiscState stateOf(const fs::path& disc) {
  return platform::readMediumDeclaration(disc).value_or(platform::MediumDeclaration{}).state;
}


class EraseTest : public testing::TaskStateTest {
 protected:
  EraseTest() : root_(dir_.path().toStdString()) {
    testing::writeFile(root_ / "old" / "old.txt", "to be erased\n");
    EXPECT_TRUE(testing::makeIsoImage(root_ / "old", "OLD", root_ / "old.iso"));
    host.options.copies = 0;  // "Auto detect"
    host.options.playChime = true;
  }

  // Appendable and filled with the old image, so a Blank state afterwards can only come from the
  // erase.
  sim::Disc used(const std::string& name, int profile) const {
    return {name, profile, DiscState::Appendable, root_ / "old.iso"};
  }
  void erase(testing::Machine& machine) {
    host.loader = {1, QChar(machine.loader().driveLetter())};
    doEraseRewritable(host);
  }

  // Declared before root_, which takes its path from it during construction.
  QTemporaryDir dir_;
  fs::path root_;
  testing::HeadlessHost host;
};

TEST_F(EraseTest, QuickEraseSkipsEmptyDiscsAndPutsAsideWriteOnceOnes) {
  host.options.skipBlank = true;
  host.options.separateBadDisc = true;
  // One disc for each outcome: erased, refused as write-once, skipped as empty, and erased again
  // after those two.
  testing::Machine machine(tankOf({used("cdrw", kCdRw), {"cdr", kCdR, DiscState::Blank, {}},
                                   {"blank", kCdRw, DiscState::Blank, {}},
                                   used("dvdplusrw", kDvdPlusRw)}));
  erase(machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows[0].startsWith("1|Success|" + QString("CD-RW 700MB") + "||Elapsed: ")) << rows[0].toStdString();
  // This CD-R is blank too, yet it is an error and not a skip: being rewritable is checked ahead
  // of being empty. Its starred row uses up no number, so the next disc is 2.
  EXPECT_EQ(rows[1], "*|Error|CD-R||Disc not rewritable.");
  EXPECT_EQ(rows[2], "2|Skip|" + QString("CD-RW 700MB") + "||Disc empty.");
  EXPECT_TRUE(rows[3].startsWith("3|Success|" + QString("DVD+RW 4.7GB") + "||Elapsed: "));
  // The test does not set quickErase, so this also relies on the host's default being the quick
  // erase.
  for (const TaskResultRow& row : host.rows) EXPECT_EQ(row[TaskResultRow::TaskType], "Quick Erase");
  EXPECT_TRUE(host.hasEvent("Remove disc #2..."));
  // Only two erases ran, for cdrw and dvdplusrw, but the closing line says three erased: the
  // skipped empty disc is counted with them.
  EXPECT_EQ(host.events.count("Erase disc..."), 2);
  EXPECT_EQ(machine.loader().rejectDiscs(), (std::vector<std::string>{"cdr"}));
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"cdrw", "blank", "dvdplusrw"}));
  for (const char* disc : {"cdrw", "blank", "dvdplusrw"})
    EXPECT_EQ(stateOf(machine.discFile("tub", disc)), DiscState::Blank) << disc;
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Task complete.", "3 disc(s) erased.", "1 disc(s) type error."}));
  EXPECT_TRUE(state.gPlayChime);
}

// The quick erase test checks only the declared state. Here the disc file must also be 0 bytes
// long and no longer readable as an ISO image.
TEST_F(EraseTest, FullEraseLeavesNothingOfTheOldData) {
  host.options.quickErase = false;
  host.options.copies = 1;
  // The second disc is just as erasable, so only the limit of one copy can keep it in the tank.
  testing::Machine machine(tankOf({used("rw", kDvdRwRestricted), used("untouched", kCdRw)}));
  erase(machine);

  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskType], "Full Erase");
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Success");
  const fs::path disc = machine.discFile("tub", "rw");
  EXPECT_EQ(stateOf(disc), DiscState::Blank);
  EXPECT_EQ(fs::file_size(disc), 0u);
  EXPECT_FALSE(testing::readIsoFile(disc).has_value());
  EXPECT_EQ(machine.loader().tankCount(), 1u);  // the number of discs was reached
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Eject disc.", "Task complete.", "1 disc(s) erased."}));
}

}  // namespace
}  // namespace burning
